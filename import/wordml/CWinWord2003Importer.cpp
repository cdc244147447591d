/*
 * Decides whether a file is a Word 2003 XML document by testing its opening bytes, and makes the
 * importer that does so. Returning normally accepts the file; a refusal or a read error leaves
 * identifyFile as a thrown failure.
 */
#include "import/wordml/CWinWord2003Importer.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "engine/translators/TranslatorDescriptor.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/CFile.h"
#include "import/wordml/Word2003Signature.h"

void CWinWord2003Importer::identifyFile(const PascalWString& name, const PascalWString& folder, std::int16_t) {
    const std::unique_ptr<CFile> input = openForIdentification(name, folder, unit::kWinWord2003Import);
    // Every conversion asks each importer about its file: only the file's first bytes are read.
    std::string firstBytes(kWord2003SignatureBytes, '\0');
    std::int32_t bytesRead = 0;
    throwIfError(input->readAvailable(firstBytes.data(), static_cast<std::int32_t>(firstBytes.size()), kFromStart, 0,
                                      bytesRead),
                 __LINE__, unit::kWinWord2003Import);
    // Cuts the buffer to the bytes read, so a short file is not tested with its zero padding. The
    // max keeps a negative count from becoming a huge size.
    firstBytes.resize(static_cast<std::size_t>(std::max(bytesRead, 0)));
    if (!checkWord2003Start(firstBytes)) throwFail(result::kErrInaccessible, __LINE__, unit::kWinWord2003Import);
}

CBaseTranslator* makeWord2003Importer(const TranslatorDescriptor* descriptor) {
    return new (std::nothrow) CWinWord2003Importer(descriptor);
}
