#include "import/encrypted/CEncryptedImporter.h"

#include <memory>
#include <new>

#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/language/UIStrings.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "import/encrypted/DecryptedPackageImport.h"
#include "import/encrypted/ProtectedPackage.h"
#include "model/params/XParamBlock.h"
#include "package/compound/CPPSFile.h"
#include "resources/UIStringIds.h"

namespace {

constexpr const char* kEncryptedStream = "EncryptedPackage";
constexpr std::int32_t kRootEntry = -1;

// A package that needs its own password tells nothing of what it holds: the name's extension says
// whether it is a workbook, so that the message calls it what the person knows it as.
bool namesAWorkbook(const PascalWString& name) {
    const std::u16string_view text = name.view();
    const std::size_t dot = text.rfind(u'.');
    if (dot == std::u16string_view::npos) return false;
    std::u16string extension(text.substr(dot + 1));
    for (char16_t& unit : extension) {
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    }
    return extension == u"xlsx" || extension == u"xlsm" || extension == u"xltx" || extension == u"xltm";
}

std::u16string needsPasswordText(const PascalWString& name, ProtectionKind kind) {
    char16_t kindName[64];
    loadUniText(kindName,
                kind == ProtectionKind::agile ? uistring::kAgileEncryptionName : uistring::kStandardEncryptionName);
    return formatUniResourceToString(
        namesAWorkbook(name) ? uistring::kProtectedWorkbookMessage : uistring::kProtectedDocumentMessage, kindName);
}

bool handsOnRequest(std::int16_t code) {
    return code != request::kSelStart && code != request::kSelIdentifyQuick && code != request::kSelIdentifyFull;
}

}  // namespace

CEncryptedImporter::CEncryptedImporter(const TranslatorDescriptor* descriptor) : CImporter(descriptor) {}

CEncryptedImporter::~CEncryptedImporter() = default;

std::int32_t CEncryptedImporter::dispatch(XParamBlock* request) {
    if (request == nullptr) return CImporter::dispatch(request);
    const std::int16_t code = request->selector;
    if (code == request::kSelDocument) {
        // A document request starts the file afresh.
        opened.reset();
        const std::int32_t answer = CImporter::dispatch(request);
        if (answer != 0 || !opened) return answer;
        // The file is open for this importer alone: the package's importer opens the decrypted one.
        releaseFile();
        request->selector = code;
    }
    if (opened && handsOnRequest(code)) return opened->hand(request);
    return CImporter::dispatch(request);
}

const TranslatorDescriptor* CEncryptedImporter::documentDescriptor() const {
    return opened ? opened->descriptor() : CImporter::documentDescriptor();
}

void CEncryptedImporter::identifyFile(const PascalWString& name, const PascalWString& folder, std::int16_t) {
    // A file that is not a compound file, or one without the stream, raises inside the readers.
    const std::unique_ptr<CPPSFile> compoundFile(new (std::nothrow) CPPSFile(name, folder));
    throwIfNull(compoundFile.get(), __LINE__, unit::kEncryptedImport);
    const std::int32_t root = compoundFile->storageIndex(kRootEntry, nullptr);
    if (compoundFile->hasEntry(root, kEncryptedStream, 1) != 1) throwFail(result::kErrInaccessible, __LINE__, unit::kEncryptedImport);
}

void CEncryptedImporter::readDocument() {
    const std::unique_ptr<CPPSFile> compoundFile(new (std::nothrow) CPPSFile(block->fileSpec.name, block->fileSpec.folder));
    throwIfNull(compoundFile.get(), __LINE__, unit::kEncryptedImport);
    auto package = std::make_unique<ProtectedPackage>(*compoundFile);
    if (!package->opensWithoutPassword()) {
        freeMemory(block->reasonText);
        block->reasonText = duplicateWString(needsPasswordText(block->fileSpec.name, package->kind()).c_str());
        throwIfNull(block->reasonText, __LINE__, unit::kEncryptedImport);
        throwFailOfKind(result::kErrCancelled, FailureKind::protectedFile, __LINE__, unit::kEncryptedImport);
    }
    package->decrypt(*compoundFile);
    opened = std::make_unique<DecryptedPackageImport>(std::move(package));
}

CBaseTranslator* makeEncryptedImporter(const TranslatorDescriptor* descriptor) {
    return new (std::nothrow) CEncryptedImporter(descriptor);
}
