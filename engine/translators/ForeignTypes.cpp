/*
 * Turns a file's extension or a known kind into the sentence that says why it cannot be converted.
 * One path looks the extension up in a table and formats 8-bit text into a static buffer; the
 * other starts from a kind's string id and returns a string of its own.
 */
#include "engine/translators/ForeignTypes.h"

#include <strings.h>

#include <cstdint>
#include <optional>

#include "engine/translators/FileNameExtension.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

namespace {

// One table row: a message, and optionally a second string to put into it.
struct ForeignType {
    const char* extension;
    std::uint16_t mainId;
    std::uint16_t detailId;  // 0: the main text takes no value
};

// By the extension: kForeignKindReason with the kind of file, or a reason of its own.
constexpr ForeignType kForeignTypes[] = {
    {"doc", uistring::kOldWordReason, 0},
    {"dmg", uistring::kForeignKindReason, uistring::kDiskImageKind},
    {"exe", uistring::kForeignKindReason, uistring::kApplicationFileKind},
    {"pdf", uistring::kForeignKindReason, uistring::kPdfKind},
    {"ppt", uistring::kForeignKindReason, uistring::kPptFileKind},
    {"pptx", uistring::kForeignKindReason, uistring::kPptxFileKind},
    {"sit", uistring::kForeignKindReason, uistring::kStuffItArchiveKind},
    {"xls", uistring::kForeignKindReason, uistring::kXlsFileKind},
    {"xlsx", uistring::kForeignKindReason, uistring::kFalseXlsxKind},
    {"wpd", uistring::kForeignKindReason, uistring::kWordPerfectFileKind},
    {"zip", uistring::kForeignKindReason, uistring::kZipFileKind},
};

}  // namespace

std::u16string foreignKindReason(std::uint16_t kindText) {
    // The main text takes the kind as 8-bit text.
    const std::string kind = utf16ToUtf8String(formatUniResourceToString(kindText));
    // The named local keeps the bytes behind c_str() alive while the message is formatted.
    return formatUniResourceToString(uistring::kForeignKindReason, kind.c_str());
}

const char* foreignTypeText(const PascalWString& fileName) {
    // Static because the answer is handed out as a pointer that must outlive this call.
    static char answer[512];
    const std::optional<std::string> extension = fileNameExtension(fileName);
    if (!extension) return nullptr;
    for (const ForeignType& type : kForeignTypes) {
        if (strcasecmp(extension->c_str(), type.extension) != 0) continue;
        // "doc" ends here, since its message is complete without a kind.
        if (type.detailId == 0) return formatResource(answer, type.mainId);
        char detail[kLoadStringSize];
        loadText(detail, type.detailId);
        // For "a.PDF" the row "pdf" matches, and the text of kPdfKind is set into
        // kForeignKindReason.
        return formatResource(answer, type.mainId, detail);
    }
    return nullptr;
}
