// The program's own words about itself, held together: the usage (--help), the manual page, the README's
// list of the options and the bash completion each name every option of the program's table of options
// and nothing else, and the desktop entry and the package's metadata offer the program for exactly the
// kinds of file it reads (app/ReadableKinds.h): the Open chooser, the desktop entry, the AppStream
// metadata, the MIME definitions, the completion and the README. When an option or a kind is added to its
// table, this names each text that still lacks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/CommandLineOptions.h"
#include "app/ReadableKinds.h"
#include "app/conversion/OpenChooserFilters.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/support/FileBytes.h"

namespace {

const std::string kSourceRoot = VDK_TEST_DATA_DIR "/../../../";

// The options of the table, in each form they are typed ("-t" and "--to"): all of them, or those that
// take a value.
std::set<std::string> tableOptions(bool valuesOnly = false) {
    std::set<std::string> options;
    for (const CommandLineOption& row : commandLineOptions()) {
        if (valuesOnly && !row.takesValue()) continue;
        options.insert(std::string("--") + row.longName);
        if (row.shortName != 0) options.insert(std::string("-") + row.shortName);
    }
    return options;
}

std::set<std::string> joined(std::set<std::string> options, const std::set<std::string>& more) {
    options.insert(more.begin(), more.end());
    return options;
}

// The arguments read whole, never as options: standard input, the end of the options and the
// registration switches. The usage and the manual page give each a line of its own.
const std::set<std::string> kWholeArguments = {"-", "--", "/install", "/remove"};

// The options a text names: words that begin with '-' or '/' after a space, a comma, a quote or a
// bracket, each without what follows '=' or ','.
std::set<std::string> optionWords(const std::string& text) {
    std::set<std::string> options;
    static const std::regex option(R"((^|[\s,(`'|])(--?[A-Za-z][A-Za-z-]*|--?(?=[\s,`'|)]|$)|/[a-z]+))");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
        options.insert((*it)[2].str());
    return options;
}

// The options of the usage's option lines ("  -t, --to FORMAT    convert ..."): the words before the
// description.
std::set<std::string> usageOptions(const std::string& usage) {
    std::set<std::string> options;
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  -", 0) != 0 && line.rfind("  /", 0) != 0) continue;
        const std::set<std::string> named = optionWords(line.substr(0, line.find("   ", 2)));
        options.insert(named.begin(), named.end());
    }
    return options;
}

// The page's text as it reads: roff's escaped hyphens ("\-\-to") as hyphens, its font changes ("\fB")
// left out.
std::string manualPageText() {
    const std::string page = testsupport::readBytes(kSourceRoot + "docs/vostrandimeko.1");
    return std::regex_replace(std::regex_replace(page, std::regex(R"(\\-)"), "-"), std::regex(R"(\\f[BIRP])"), "");
}

// The options of the page's OPTIONS section: the tag line after each ".TP".
std::set<std::string> manualPageOptions(const std::string& page) {
    const std::size_t section = page.find("\n.SH OPTIONS\n");
    if (section == std::string::npos) return {};
    const std::size_t next = page.find("\n.SH ", section + 1);
    std::istringstream lines(page.substr(section, next - section));
    std::set<std::string> options;
    for (std::string line; std::getline(lines, line);) {
        if (line != ".TP" || !std::getline(lines, line)) continue;
        // The macro that sets the tag (".B", ".BI") is no option.
        if (line.starts_with(".")) line = line.substr(std::min(line.find(' '), line.size()));
        const std::set<std::string> named = optionWords(line);
        options.insert(named.begin(), named.end());
    }
    return options;
}

// The README's list: the paragraph that begins "The options are".
std::set<std::string> readmeOptions(const std::string& readme) {
    const std::size_t list = readme.find("The options are ");
    if (list == std::string::npos) return {};
    return optionWords(readme.substr(list, readme.find("\n\n", list) - list));
}

// The completion's words for an argument that begins with '-'.
std::set<std::string> completionWords(const std::string& script) {
    std::smatch found;
    const std::regex words(R"(\[\[ \$cur == -\* \]\]; then\s*COMPREPLY=\(\$\(compgen -W '([^']*)')");
    if (!std::regex_search(script, found, words)) return {};
    std::set<std::string> options;
    std::istringstream list(found[1].str());
    for (std::string word; list >> word;) options.insert(word);
    return options;
}

// The options whose value the completion completes: the patterns of its "case $prev".
std::set<std::string> completedValues(const std::string& script) {
    const std::size_t cases = script.find("case $prev in");
    if (cases == std::string::npos) return {};
    std::istringstream lines(script.substr(cases, script.find("esac", cases) - cases));
    std::set<std::string> options;
    static const std::regex pattern(R"(^\s*(-[^)]*)\)\s*$)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch found;
        if (!std::regex_match(line, found, pattern)) continue;
        std::istringstream alternatives(found[1].str());
        for (std::string word; alternatives >> word;)
            if (word != "|") options.insert(word);
    }
    return options;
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
    std::set<std::string> types;
    for (const ReadableKind& kind : kReadableKinds) types.insert(kind.mimeType);
    return types;
}

std::set<std::string> readableExtensions() {
    std::set<std::string> extensions;
    for (const ReadableKind& kind : kReadableKinds) extensions.insert(kind.extension);
    return extensions;
}

std::set<std::string> matches(const std::string& text, const std::string& pattern) {
    std::set<std::string> found;
    const std::regex expression(pattern);
    for (std::sregex_iterator it(text.begin(), text.end(), expression), end; it != end; ++it) found.insert((*it)[1].str());
    return found;
}

