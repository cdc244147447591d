/*
 * Searches numbered names for the first that can be taken. takeFirstFreeNumber builds each name
 * with numberedName and hands it to a callback, whose code decides whether the search goes on.
 * createFirstFreeName supplies a callback that creates the file, so testing a name and taking it
 * are one step. Its optional HeldNumbers must be prepared before the search and told of the number
 * after it.
 */
#include "foundation/files/FirstFreeName.h"

#include <string>
#include <utility>

#include "foundation/FailureCode.h"
#include "foundation/files/FileNameFit.h"
#include "foundation/files/HeldNumbers.h"
#include "foundation/files/ItemPath.h"
#include "platform/process/SystemError.h"

namespace {

// The folder and the pattern's two parts, kept apart by a unit no name holds: what a holder's numbers
// are numbers of.
std::u16string heldNumbersKey(const PascalWString& folder, const NumberedNamePattern& pattern) {
    // Without the zero units, stem "a" with extension "bc" and stem "ab" with extension "c" would
    // share one key, and so each other's held numbers.
    std::u16string key(folder.view());
    key += u'\0';
    key += pattern.stem;
    key += u'\0';
    key += pattern.extension;
    return key;
}

// The first number from `number` on that the holder does not hold.
std::int64_t firstNumberToTry(std::int64_t number, const HeldNumbers* held) {
    // A number past INT32_MAX is returned before the cast below could wrap it; the caller's loop
    // then ends, as lastNumber is 32-bit.
    if (held == nullptr || number > INT32_MAX) return number;
    return held->firstNotHeldFrom(static_cast<std::int32_t>(number));
}

}  // namespace

std::u16string numberedName(const NumberedNamePattern& pattern, std::int32_t number) {
    std::u16string tail;
    // Stem "Report" and extension ".rtf" give "Report.rtf" for 0 and "Report1.rtf" for 1.
    if (number != 0) {
        const std::string digits = std::to_string(number);
        tail.assign(digits.begin(), digits.end());
    }
    tail += pattern.extension;
    std::u16string stem(pattern.stem);
    if (pattern.whenTooLong == LongNumberedName::stemShortened) return fittedFileName(std::move(stem), tail);
    return stem + tail;
}

FreeNumberTaken takeFirstFreeNumber(const NumberedNamePattern& pattern, const NumberedNameTry& tryName,
                                    const HeldNumbers* held) {
    // 64 bits, so that the step past a last number of INT32_MAX ends the loop.
    for (std::int64_t number = firstNumberToTry(pattern.firstNumber, held); number <= pattern.lastNumber;
         number = firstNumberToTry(number + 1, held)) {
        const auto candidate = static_cast<std::int32_t>(number);
        const std::u16string name = numberedName(pattern, candidate);
        // With stemShortened this test is skipped, since numberedName has already cut the stem to
        // fit.
        if (pattern.whenTooLong == LongNumberedName::refused && !fitsInPascal(static_cast<std::int32_t>(name.size())))
            return {result::kNameTooLong, candidate};
        const std::int16_t code = tryName(candidate, name);
        // Only a taken name moves the search on; success and every other failure end it, so a
        // folder that refuses new files costs one try.
        if (code != platform::error::kFileExists) return {code, candidate};
    }
    return {platform::error::kFileExists, 0};
}

FreeNameTaken createFirstFreeName(const PascalWString& folder, const NumberedNamePattern& pattern, HeldNumbers* held) {
    FreeNameTaken taken;
    taken.code = failureCode([&]() -> std::int16_t {
        if (held != nullptr) held->prepareFor(heldNumbersKey(folder, pattern));
        const FreeNumberTaken number = takeFirstFreeNumber(
            pattern,
            [&](std::int32_t, const std::u16string& name) -> std::int16_t {
                const PascalWString candidate = makePascal(name);
                platform::NativePath path = nativeItemPath(candidate, folder);
                const std::int16_t created = platform::createNewFile(path);
                if (created == result::kSuccess) {
                    taken.name = candidate;
                    taken.path = std::move(path);
                }
                return created;
            },
            held);
        // Noted only once the file stands, using the room prepareFor reserved, so this step cannot
        // fail and leave a created file unrecorded.
        if (number.code == result::kSuccess && held != nullptr) held->hold(number.number);
        return number.code;
    });
    if (taken.code != result::kSuccess) taken.name = PascalWString{};
    return taken;
}
