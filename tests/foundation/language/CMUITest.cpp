/*
 * Checks how a CMUI object picks a language, turns its id into a file below the program's folder
 * and puts that file's texts in force behind resourceModule(). Each test works on a temporary
 * program folder holding a French and a German table, with the three locale variables unset and an
 * in-memory registry in place, so the machine's own language has no say. The choice is followed in
 * its order: a locale variable, then a registry value, then 1033. The module in force is shared by
 * the whole process, so set-up and tear-down both reset it.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "foundation/language/CMUI.h"
#include "foundation/language/ResourceModule.h"
#include "platform/files/Folders.h"
#include "platform/registry/Registry.h"
#include "resources/UIStringIds.h"
#include "tests/support/ReplacedFolders.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The smallest table the tests need: header line, one entry, end line. The title goes in
// unescaped, so it must hold no quote or backslash.
std::string tableWith(const std::string& folderTitle) {
    return "vostrandimeko-strings 1\n" + std::to_string(uistring::kChooseFolderTitle) + " \"" + folderTitle +
           "\"\nend\n";
}

// The program's folder with a "languages" folder beside it, the locale variables, the registry and
// the resource module of every test are its own.
class LanguageResources : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::replaceFolder(platform::Folder::Program, program.path());
        platform::useMemoryRegistry();
        for (int i = 0; i < 3; ++i) {
            // A variable that was not set leaves its optional empty, which keeps "unset" apart
            // from "set to an empty text" when TearDown restores it.
            if (const char* value = ::getenv(kVariables[i])) saved[i] = value;
            ::unsetenv(kVariables[i]);
        }
        setResourceModule(nullptr);
        writeLanguage("lang40c.strings", tableWith("Veuillez choisir un dossier"));
        writeLanguage("lang407.strings", tableWith("Bitte einen Ordner w\xC3\xA4hlen"));
    }
    void TearDown() override {
        setResourceModule(nullptr);
        for (int i = 0; i < 3; ++i) {
            if (saved[i]) {
                ::setenv(kVariables[i], saved[i]->c_str(), 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
        platform::useDefaultRegistry();
        testsupport::replaceFolder(platform::Folder::Program, "");
    }

    void writeLanguage(const std::string& name, const std::string& text) {
        // An existing folder is no error here, and the stream replaces an existing file, so a test
        // can write the same name again. The temporary stream closes at the end of the statement,
        // before a following load reads the file.
        std::filesystem::create_directories(program.file("languages"));
        std::ofstream(program.file("languages/" + name), std::ios::binary) << text;
    }

    // Returns a copy, so the result does not depend on the module that a later load replaces.
    static std::u16string folderTitle() { return std::u16string(resourceModule().text(uistring::kChooseFolderTitle)); }

    // saved[i] belongs to kVariables[i]. The length 3 also stands in both loops, so a further
    // variable has to be added in all four places.
    static constexpr const char* kVariables[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved[3];
    testsupport::TemporaryFolder program;
};

TEST_F(LanguageResources, TheFileOfALanguageIsNamedAfterItsIdBesideTheProgram) {
    // Each expected name is the id with bit 0x400 set, in lower-case hex: 12 is 0x00c and gives
    // 40c, 1036 is 0x40c and has the bit already, 2057 is 0x809 and gives c09.
    const struct {
        std::uint16_t id;
        const char* name;
    } cases[] = {{12, "lang40c.strings"}, {1036, "lang40c.strings"}, {7, "lang407.strings"},
                 {17, "lang411.strings"}, {1033, "lang409.strings"}, {2057, "langc09.strings"}};
    for (const auto& c : cases) EXPECT_EQ(languageFilePath(c.id), program.path() + "languages/" + c.name) << c.id;
}

TEST_F(LanguageResources, AFrenchLocaleLoadsTheFrenchFile) {
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    CMUI mui;
    EXPECT_EQ(mui.getUILanguage(), 1036);
    // The argument 0 leaves the choice to getUILanguage(), here 1036 and so lang40c.strings.
    mui.loadLanguageDLL(0);
    ASSERT_NE(mui.languageLibrary(), nullptr);
    EXPECT_EQ(&resourceModule(), mui.languageLibrary());
    EXPECT_EQ(folderTitle(), u"Veuillez choisir un dossier");
}

TEST_F(LanguageResources, EnglishLoadsNoFile) {
    writeLanguage("lang409.strings", tableWith("an English file is never read for the choice 9"));
    CMUI mui;
    // French comes first, so that the English texts below show a switch back and not merely the
    // starting state.
    mui.loadLanguageDLL(12);
    ASSERT_EQ(folderTitle(), u"Veuillez choisir un dossier");
    mui.loadLanguageDLL(9);
    EXPECT_EQ(mui.languageLibrary(), nullptr);
    EXPECT_EQ(&resourceModule(), &programResourceModule());
    EXPECT_EQ(folderTitle(), u"Please select a folder");

    // An English locale asks for 1033, whose file does not exist here: the program's texts stay.
    std::filesystem::remove(program.file("languages/lang409.strings"));
    ::setenv("LANG", "en_US.UTF-8", 1);
    mui.loadLanguageDLL(0);
    EXPECT_EQ(mui.languageLibrary(), nullptr);
    EXPECT_EQ(folderTitle(), u"Please select a folder");
}

TEST_F(LanguageResources, EachLoadStartsFromTheProgramsOwnTexts) {
    CMUI mui;
    mui.loadLanguageDLL(12);
    mui.loadLanguageDLL(7);
    EXPECT_EQ(folderTitle(), u"Bitte einen Ordner w\u00E4hlen");
    mui.loadLanguageDLL(17);  // no Japanese file: not the German one either
    EXPECT_EQ(mui.languageLibrary(), nullptr);
    EXPECT_EQ(folderTitle(), u"Please select a folder");
    EXPECT_EQ(mui.languageFileProblem(), "") << "a language without a file is no problem";

    const std::string folderTitleId = std::to_string(uistring::kChooseFolderTitle);
    writeLanguage("lang411.strings", "vostrandimeko-strings 1\n" + folderTitleId + " \"cut off");
    mui.loadLanguageDLL(17);  // a damaged file is refused whole, and told with its path
    EXPECT_EQ(folderTitle(), u"Please select a folder");
    // rfind with start position 0 can match only at the very beginning, so this checks a prefix;
    // the reason after the colon is left open.
    EXPECT_EQ(mui.languageFileProblem().rfind("'" + program.file("languages/lang411.strings") + "' cannot be used: ", 0), 0u)
        << mui.languageFileProblem();
    writeLanguage("lang411.strings", "vostrandimeko-strings 1\n" + folderTitleId + " \"%d\"\nend\n");
    mui.loadLanguageDLL(17);  // a text that would read a value the English one does not pass
    EXPECT_EQ(folderTitle(), u"Please select a folder");
    EXPECT_NE(mui.languageFileProblem().find("string " + folderTitleId), std::string::npos)
        << mui.languageFileProblem();
    // The choice 9 needs no file, and it must also clear the problem left by the load before.
    mui.loadLanguageDLL(9);
    EXPECT_EQ(mui.languageFileProblem(), "");
}

TEST_F(LanguageResources, EndingTheObjectPutsTheProgramsTextsBack) {
    {
        CMUI mui;
        mui.loadLanguageDLL(12);
        ASSERT_EQ(folderTitle(), u"Veuillez choisir un dossier");
    }
    // Compared after the block, when the destructor of mui has run.
    EXPECT_EQ(&resourceModule(), &programResourceModule());
}

TEST_F(LanguageResources, WithoutALocaleTheRegistrysResourceLocaleAnswersThen1033) {
    CMUI mui;
    EXPECT_EQ(mui.getUILanguage(), 1033);
    platform::RegistryKey key = platform::RegistryKey::currentUser();
    ASSERT_EQ(platform::registryCreateKey(key, "Control Panel\\Desktop\\ResourceLocale", key), 0);
    // The value is read as hex, with a leading blank or 0x allowed, and its low 16 bits count:
    // "12340411" gives 0x0411, which is 1041. A result of 0, as from "zz", falls back to 1033.
    // Sixteen digits would need 17 bytes with their NUL.
    const struct {
        const char* value;
        std::uint16_t id;
    } cases[] = {{"0000040C", 1036}, {"407", 1031}, {" 0x411", 1041}, {"12340411", 1041}, {"zz", 1033},
                 {"0", 1033}, {"000000000000040C", 1033}};  // the last does not fit the 16-byte buffer
    for (const auto& c : cases) {
        ASSERT_EQ(platform::registrySetValue(key, "", c.value), 0);
        EXPECT_EQ(mui.getUILanguage(), c.id) << c.value;
    }
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    // The registry still holds the last value of the table, which answers 1033, so 1041 can come
    // only from the locale.
    EXPECT_EQ(mui.getUILanguage(), 1041) << "the locale comes first";
}

}  // namespace
