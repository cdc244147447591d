#include "app/settings/InterfaceLanguage.h"

#include <cstdio>
#include <new>
#include <string>

#include "foundation/CFail.h"
#include "foundation/language/CMUI.h"
#include "import/spreadsheet/numberformat/FormatStrings.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ItemExistence.h"

void chooseInterfaceLanguage(CMUI& languageServices, std::int16_t languageChoice) {
    languageServices.loadLanguageDLL(languageChoice);
    // The English texts stay in force; the person is told why the language they chose did not come.
    if (const std::string& problem = languageServices.languageFileProblem(); !problem.empty()) {
        std::fprintf(stderr, "The language file %s. The English texts are used.\n", problem.c_str());
    }
    loadFormatStrings();
}

bool languageShips(std::int16_t languageChoice) {
    if (languageChoice == 0 || languageChoice == kEnglishLanguageChoice) return true;
    try {
        const std::string path = languageFilePath(static_cast<std::uint16_t>(languageChoice));
        return platform::nonFolderExists(platform::NativePath::fromNarrow(path));
    } catch (const CFail&) {
        return false;  // a program folder too long for a path holds no language file we could read
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::int16_t shippedLanguageChoice(std::int16_t savedChoice) {
    return languageShips(savedChoice) ? savedChoice : kEnglishLanguageChoice;
}
