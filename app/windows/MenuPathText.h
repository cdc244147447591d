#pragma once
// A file's path as a menu item shows it.
#include <cstddef>
#include <string>
#include <string_view>

// The longest path a menu item shows whole, in characters; a longer one is shortened in its middle.
constexpr std::size_t kLongestMenuPath = 64;

// The path as a menu item shows it: every character as it is, '&' doubled so that it is not taken for
// the mark of a mnemonic, and a unit that is no character (from a file name that is not UTF-8) as
// U+FFFD. A path longer than `longest` characters keeps its start and its end, which names the file,
// with "…" between them, so that long names alike in their start still differ in the menu.
std::string menuTextOf(std::u16string_view path, std::size_t longest = kLongestMenuPath);
