#pragma once
// A translator's name as the progress window shows it beside the file: its words and numbers apart
// ("Word2007" → "Word 2007", "AppleWorks5" → "AppleWorks 5"). The names themselves stay as the
// preferences and the log know them.
#include <string>
#include <string_view>

std::string shownKindName(std::string_view translatorName);
