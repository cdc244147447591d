#pragma once
// The importers of AppleWorks 5 and AppleWorks 6 word-processing documents. Both are one importer over
// the family of their files: identification reads the header and the document record and takes only
// word-processing documents, refusing the other kinds, and a file of the family whose record cannot be
// read, with the reason the user sees (the batch goes on with the next file); the document request loads
// the file into a walker, which answers every story and text request. A damaged file fails with -120 and
// the reason that tells what was found wrong (FileDamage.h).
#include <memory>
#include <string>

#include "engine/translators/CImporter.h"
#include "foundation/FailureKind.h"
#include "import/appleworks/file/AppleWorksFamily.h"

namespace appleworks {
class AppleWorksWalker;
}

class CAppleWorksImporter : public CImporter {
public:
    CAppleWorksImporter(const TranslatorDescriptor* descriptor, const appleworks::AppleWorksFamily& family);
    ~CAppleWorksImporter() override;

protected:
    void identifyFile(const PascalWString& name, const PascalWString& folder, std::int16_t isQuick) override;
    void readDocument() override;
    void hasMainStory() override;
    void hasHeaderStory() override;
    void hasFooterStory() override;
    void hasFootnoteStory() override;
    void hasEndnoteStory() override;
    void hasGraphicStory() override;
    void hasTableStory() override;
    void readText() override;
    void endMainStory() override;
    void endDocument() override;

private:
    void answerStory(bool present);
    [[noreturn]] void refuse(const std::u16string& reason, FailureKind kind);

    const appleworks::AppleWorksFamily& family;
    std::unique_ptr<appleworks::AppleWorksWalker> walker;
};

// The registry's factories: a new importer, or null without memory.
CBaseTranslator* makeAppleWorks5Importer(const TranslatorDescriptor* descriptor);
CBaseTranslator* makeAppleWorks6Importer(const TranslatorDescriptor* descriptor);
