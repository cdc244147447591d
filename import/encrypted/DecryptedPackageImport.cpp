#include "import/encrypted/DecryptedPackageImport.h"

#include "engine/translators/TranslatorDescriptors.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "import/docx/CWinWord2007Importer.h"
#include "import/spreadsheet/CXLMLImporter.h"
#include "model/params/XParamBlock.h"
#include "package/encryption/EncryptionDamage.h"

namespace {

struct Candidate {
    CBaseTranslator* (*make)(const TranslatorDescriptor*);
    int index;
};
// In detection's order.
const Candidate kCandidates[] = {
    {makeWord2007Importer, importer::kWord2007},
    {makeXLMLImporter, importer::kExcel2007},
};

// The importer's answer to a full identify request for the file, with the reason of a refusal in *reason.
std::int32_t identifyWith(CBaseTranslator& candidate, FileSpec& item, std::u16string& reason) {
    XParamBlock block{};
    initXParamBlock(nullptr, &block);
    block.identifySpec = &item;
    block.selector = request::kSelIdentifyFull;
    const std::int32_t answer = candidate.dispatch(&block);
    if (block.reasonText != nullptr) reason = block.reasonText;
    disposeXParamBlock(&block);
    return answer;
}

}  // namespace

DecryptedPackageImport::DecryptedPackageImport(std::unique_ptr<ProtectedPackage> decrypted)
    : package(std::move(decrypted)) {
    makeFileSpec(plain, package->plainFile().getName(), package->plainFile().getFolder());
    for (const Candidate& candidate : kCandidates) {
        std::unique_ptr<CBaseTranslator> made(candidate.make(&importerDescriptors[candidate.index]));
        throwIfNull(made.get(), __LINE__, unit::kEncryptedImport);
        std::u16string reason;
        const std::int32_t answer = identifyWith(*made, plain, reason);
        if (answer == 0) {
            importer = std::move(made);
            return;
        }
        // A package of the importer's kind, damaged: told as such, never offered to the next.
        if (!reason.empty()) throwFailOfKind(result::kErrInaccessible, FailureKind::damaged, __LINE__, unit::kEncryptedImport, reason);
    }
    throwFailOfKind(result::kErrInaccessible, FailureKind::damaged, __LINE__, unit::kEncryptedImport,
                        encryptionDamageReason(EncryptionDamage::noDocumentInside, {}));
}

std::int32_t DecryptedPackageImport::hand(XParamBlock* block) {
    const FileSpec given = block->fileSpec;
    block->fileSpec.name = plain.name;
    block->fileSpec.folder = plain.folder;
    const std::int32_t answer = importer->dispatch(block);
    block->fileSpec.name = given.name;
    block->fileSpec.folder = given.folder;
    return answer;
}
