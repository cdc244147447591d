#pragma once
// The one way every numbered name is chosen: output files ("Report.rtf", "Report1.rtf", ...), logs
// ("20241231-235958.log", "20241231-2359581.log"), temporary and staged files ("Vostrandimeko temporary
// file 1", "... 2") and the scratch file that tests a folder. Whatever a name stands for, the search
// tries the pattern's numbers from its first one up, and the first name free at its try is the one
// taken: a name freed below the ones this process took serves again, however long the process runs.
//
// A holder that takes many names in one folder at once hands in what it holds (HeldNumbers.h), so that
// N names cost N tries rather than N²/2.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/text/PascalWString.h"
#include "platform/files/FileSystem.h"

class HeldNumbers;

// What becomes of a name longer than a file name may be (FileNameFit.h).
enum class LongNumberedName : std::uint8_t {
    refused,        // the search ends with 206
    stemShortened,  // the stem gives way at its end; the number and the extension stay whole
};

struct NumberedNamePattern {
    std::u16string_view stem;       // the name before the number
    std::u16string_view extension;  // the name after it
    std::int32_t firstNumber;       // 0 stands for the stem and extension with no number between them
    std::int32_t lastNumber;
    LongNumberedName whenTooLong = LongNumberedName::refused;
};

// The pattern's name with that number.
std::u16string numberedName(const NumberedNamePattern& pattern, std::int32_t number);

// One try at a name: 0 when the name is taken for the caller, platform::error::kFileExists (80) when it
// is not free (the search goes on to the next number), any other code to end the search with that code.
using NumberedNameTry = std::function<std::int16_t(std::int32_t number, const std::u16string& name)>;

struct FreeNumberTaken {
    std::int16_t code = 0;  // 0, 80 when no number was free, 206 for a name too long, else the try's code
    std::int32_t number = 0;
};

// Tries the pattern's names from the first number up, passing over the numbers held (when given), until a
// try takes one or ends the search.
FreeNumberTaken takeFirstFreeNumber(const NumberedNamePattern& pattern, const NumberedNameTry& tryName,
                                    const HeldNumbers* held = nullptr);

// The new empty file made, and its name; on failure the name is empty.
struct FreeNameTaken {
    std::int16_t code = 0;  // 0, 80 when every name is taken, 206 for a name too long, else the creation's code
    PascalWString name{};
    platform::NativePath path;  // made before the file, so that removing it again needs no memory
};

// Makes a new empty file in folder (which ends in a separator) under the pattern's first free name. A
// file is made only where nothing stands (a file, a folder, a symbolic link whether or not its target is
// there), so that two runs never take one name: a name taken by anyone since it was tried is passed
// over for the next. With held, its numbers are passed over without a try and the number taken joins
// them.
FreeNameTaken createFirstFreeName(const PascalWString& folder, const NumberedNamePattern& pattern,
                                  HeldNumbers* held = nullptr);
