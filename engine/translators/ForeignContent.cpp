#include "engine/translators/ForeignContent.h"

#include <cstdint>
#include <cstring>

#include "engine/translators/FileNameExtension.h"
#include "engine/translators/ForeignTypes.h"
#include "foundation/CFail.h"
#include "foundation/files/CFile.h"
#include "foundation/files/FileSpec.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "package/compound/CPPSFile.h"

namespace {

constexpr std::uint16_t kNoMainPartText = 30419;      // "its package holds no main part of a Word 2007 document ..."
constexpr std::uint16_t kDamagedPackageText = 30002;  // "it is damaged: its package is incomplete or not a zip package ..."
constexpr std::uint16_t kOldWordText = 10122;         // "it is in the old format of Word (.doc), and ... opens only ..."
constexpr std::uint16_t kOldExcelKind = 30800;        // "an Excel 97-2003 workbook (.xls)"
constexpr std::uint16_t kOldPowerPointKind = 30801;   // "a PowerPoint 97-2003 presentation (.ppt)"
constexpr std::uint16_t kRtfKind = 30805;             // "an RTF document"
constexpr std::uint16_t kPlainTextKind = 30806;       // "a plain text file"
constexpr std::uint16_t kPdfKind = 10126;             // "an acrobat file"

// The names of the packages the importers read.
constexpr const char* kPackageExtensions[] = {"docx", "docm", "xlsx", "xlsm"};

// Enough of the start to tell text from binary data.
constexpr std::int32_t kSniffedBytes = 4096;

constexpr std::uint8_t kZipSignature[] = {'P', 'K', 3, 4};
constexpr std::uint8_t kCompoundSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

bool startsWith(const std::uint8_t* bytes, std::int32_t size, const void* prefix, std::size_t length) {
    return static_cast<std::size_t>(size) >= length && std::memcmp(bytes, prefix, length) == 0;
}

// Whether the bytes are text: UTF-8 (or ASCII) without NUL bytes or other controls than blanks and line
// ends, or UTF-16 after its byte-order mark. A sequence cut by the end of the sniffed bytes still counts.
bool looksLikeText(const std::uint8_t* bytes, std::int32_t size) {
    if (size == 0) return false;
    if (startsWith(bytes, size, "\xFF\xFE", 2) || startsWith(bytes, size, "\xFE\xFF", 2)) return true;
    for (std::int32_t at = 0; at < size;) {
        const std::uint8_t lead = bytes[at];
        if (lead < 0x80) {
            const bool control = lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r' && lead != '\f';
            if (control || lead == 0x7F) return false;
            ++at;
            continue;
        }
        const int following = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead <= 0xDF ? 1 : -1;
        if (following < 0 || lead > 0xF4) return false;
        for (int k = 1; k <= following; ++k) {
            if (at + k >= size) return true;
            if ((bytes[at + k] & 0xC0) != 0x80) return false;
        }
        at += following + 1;
    }
    return true;
}

// A compound file is an old Office document when its root holds that program's main stream.
std::u16string compoundFileReason(const FileSpec& file) {
    try {
        CPPSFile compound(file.name, file.folder);
        const std::int32_t root = compound.rootIndex();
        if (compound.hasEntry(root, "WordDocument", 0) == 1) return formatUniResourceToString(kOldWordText);
        if (compound.hasEntry(root, "Workbook", 0) == 1 || compound.hasEntry(root, "Book", 0) == 1)
            return foreignKindReason(kOldExcelKind);
        if (compound.hasEntry(root, "PowerPoint Document", 0) == 1) return foreignKindReason(kOldPowerPointKind);
    } catch (const CFail&) {
        // A compound file that cannot be read through is damaged like any other.
    }
    return formatUniResourceToString(kDamagedPackageText);
}

}  // namespace

std::u16string unreadablePackageReason(const FileSpec& file) {
    if (!hasExtensionAmong(file.name, kPackageExtensions)) return {};
    std::uint8_t start[kSniffedBytes];
    std::int32_t size = 0;
    {
        CFile item(file.name, file.folder, kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead, 0);
        if (item.isFolder() || item.open() != 0) return {};
        if (item.readAvailable(start, sizeof start, kFromStart, 0, size) != 0) return {};
    }
    if (startsWith(start, size, kZipSignature, sizeof kZipSignature)) return formatUniResourceToString(kNoMainPartText);
    if (startsWith(start, size, kCompoundSignature, sizeof kCompoundSignature)) return compoundFileReason(file);
    if (startsWith(start, size, "{\\rtf", 5)) return foreignKindReason(kRtfKind);
    if (startsWith(start, size, "%PDF-", 5)) return foreignKindReason(kPdfKind);
    if (looksLikeText(start, size)) return foreignKindReason(kPlainTextKind);
    return formatUniResourceToString(kDamagedPackageText);
}
