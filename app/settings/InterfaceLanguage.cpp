#include "app/settings/InterfaceLanguage.h"

#include <cstdio>

#include "foundation/language/CMUI.h"
#include "import/spreadsheet/numberformat/FormatStrings.h"

void chooseInterfaceLanguage(CMUI& languageServices, std::int16_t languageChoice) {
    languageServices.loadLanguageDLL(languageChoice);
    // The English texts stay in force; the person is told why the language they chose did not come.
    if (const std::string& problem = languageServices.languageFileProblem(); !problem.empty()) {
        std::fprintf(stderr, "The language file %s. The English texts are used.\n", problem.c_str());
    }
    loadFormatStrings();
}
