#include "foundation/files/FirstFreeName.h"

#include <map>
#include <mutex>
#include <string>

#include "foundation/FailureCode.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/CFile.h"
#include "platform/process/SystemError.h"

namespace {

// The number taken last for each folder and pattern, for the next search to go on from.
struct LastNumbers {
    std::mutex guard;
    std::map<std::u16string, std::int32_t> taken;
};

LastNumbers& lastNumbers() {
    static LastNumbers numbers;
    return numbers;
}

// The folder and the pattern's two parts, kept apart by a unit no name holds.
std::u16string searchKey(const PascalWString& folder, const NumberedNamePattern& pattern) {
    std::u16string key(folder.view());
    key += u'\0';
    key += pattern.stem;
    key += u'\0';
    key += pattern.extension;
    return key;
}

// The number to search from. The folder and pattern are entered here, before any file is made, so that
// remembering the number taken never needs memory once its file stands.
std::int32_t numberAfterLastTaken(const std::u16string& key, const NumberedNamePattern& pattern) {
    LastNumbers& numbers = lastNumbers();
    const std::lock_guard lock(numbers.guard);
    const std::int32_t last = numbers.taken.try_emplace(key, pattern.lastNumber).first->second;
    return last >= pattern.firstNumber && last < pattern.lastNumber ? last + 1 : pattern.firstNumber;
}

void rememberTaken(const std::u16string& key, std::int32_t number) {
    LastNumbers& numbers = lastNumbers();
    const std::lock_guard lock(numbers.guard);
    if (const auto entry = numbers.taken.find(key); entry != numbers.taken.end()) entry->second = number;
}

}  // namespace

std::u16string numberedName(const NumberedNamePattern& pattern, std::int32_t number) {
    std::u16string name(pattern.stem);
    if (number != 0) {
        const std::string digits = std::to_string(number);
        name.append(digits.begin(), digits.end());
    }
    name += pattern.extension;
    return name;
}

FreeNameTaken createFirstFreeName(const PascalWString& folder, const NumberedNamePattern& pattern) {
    FreeNameTaken taken;
    if (pattern.lastNumber < pattern.firstNumber) {
        taken.code = platform::error::kFileExists;
        return taken;
    }
    taken.code = failureCode([&]() -> std::int16_t {
        const std::u16string key = searchKey(folder, pattern);
        const std::int64_t count = static_cast<std::int64_t>(pattern.lastNumber) - pattern.firstNumber + 1;
        std::int32_t number = numberAfterLastTaken(key, pattern);
        for (std::int64_t tried = 0; tried < count; ++tried) {
            const std::u16string name = numberedName(pattern, number);
            if (!fitsInPascal(static_cast<std::int32_t>(name.size()))) return result::kNameTooLong;
            const CFile candidate(makePascal(name), folder, kAnyFileCode, kAnyFileCode, 1, 0, 0, 0);
            platform::NativePath path = candidate.nativePath();
            const std::int16_t created = platform::createNewFile(path);
            if (created == result::kSuccess) {
                rememberTaken(key, number);
                taken.name = candidate.getName();
                taken.path = std::move(path);
            }
            if (created != platform::error::kFileExists) return created;
            number = number == pattern.lastNumber ? pattern.firstNumber : number + 1;
        }
        return platform::error::kFileExists;
    });
    if (taken.code != result::kSuccess) taken.name = PascalWString{};
    return taken;
}
