// The program's own words about itself, held together: every option the usage (--help) lists is told
// by the manual page, the README and the bash completion, and the desktop entry and the package's
// metadata offer the program for exactly the kinds of file it reads. When an option is added to the
// usage, this names each text that still lacks it.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/settings/FileTypeRegistration.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/support/FileBytes.h"

namespace {

const std::string kSourceRoot = VDK_TEST_DATA_DIR "/../../../";

// The options of the usage's option lines ("  -t, --to FORMAT    convert ..."): the words before the
// description that begin with '-' or '/', each without what follows '=' or ','.
std::set<std::string> usageOptions(const std::string& usage) {
    std::set<std::string> options;
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  -", 0) != 0 && line.rfind("  /", 0) != 0) continue;
        const std::string names = line.substr(0, line.find("   ", 2));
        static const std::regex option(R"((--?[A-Za-z][A-Za-z-]*|--(?=\s|$)|/[a-z]+))");
        for (std::sregex_iterator it(names.begin(), names.end(), option), end; it != end; ++it)
            options.insert(it->str());
    }
    return options;
}

// Whether the text names the option as a word of its own (not as part of a longer option).
bool namesOption(const std::string& text, const std::string& option) {
    // Options hold only letters, '-' and '/', which a pattern takes as themselves.
    const std::regex word("(^|[^A-Za-z0-9_-])" + option + "($|[^A-Za-z0-9_-])");
    return std::regex_search(text, word);
}

// The page's text as it reads: roff's escaped hyphens ("\-\-to") as hyphens, its font changes ("\fB")
// left out.
std::string manualPageText() {
    const std::string page = testsupport::readBytes(kSourceRoot + "docs/vostrandimeko.1");
    return std::regex_replace(std::regex_replace(page, std::regex(R"(\\-)"), "-"), std::regex(R"(\\f[BIRP])"), "");
}

std::set<std::string> listValues(const std::string& text, const std::string& key) {
    std::set<std::string> values;
    const std::regex line("(^|\n)" + key + "=([^\n]*)");
    std::smatch found;
    if (!std::regex_search(text, found, line)) return values;
    std::istringstream list(found[2].str());
    for (std::string value; std::getline(list, value, ';');)
        if (!value.empty()) values.insert(value);
    return values;
}

std::set<std::string> readableTypes() {
    return {std::begin(kReadableMimeTypes), std::end(kReadableMimeTypes)};
}

class ProgramDocumentationTest : public apptest::ProgramRunTest {};

TEST_F(ProgramDocumentationTest, EveryOptionOfTheUsageIsToldByThePageTheReadmeAndTheCompletion) {
    const apptest::RunResult help = run({"--help"});
    ASSERT_EQ(help.status, 0) << help.errors;
    const std::set<std::string> options = usageOptions(help.output);
    ASSERT_TRUE(options.count("--to") && options.count("-h") && options.count("/install")) << help.output;

    const struct {
        const char* name;
        std::string text;
    } texts[] = {
        {"docs/vostrandimeko.1", manualPageText()},
        {"README.md", testsupport::readBytes(kSourceRoot + "README.md")},
        {"resources/install/vostrandimeko.bash", testsupport::readBytes(kSourceRoot + "resources/install/vostrandimeko.bash")},
    };
    for (const auto& text : texts) {
        ASSERT_FALSE(text.text.empty()) << text.name << " cannot be read";
        for (const std::string& option : options)
            EXPECT_TRUE(namesOption(text.text, option)) << text.name << " does not tell the option " << option;
    }
}

TEST_F(ProgramDocumentationTest, TheInstalledEntryAndMetadataOfferTheProgramForWhatItReadsOnly) {
    const std::string entry = testsupport::readBytes(kSourceRoot + "resources/install/vostrandimeko.desktop");
    EXPECT_EQ(listValues(entry, "MimeType"), readableTypes());
    const std::string metainfo = testsupport::readBytes(kSourceRoot + "resources/install/vostrandimeko.metainfo.xml");
    std::set<std::string> mediaTypes;
    const std::regex mediaType("<mediatype>([^<]*)</mediatype>");
    for (std::sregex_iterator it(metainfo.begin(), metainfo.end(), mediaType), end; it != end; ++it)
        mediaTypes.insert((*it)[1].str());
    EXPECT_EQ(mediaTypes, readableTypes());
    for (const char* broad : {"application/xml", "text/xml", "application/zip"})
        EXPECT_EQ(readableTypes().count(broad), 0U) << broad;
    // The one type the desktop's own list lacks is defined by the package.
    EXPECT_NE(testsupport::readBytes(kSourceRoot + "resources/install/vostrandimeko-mime.xml")
                  .find("type=\"application/vnd.ms-word.2003+xml\""),
              std::string::npos);
}

}  // namespace
