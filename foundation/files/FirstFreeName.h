#pragma once
// New files under the first free name of a numbered pattern: "Vostrandimeko temporary file 1", "... 2", or
// "20241231-235958.log", "20241231-2359581.log". A file is made only where nothing stands (a file, a folder,
// a symbolic link whether or not its target is there), so that two runs never take one name: a name taken
// by anyone since it was last tried is passed over for the next.
//
// The search for a pattern in a folder goes on after the number this process took there last: the names it
// took before mostly stand still (a workbook's sheets staged one after the other), so N names cost N tries
// rather than N²/2. Past the pattern's last number it goes round to its first, so that a name freed behind
// the one taken last serves again; it gives up only when it has tried every number once.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/PascalWString.h"
#include "platform/files/FileSystem.h"

struct NumberedNamePattern {
    std::u16string_view stem;       // the name before the number
    std::u16string_view extension;  // the name after it
    std::int32_t firstNumber;       // 0 stands for the stem and extension with no number between them
    std::int32_t lastNumber;
};

// The pattern's name with that number.
std::u16string numberedName(const NumberedNamePattern& pattern, std::int32_t number);

// The new empty file made, and its name; on failure the name is empty.
struct FreeNameTaken {
    std::int16_t code = 0;  // 0, 80 when every name is taken, 206 for a name too long, else the creation's code
    PascalWString name{};
    platform::NativePath path;  // made before the file, so that removing it again needs no memory
};

// Makes a new empty file in folder (which ends in a separator) under the pattern's first free name.
FreeNameTaken createFirstFreeName(const PascalWString& folder, const NumberedNamePattern& pattern);