// The extensions the completion offers files of: its "kinds='docx|docm|...'".
std::set<std::string> completionExtensions(const std::string& script) {
    std::smatch found;
    if (!std::regex_search(script, found, std::regex("local kinds='([^']*)'"))) return {};
    std::set<std::string> extensions;
    std::istringstream list(found[1].str());
    for (std::string extension; std::getline(list, extension, '|');) extensions.insert(extension);
    return extensions;
}

// The extensions the README's installing section says the desktop entry offers the program for: the
// words ".docx" and the like from "offering the program for" to the end of its parenthesis.
std::set<std::string> readmeExtensions(const std::string& readme) {
    const std::size_t start = readme.find("offering the program for ");
    if (start == std::string::npos) return {};
    return matches(readme.substr(start, readme.find("files,", start) - start), R"(\.([a-z]+)\b)");
}

// The extensions of the Open chooser's first filter, the one of every kind it converts.
std::set<std::string> openChooserExtensions() {
    std::set<std::string> extensions;
    const std::vector<platform::FileTypeFilter> filters = openChooserFilters();
    if (filters.empty()) return extensions;
    for (const std::string& pattern : filters.front().patterns)
        extensions.insert(pattern.starts_with("*.") ? pattern.substr(2) : pattern);
    return extensions;
}

class ProgramDocumentationTest : public apptest::ProgramRunTest {};

TEST_F(ProgramDocumentationTest, TheUsageThePageTheReadmeAndTheCompletionNameTheTablesOptions) {
    const apptest::RunResult help = run({"--help"});
    ASSERT_EQ(help.status, 0) << help.errors;
    const std::string completion = testsupport::readBytes(kSourceRoot + "resources/install/vostrandimeko.bash");
    ASSERT_FALSE(completion.empty());
    const std::set<std::string> options = tableOptions();
    ASSERT_TRUE(options.count("--to") && options.count("-t") && options.count("--help")) << "the table cannot be read";

    const struct {
        const char* place;
        std::set<std::string> named;
        std::set<std::string> expected;
    } places[] = {
        {"--help", usageOptions(help.output), joined(options, kWholeArguments)},
        {"docs/vostrandimeko.1 (OPTIONS)", manualPageOptions(manualPageText()), joined(options, kWholeArguments)},
        {"README.md (\"The options are\")", readmeOptions(testsupport::readBytes(kSourceRoot + "README.md")), options},
        {"the completion's option words", completionWords(completion), joined(options, {"-", "--"})},
        {"the completion's values (case $prev)", completedValues(completion), tableOptions(true)},
    };
    for (const auto& place : places) {
        for (const std::string& option : place.expected)
            EXPECT_TRUE(place.named.count(option)) << place.place << " does not name " << option;
        for (const std::string& option : place.named)
            EXPECT_TRUE(place.expected.count(option))
                << place.place << " names " << option << ", which the program does not have";
    }
}

TEST_F(ProgramDocumentationTest, EveryPlaceThatNamesTheKindsReadNamesTheTablesKindsOnly) {
    const std::string install = kSourceRoot + "resources/install/";
    const std::string metainfo = testsupport::readBytes(install + "vostrandimeko.metainfo.xml");
    const struct {
        const char* place;
        std::set<std::string> named;
        std::set<std::string> expected;
    } places[] = {
        {"the desktop entry's MimeType", listValues(testsupport::readBytes(install + "vostrandimeko.desktop"), "MimeType"),
         readableTypes()},
        {"the AppStream metadata's mediatypes", matches(metainfo, "<mediatype>([^<]*)</mediatype>"), readableTypes()},
        {"the completion's kinds", completionExtensions(testsupport::readBytes(install + "vostrandimeko.bash")),
         readableExtensions()},
        {"the Open chooser's filter", openChooserExtensions(), readableExtensions()},
        {"README.md (the desktop entry)", readmeExtensions(testsupport::readBytes(kSourceRoot + "README.md")),
         readableExtensions()},
    };
    for (const auto& place : places) {
        for (const std::string& kind : place.expected)
            EXPECT_TRUE(place.named.count(kind)) << place.place << " does not name " << kind;
        for (const std::string& kind : place.named)
            EXPECT_TRUE(place.expected.count(kind)) << place.place << " names " << kind << ", which the program does not read";
    }
    for (const char* broad : {"application/xml", "text/xml", "application/zip"})
        EXPECT_EQ(readableTypes().count(broad), 0U) << broad;
}

// The MIME definitions the package installs define only kinds of the table, each with the glob of its
// extension (low, so that the content decides where a broader type's glob matches too), and the content
// rule that tells it apart.
TEST_F(ProgramDocumentationTest, TheMimeDefinitionsDefineKindsOfTheTableByTheirExtensionAndContent) {
    const std::string definitions = testsupport::readBytes(kSourceRoot + "resources/install/vostrandimeko-mime.xml");
    const std::set<std::string> defined = matches(definitions, R"re(<mime-type type="([^"]+)")re");
    ASSERT_FALSE(defined.empty());
    for (const std::string& type : defined) {
        const auto kind = std::find_if(std::begin(kReadableKinds), std::end(kReadableKinds),
                                       [&](const ReadableKind& row) { return type == row.mimeType; });
        ASSERT_NE(kind, std::end(kReadableKinds)) << type << " is no kind the program reads";
        const std::size_t start = definitions.find("<mime-type type=\"" + type + "\"");
        const std::string body = definitions.substr(start, definitions.find("</mime-type>", start) - start);
        EXPECT_NE(body.find("<glob pattern=\"*." + std::string(kind->extension) + "\""), std::string::npos) << body;
        EXPECT_NE(body.find("<magic"), std::string::npos) << body;
    }
}

}  // namespace
