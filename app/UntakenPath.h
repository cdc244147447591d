#pragma once
// A path given to convert (an argument, a dropped item) that cannot become an item of the batch: told
// with its reason, the one most met being a path longer than the program holds, which is refused whole
// and never cut.
#include <cstdint>
#include <string>

// "Could not take '<path>' as a file to convert: <reason>.", the path shown as every file name is.
std::u16string untakenPathText(const std::string& path, std::int16_t code);
void reportUntakenPath(const std::string& path, std::int16_t code);
