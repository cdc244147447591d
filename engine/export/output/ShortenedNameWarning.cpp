#include "engine/export/output/ShortenedNameWarning.h"

#include "foundation/files/FileNameFit.h"
#include "foundation/text/TextFormat.h"
#include "model/warnings/FileWarnings.h"

void warnOutputNameShortened(FileWarnings& warnings, const PascalWString& written) {
    constexpr WarningKind kind = WarningKind::outputNameShortened;
    // Told once a file: a file has one output name.
    warnings.add(kind, std::string(),
                 formatUniResourceToString(sentenceOf(kind, WarningSentence::one), kMaxFileNameBytes, written));
}
