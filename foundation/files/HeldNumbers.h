#pragma once
// The numbers of a numbered name (FirstFreeName.h) that one holder made files under in one folder and
// holds still: made by it, where nothing stood, and neither removed nor put in place since. The search
// for a free name passes over them without a try, so that a holder taking many names in one folder (a
// workbook's sheets staged one after the other) pays one try for each name rather than one for each
// name it holds already.
//
// Passing over a held number never passes over a free name: the holder's file stands there until the
// holder lets it go, and it forgets its numbers before or as it does. Only a hand outside the program
// could free one by deleting a file in progress, and taking that number again would then give one path to
// two files of the holder. Every number not held is tried, the lowest first, whoever freed it.
//
// Forgetting is always safe: a number forgotten is only tried again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class HeldNumbers {
public:
    // Readies the record for the next search in that folder under that pattern (its key, FirstFreeName.cpp):
    // another key forgets every number held, and room is made for one more, so that noting a number once
    // its file stands needs no memory. Raises std::bad_alloc.
    void prepareFor(std::u16string_view searchKey);
    // The first number from `number` on that is not held (past the 32-bit numbers when every one is).
    std::int64_t firstNotHeldFrom(std::int32_t number) const;
    // Notes a number taken, after prepareFor.
    void hold(std::int32_t number) noexcept;
    // Every number let go at once: the holder removed its files or put them in place.
    void forgetAll() noexcept;

private:
    // Numbers first to last, every one held; runs are sorted and never touch one another.
    struct Run {
        std::int32_t first;
        std::int32_t last;
    };
    std::u16string key;
    std::vector<Run> runs;
};
