/*
 * Builds RTF text in one growing, 0-terminated block. Both ways of adding text, plain and
 * formatted, first reserve room for the piece and its terminator, and only then write and move the
 * length on. Property groups are put together on top of these, with document text escaped on the
 * way in. The block belongs to the object until it is handed over.
 */
#include "picture/shapes/ShapeText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/RtfEscaping.h"
#include "foundation/text/TextFormat.h"
#include "model/TextBoxMarker.h"

namespace {
constexpr std::int64_t kMinimumGrowth = 1024;

std::string escapedValueText(std::string_view utf8Value) {
    return raisingOutOfMemory(__LINE__, unit::kPicture, [&] {
        // Escaping comes first: the backslash put in below would otherwise be escaped itself.
        std::string escaped = rtfEscapedUtf8(utf8Value);
        // Its first letter as a hexadecimal escape: a reader still reads the same text, the RTF writer
        // no longer sees a marker.
        for (std::size_t at = escaped.find(kTextBoxMarkerStart); at != std::string::npos;
             at = escaped.find(kTextBoxMarkerStart, at + 1)) {
            escaped.replace(at, 1, "\\'55");
        }
        return escaped;
    });
}

}  // namespace

ShapeText::~ShapeText() {
    freeMemory(fBlock);
}

// The pointer holds only until the next append, which may move the block.
const char* ShapeText::text() const {
    return fBlock != nullptr ? fBlock : "";
}

void ShapeText::reserveFor(std::int64_t extra) {
    const std::int64_t needed = static_cast<std::int64_t>(fLength) + extra + 1;
    if (needed <= fCapacity) return;
    // Adds at least the whole needed size to the old capacity, so repeated appends reallocate
    // rarely: capacity 1024 with 1101 needed grows to 2125.
    const std::int64_t grown = static_cast<std::int64_t>(fCapacity) + std::max(needed, kMinimumGrowth);
    if (grown > INT32_MAX) throwFail(result::kOutOfMemory, __LINE__, unit::kPicture);
    // Kept in a local until it is checked, so that a failure does not overwrite fBlock.
    void* block = resizeMemory(fBlock, static_cast<std::int32_t>(grown));
    throwIfNull(block, __LINE__, unit::kPicture);
    fBlock = static_cast<char*>(block);
    fCapacity = static_cast<std::int32_t>(grown);
}

// The piece must not point into this same text, since growing may move the block before the copy.
void ShapeText::append(std::string_view piece) {
    if (piece.empty()) return;
    reserveFor(static_cast<std::int64_t>(piece.size()));
    std::memcpy(fBlock + fLength, piece.data(), piece.size());
    fLength += static_cast<std::int32_t>(piece.size());
    fBlock[fLength] = '\0';
}

void ShapeText::cutBack(std::int32_t length) {
    // Also covers the text without a block: its length is 0, so no terminator is written through
    // null.
    if (length < 0 || length >= fLength) return;
    fLength = length;
    fBlock[fLength] = '\0';
}

char* ShapeText::takeOver() {
    // After a cut to 0 a block may still be held; it stays here for reuse or the destructor.
    if (fLength == 0) return nullptr;
    char* block = fBlock;
    fBlock = nullptr;
    fLength = 0;
    // Without this reset the next append would see room and write through the null block.
    fCapacity = 0;
    return block;
}

void ShapeText::appendFormatted(const char* format, va_list values) {
    va_list measuring;
    // The first pass only measures and uses up its list, so it works on a copy and leaves values
    // for the second.
    va_copy(measuring, values);
    const int needed = formatPrintfV(nullptr, 0, format, measuring);
    va_end(measuring);
    // A failed or empty formatting adds nothing.
    if (needed <= 0) return;
    // The piece is formatted straight into the grown block: there is no work area to overrun.
    reserveFor(needed);
    formatPrintfV(fBlock + fLength, static_cast<std::size_t>(needed) + 1, format, values);
    fLength += needed;
}

void appendToShapeText(ShapeText& text, const char* format, ...) {
    va_list values;
    va_start(values, format);
    try {
        text.appendFormatted(format, values);
    } catch (...) {
        // Growing the block can throw, and va_end has to run on that way out too.
        va_end(values);
        throw;
    }
    va_end(values);
}

// The group is made whole before it is appended: a lack of memory leaves no half group behind.
void appendProperty(ShapeText& propertyText, const char* name, std::string_view value) {
    const std::string group = raisingOutOfMemory(__LINE__, unit::kPicture, [&] {
        // Only the value is escaped; the name goes in as it stands and must hold no braces or
        // backslashes.
        return std::string("{\\sp{\\sn ") + name + "}{\\sv " + escapedValueText(value) + "}}";
    });
    propertyText.append(group);
}

void appendProperty(ShapeText& propertyText, const char* name, std::int64_t value) {
    appendToShapeText(propertyText, "{\\sp{\\sn %s}{\\sv %lld}}", name, static_cast<long long>(value));
}

void lengthProperty(const std::optional<ConvertedLength>& length, const char* name, ShapeText& propertyText) {
    if (length) appendProperty(propertyText, name, std::string_view(length->text));
}
