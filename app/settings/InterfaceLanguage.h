#pragma once
// Putting an interface language in force: the UI strings of the choice (CMUI::loadLanguageDLL), then
// every table the program fills from them once, such as the month and day names and built-in number
// formats of spreadsheet cells. Start-up calls it with the saved choice; the Language menu calls it
// again when the user picks another language.
//
// A language is offered only where it ships: English always (its texts are the program's own), any
// other when its language file lies in the folder "languages" beside the program (CMUI.h). A saved
// choice of a language that does not ship is English.
#include <cstdint>

class CMUI;

void chooseInterfaceLanguage(CMUI& languageServices, std::int16_t languageChoice);

// True when the language of the choice ships. The choice 0 (the system's language) always does: it
// falls back to English where the system's language has no file.
bool languageShips(std::int16_t languageChoice);

// The choice that holds for a saved one: the saved choice where its language ships, else English.
std::int16_t shippedLanguageChoice(std::int16_t savedChoice);
