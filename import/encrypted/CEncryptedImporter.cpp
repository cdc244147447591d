#include "import/encrypted/CEncryptedImporter.h"

#include <memory>
#include <new>

#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/language/UIStrings.h"
#include "foundation/memory/Memory.h"
#include "model/params/XParamBlock.h"
#include "package/compound/CPPSFile.h"

namespace {

constexpr const char* kEncryptedStream = "EncryptedPackage";
constexpr std::int32_t kRootEntry = -1;

// The protected package tells nothing of what it holds: the name's extension says whether it is a
// workbook, so that the message calls it what the person knows it as.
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

}  // namespace

void CEncryptedImporter::identifyFile(const PascalWString& name, const PascalWString& folder, std::int16_t) {
    // A file that is not a compound file, or one without the stream, raises inside the readers.
    const std::unique_ptr<CPPSFile> compoundFile(new (std::nothrow) CPPSFile(name, folder));
    throwIfNull(compoundFile.get(), __LINE__, unit::kEncryptedImport);
    const std::int32_t root = compoundFile->storageIndex(kRootEntry, nullptr);
    if (compoundFile->hasEntry(root, kEncryptedStream, 1) != 1) throwFail(result::kErrInaccessible, __LINE__, unit::kEncryptedImport);
}

void CEncryptedImporter::readDocument() {
    char16_t text[256];
    loadUniText(text, namesAWorkbook(block->fileSpec.name) ? kProtectedWorkbookMessage : kProtectedDocumentMessage);
    freeMemory(block->reasonText);
    block->reasonText = duplicateWString(text);
    throwIfNull(block->reasonText, __LINE__, unit::kEncryptedImport);
    throwFail(result::kErrCancelled, __LINE__, unit::kEncryptedImport);
}

CBaseTranslator* makeEncryptedImporter(const TranslatorDescriptor* descriptor) {
    return new (std::nothrow) CEncryptedImporter(descriptor);
}
