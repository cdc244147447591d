#include "engine/export/output/SheetFileName.h"

#include <vector>

#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/FileNameFit.h"
#include "foundation/text/TextFormat.h"
#include "model/params/XParamBlock.h"
#include "model/warnings/WarningKinds.h"
#include "resources/UIStringIds.h"

namespace {
// Why the file is not the sheet's own name, in the order the naming met each reason.
std::u16string reasonsOf(const SheetFileName& file) {
    std::vector<std::u16string> reasons;
    if (file.unnamed) reasons.push_back(formatUniResourceToString(uistring::kUnnamedSheetReason));
    if (file.madeVisible) reasons.push_back(formatUniResourceToString(uistring::kInvisibleSheetNameReason));
    if (file.shortened) reasons.push_back(formatUniResourceToString(uistring::kLongSheetNameReason));
    if (file.takenName.length() != 0)
        reasons.push_back(formatUniResourceToString(uistring::kTakenSheetFileReason, file.takenName));
    std::u16string told;
    for (const std::u16string& reason : reasons)
        told =
            told.empty() ? reason : formatUniResourceToString(uistring::kReasonsJoined, told.c_str(), reason.c_str());
    return told;
}
}  // namespace

SheetFileName chooseSheetFileName(const TranslatorDescriptor& descriptor, const std::string& storedName,
                                  std::int32_t sheetIndex, const PascalWString& folder, const NameTaken& isTaken) {
    SheetFileName file;
    file.name = safeSheetName(storedName.c_str(), sheetIndex);
    const bool cutWithItsNumber = makeOutputName(descriptor, file.name, folder, true, false, isTaken, NameBase::kWhole);
    const std::u16string own = utf8ToUtf16String(storedName);
    const std::u16string suffix = outputSuffix(descriptor);
    // Most sheets get their own name: what kept a sheet from it is looked for only where it did.
    if (file.name.view() == own + suffix) return file;

    const std::u16string visible = visibleSheetName(storedName.c_str(), sheetIndex);
    file.unnamed = own.empty();
    file.madeVisible = !file.unnamed && visible != own;
    // Shortened where the name passes the limit alone, or with the suffix and the number its file took;
    // counted in bytes, so 31 characters of four bytes each are no long name.
    file.shortened = cutWithItsNumber || !fitsAsFileName(visible);
    // The name the sheet would have had in an empty folder.
    PascalWString plain = safeSheetName(storedName.c_str(), sheetIndex);
    makeOutputName(descriptor, plain, folder, false, false, isTaken, NameBase::kWhole);
    if (file.name.view() != plain.view()) file.takenName = plain;
    return file;
}

void warnSheetFileRenamed(XParamBlock& block, const std::string& storedName, std::int32_t sheetIndex,
                          const SheetFileName& file) {
    if (!file.renamed()) return;
    constexpr WarningKind kind = WarningKind::sheetWrittenUnderAnotherName;
    const std::u16string sheet = utf8ToUtf16String(storedName);
    addWarning(block, kind, std::to_string(sheetIndex),
               formatUniResourceToString(sentenceOf(kind, WarningSentence::one), sheet.c_str(), file.name,
                                         reasonsOf(file).c_str()));
}
