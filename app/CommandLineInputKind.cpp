#include "app/CommandLineInputKind.h"

namespace {

constexpr std::size_t kScanBlock = 1 << 16;
constexpr const char kWorkbookPart[] = "xl/workbook";
constexpr const char kCompoundSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// Whether the bytes hold the text anywhere, read a block at a time (a name split between two blocks is
// found in the overlap).
bool holdsText(const std::function<std::string(std::uint64_t, std::size_t)>& read, std::uint64_t size,
               std::string_view text) {
    for (std::uint64_t offset = 0; offset < size; offset += kScanBlock) {
        const std::string block = read(offset, kScanBlock + text.size());
        if (block.find(text) != std::string::npos) return true;
        if (block.size() <= kScanBlock) return false;
    }
    return false;
}

bool looksLikeXml(std::string_view head) {
    std::size_t at = 0;
    if (head.starts_with("\xEF\xBB\xBF")) at = 3;
    // UTF-16 in either byte order, with or without its mark.
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF") || head.starts_with(std::string_view("<\0", 2)) ||
        head.starts_with(std::string_view("\0<", 2)))
        return true;
    while (at < head.size() && (head[at] == ' ' || head[at] == '\t' || head[at] == '\r' || head[at] == '\n')) ++at;
    return at < head.size() && head[at] == '<';
}

}  // namespace

InputKind inputKindOfBytes(const std::function<std::string(std::uint64_t, std::size_t)>& read, std::uint64_t size) {
    const std::string head = read(0, 16);
    if (head.starts_with("PK")) {
        return holdsText(read, size, kWorkbookPart) ? InputKind{".xlsx", InputFamily::workbooks}
                                                     : InputKind{".docx", InputFamily::documents};
    }
    if (head.starts_with(std::string_view(kCompoundSignature, 8))) return {".docx", InputFamily::either};
    if (head.size() >= 8 && head.compare(4, 4, "BOBO") == 0) return {".cwk", InputFamily::either};
    if (looksLikeXml(head)) return {".xml", InputFamily::documents};
    return {"", InputFamily::either};
}

