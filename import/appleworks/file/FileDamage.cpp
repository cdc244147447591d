/*
 * Turns a failed read into a CFail whose reason says what was found and where. raiseReadPastEnd
 * and raiseMissingEndMarker first look at the file's last 16 bytes: without the end marker the
 * file counts as cut short, with it the fault lies inside. The two raiseWith functions take a
 * failure already caught and add a reason only to a bare kBadFile.
 */
#include "import/appleworks/file/FileDamage.h"

#include <string>

#include "foundation/CFail.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "import/appleworks/file/AppleWorksFamily.h"
#include "import/appleworks/file/BlockTable.h"
#include "import/appleworks/file/EndMarker.h"
#include "resources/UIStringIds.h"

namespace appleworks {
namespace {

constexpr std::int32_t kReasonUnits = 1024;

// The names of the parts are strings in the order of FilePart, from kFirstAppleWorksFilePart on.
std::u16string partName(const FilePlace& place) {
    char16_t name[kLoadStringSize];
    // FilePart::zone has the value 3, so its name is the fourth string; a change to the enum's
    // order has to be matched in the strings.
    const std::uint16_t id =
        static_cast<std::uint16_t>(uistring::kFirstAppleWorksFilePart + static_cast<std::uint16_t>(place.part));
    if (place.part == FilePart::zone) return formatUniResource(name, id, place.zone);
    return loadUniText(name, id);
}

// The result is a string of its own, so the reason outlives the local buffer it was formatted in.
std::u16string reasonOf(std::uint16_t id, const auto&... values) {
    char16_t reason[kReasonUnits];
    return formatUniResource(reason, id, values...);
}

[[noreturn]] void raiseDamage(std::int32_t line, const std::u16string& reason) {
    throwFailOfKind(kBadFile, FailureKind::damaged, line, kUnit, reason);
}

[[noreturn]] void raiseCutShort(std::int32_t line, const FilePlace& place, std::int32_t size) {
    raiseDamage(line, reasonOf(uistring::kAppleWorksCutShortReason, partName(place).c_str(), size));
}

}  // namespace

bool endsWithEndMarker(const std::uint8_t* bytes, std::int32_t size) {
    constexpr std::int32_t kMarkerSize = 16;
    // A shorter file cannot hold the marker, and the subtraction below would point before its
    // first byte.
    if (bytes == nullptr || size < kMarkerSize) return false;
    const std::uint8_t* marker = bytes + size - kMarkerSize;
    for (std::size_t word = 0; word < kComparedMarkerWords; ++word) {
        // The words at offsets 0, 4 and 8 of the marker are compared; its bytes 12 to 15 may hold
        // anything.
        if (loadBigEndian32(marker + 4 * word) != kEndMarker[word]) return false;
    }
    return true;
}

void raiseReadPastEnd(std::int32_t line, const std::uint8_t* bytes, std::int32_t size, const FilePlace& place,
                      std::int64_t lengthAt, std::int64_t claimed) {
    if (!endsWithEndMarker(bytes, size)) raiseCutShort(line, place, size);
    const std::u16string part = partName(place);
    // No byte of the file gave this length, so the reason names only the part and the file's size.
    if (lengthAt < 0) raiseDamage(line, reasonOf(uistring::kAppleWorksRunsPastEndReason, part.c_str(), size));
    // The value may need more than the 32 bits the formatter's numbers take.
    const std::string value = std::to_string(claimed);
    raiseDamage(line, reasonOf(uistring::kAppleWorksLengthPastEndReason, static_cast<std::int32_t>(lengthAt),
                               part.c_str(), value.c_str(), size));
}

void raiseMissingEndMarker(std::int32_t line, const std::uint8_t* bytes, std::int32_t size, std::int32_t position) {
    if (!endsWithEndMarker(bytes, size)) raiseCutShort(line, {FilePart::endMarker, 0}, size);
    raiseDamage(line, reasonOf(uistring::kAppleWorksNoEndMarkerReason, position));
}

void raiseShrunkWhileRead(std::int32_t line) {
    char16_t reason[kLoadStringSize];
    raiseDamage(line, loadUniText(reason, uistring::kAppleWorksShrunkReason));
}

void raiseWithDamage(const CFail& failure, const FilePlace& place, std::int32_t position) {
    if (failure.error != kBadFile || failure.reason != nullptr) throw failure;
    // The line of the caught failure is kept, so the report still points to the check that failed.
    throwFailOfKind(failure.error, FailureKind::damaged, failure.line, kUnit,
                    reasonOf(uistring::kAppleWorksRecordNotWholeReason, position, partName(place).c_str()));
}

void raiseWithDamagedContent(const CFail& failure) {
    if (failure.error != kBadFile || failure.reason != nullptr) throw failure;
    char16_t reason[kLoadStringSize];
    throwFailOfKind(failure.error, FailureKind::damaged, failure.line, kUnit,
                    loadUniText(reason, uistring::kAppleWorksDamagedContentReason));
}

}  // namespace appleworks
