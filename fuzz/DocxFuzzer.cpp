// A whole .docx conversion over any bytes: the bytes become a document package, which the import engine
// reads with the Word 2007 importer (the protected-document detector beside it; the other importers
// refuse every file) into a storage, which the export engine then writes out as RTF. The seeds are our
// own small documents, whose parts the mutations reach once the zip's checks pass.
#include <cstdint>
#include <string_view>

#include "engine/translators/StandInTranslators.h"
#include "engine/translators/TranslatorDescriptors.h"
#include "export/rtf/CRTFExporter.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzImport.h"
#include "import/docx/CWinWord2007Importer.h"
#include "import/encrypted/CEncryptedImporter.h"

namespace {

constexpr const char* kDocumentName = "document.docx";

CBaseTranslator* makeImporter(const TranslatorDescriptor* descriptor) {
    if (descriptor == &importerDescriptors[importer::kWord2007]) return makeWord2007Importer(descriptor);
    if (descriptor == &importerDescriptors[importer::kEncryptedDocument]) return makeEncryptedImporter(descriptor);
    return makeStandInImporter(descriptor);
}

CBaseTranslator* makeExporter(const TranslatorDescriptor* descriptor) {
    if (descriptor == &exporterDescriptors[exporter::kRTF]) return makeRTFExporter(descriptor);
    return makeStandInExporter(descriptor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzfolder::writeFile(kDocumentName, std::string_view(reinterpret_cast<const char*>(data), size));
    fuzzimport::importFile(kDocumentName, makeImporter, makeExporter, exporter::kRTF);
    return 0;
}
