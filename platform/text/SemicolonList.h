#pragma once
// The ';'-separated lists of the desktop's files ("a.desktop;b.desktop;" in mimeapps.list, the
// Categories of a desktop entry).
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The items of the list in order, each without the blanks around it (as trimmedLine drops them, so a
// carriage return left at the end of a line goes too); empty items, such as the one after the closing
// ';', are dropped. Escapes are the caller's business: "a\;b" is the items "a\" and "b".
std::vector<std::string> semicolonListItems(std::string_view list);

}  // namespace platform
