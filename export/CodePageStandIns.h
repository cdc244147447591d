#pragma once
// The stand-ins of plain text: what the file's code page writes in place of a character it lacks, as
// Windows' own conversion into its code pages does ("best fit"), so that "n−1" stays "n-1" and
// "identiﬁed" stays "identified" instead of losing a character. One table serves every code page: a
// character's stand-ins are tried in order, and the first that the file's code page holds whole is
// written; a character whose stand-ins the code page lacks too is left out, and told as today.
//
// The system's converter offers stand-ins of its own (iconv's "//TRANSLIT"), but they are not used: they
// follow the process's locale (a GTK window sets the user's, the command line keeps "C", and the two
// transliterate "é" differently), they mark a character without a stand-in with a '?' that cannot be
// told from a real one, and they turn letters of other scripts into Latin ones (Cyrillic "А" into "A",
// Greek "Ω" into "O" in Windows-1252), which would hide what the warning should count.
#include <string_view>

// The stand-ins of one character, in the order they are tried; empty when it has none.
struct StandInChoices {
    std::u16string_view first;
    std::u16string_view second;  // tried when the code page lacks the first; empty for none
};

StandInChoices standInsOf(char16_t character);
