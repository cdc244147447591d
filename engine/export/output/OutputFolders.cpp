/*
 * Answers both folder questions with null, through one stateless object that every caller shares.
 */
#include "engine/export/output/OutputFolders.h"

namespace {
class BesideOriginalFolders : public OutputFolders {
public:
    const PascalWString* resolveOutputFolder(FamilyPreferences&, const FileSpec&) override { return nullptr; }
    const PascalWString* convertedFilesFolder() override { return nullptr; }
};
}  // namespace

OutputFolders& besideOriginalFolders() {
    // Made on the first call and kept until the program ends, so callers may hold the reference
    // and never free it.
    static BesideOriginalFolders folders;
    return folders;
}
