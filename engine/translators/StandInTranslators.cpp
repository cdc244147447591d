/*
 * Refuses all work with kErrInaccessible: the importer throws it, while the exporter returns it as
 * a dispatch result.
 */
#include "engine/translators/StandInTranslators.h"

#include <new>

#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"

void CStandInImporter::identifyFile(const PascalWString&, const PascalWString&, std::int16_t) {
    throwFail(result::kErrInaccessible, __LINE__, unit::kTranslator);
}

void CStandInImporter::readDocument() {
    throwFail(result::kErrInaccessible, __LINE__, unit::kTranslator);
}

// Overriding dispatch itself answers before any request is looked at, so the block is never read.
std::int32_t CStandInExporter::dispatch(XParamBlock*) {
    return dispatchResultOf(result::kErrInaccessible);
}

// Answers null when memory runs out, which TranslatorFactory allows.
CBaseTranslator* makeStandInImporter(const TranslatorDescriptor* descriptor) {
    return new (std::nothrow) CStandInImporter(descriptor);
}

CBaseTranslator* makeStandInExporter(const TranslatorDescriptor* descriptor) {
    return new (std::nothrow) CStandInExporter(descriptor);
}
