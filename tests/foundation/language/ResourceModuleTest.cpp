/*
 * Covers the string table compiled into the program and useLanguageModule(), which puts a language
 * file's table in its place. A file is taken only if it parses and the conversions in its texts
 * match those of the program's texts with the same ids; otherwise the module in force stays.
 * loadText() and formatUniResource() read whichever module is in force, a state shared by the
 * process, so the fixture resets it around each test. The last test passes cut and damaged tables
 * straight to ResourceModule::fromSource().
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "foundation/CRandom.h"
#include "foundation/language/ResourceModule.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/PascalWString.h"
#include "foundation/text/TextFormat.h"
#include "resources/ProgramStrings.h"
#include "resources/UIStringIds.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The entries a string table's source declares: each is a line that starts with its numeric id. Counted
// here on their own, so that the compiled-in table is checked against its source and not a figure that
// every new text has to update.
std::int32_t idLinesIn(std::string_view source) {
    std::int32_t count = 0;
    bool lineStart = true;
    for (const char c : source) {
        // A number counts once, at its first digit, because lineStart is false from the second on.
        // Only the first column is looked at, so an indented entry, which the format allows, would
        // not be counted.
        if (lineStart && c >= '0' && c <= '9') ++count;
        lineStart = c == '\n';
    }
    return count;
}

// Every test starts and ends with the program's own module in force.
class ResourceModuleTest : public ::testing::Test {
protected:
    void SetUp() override { setResourceModule(nullptr); }
    void TearDown() override { setResourceModule(nullptr); }

    // Written in binary mode so that malformed bytes and line ends reach the reader as given.
    // Writing the same name again replaces the file, which the loop over bad contents relies on.
    std::string writeFile(const std::string& name, const std::string& contents) {
        const std::string path = folder.file(name);
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    testsupport::TemporaryFolder folder;
};

// The table has to keep "end\n" as its last four bytes, because a test below cuts off exactly
// those. It leaves out the string of kReadingPhase on purpose, which shows that missing texts are
// not filled in from the program's table.
const char* const kFrench =
    "# French texts for a few strings\n"
    "vostrandimeko-strings 1\n"
    "10203 \"Chargement :\"\n"
    "10228 \"Lecture de la cellule %d sur %d...\"\n"
    "10002 \"%04d%02d%02d_%02d%02d%02d.log\"\n"  // the same conversions around other text
    "10209 \"%h (feuille %d sur %d)\\r(%s)\"\n"
    "end\n";

TEST_F(ResourceModuleTest, TheProgramTableIsCompiledIn) {
    const ResourceModule& program = programResourceModule();
    // The texts the program quotes and its own, from id 30000 on: every entry of the source compiled in.
    EXPECT_EQ(program.stringCount(), idLinesIn(programStringTableSource()));
    EXPECT_EQ(&resourceModule(), &program);
    EXPECT_EQ(program.text(uistring::kFirstPreferencesTabTitle + 2), u"Logs && Notification");
    EXPECT_EQ(program.text(uistring::kUnrecognizedFile), u"Unrecognzied File");
    EXPECT_EQ(program.text(uistring::kGraphicStartMarker), u"\r\r--- graphic start ---\r");
    EXPECT_EQ(program.text(uistring::kFootnoteReference), u" (footnote: %d) ");
    EXPECT_EQ(program.text(uistring::kFirstBuiltInNumberFormat + 14), u"m\\/d\\/yyyy");
    EXPECT_EQ(program.text(uistring::kFirstBuiltInNumberFormat + 41), u"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)");
    // holds() is what tells an entry with an empty text from an id the table lacks, since both
    // read as empty.
    EXPECT_TRUE(program.holds(uistring::kFirstBuiltInNumberFormat));  // an empty text of its own
    EXPECT_EQ(program.text(uistring::kFirstBuiltInNumberFormat), u"");
    EXPECT_FALSE(program.holds(10054));
    // The placeholders that would reach documents have real texts.
    for (std::uint16_t id : {uistring::kCommentReference, uistring::kGraphicReference, uistring::kFieldReference,
                             uistring::kTableStartMarker, uistring::kTableEndMarker}) {
        EXPECT_EQ(program.utf8Text(id).find("String"), std::string_view::npos) << id;
        EXPECT_FALSE(program.utf8Text(id).empty()) << id;
    }
}

TEST_F(ResourceModuleTest, ALanguageFileReplacesTheEnglishTexts) {
    std::string why;
    ASSERT_TRUE(useLanguageModule(writeFile("lang40c.txt", kFrench), &why)) << why;
    EXPECT_EQ(std::u16string(formatUniResource(nullptr, uistring::kReadingCellStatus, 5, 12)),
              u"Lecture de la cellule 5 sur 12...");
    EXPECT_STREQ(loadText(nullptr, uistring::kLoadingPhase), "Chargement :");
    EXPECT_STREQ(loadText(nullptr, uistring::kReadingPhase), "");  // the language module replaces the whole table

    // The values follow the order of the conversions: %h takes the Pascal string, the two %d take
    // 2 and 3, and %s takes the last text. This is why a translation may change the words around
    // the conversions but not their order.
    const PascalWString book = makePascal(u"Budget.xlsx");
    EXPECT_EQ(std::u16string(formatUniResource(nullptr, uistring::kReadingSheetLine, book, 2, 3, "XLML")),
              u"Budget.xlsx (feuille 2 sur 3)\r(XLML)");

    setResourceModule(nullptr);
    EXPECT_EQ(std::u16string(formatUniResource(nullptr, uistring::kReadingCellStatus, 5, 12)),
              u"Reading cell 5 of 12...");

    // The program's own table passes as a language file.
    ASSERT_TRUE(useLanguageModule(writeFile("english.txt", std::string(programStringTableSource())), &why)) << why;
    EXPECT_EQ(resourceModule().stringCount(), programResourceModule().stringCount());
}

TEST_F(ResourceModuleTest, ABadOrMissingFileKeepsTheModuleInForce) {
    // A French module is put in force first, so that a refusal which fell back to the program's
    // own table would be noticed.
    ASSERT_TRUE(useLanguageModule(writeFile("good.txt", kFrench), nullptr));
    const ResourceModule* inForce = &resourceModule();
    struct Case {
        const char* what;
        std::string contents;
    };
    // The texts are measured against the program's own. 10203 is "Loading:" and passes no value,
    // so "%s" would read one that is not there; 10228 has two %d, and "%*d" would take a third
    // value for its width. 10002 needs "%04d", so "%4d" is refused although it reads the same
    // value. The cut by 4 bytes removes just the end line.
    const Case cases[] = {
        {"cut off before its end line", std::string(kFrench).substr(0, std::string(kFrench).size() - 4)},
        {"cut off inside a text", std::string(kFrench).substr(0, 60)},
        {"not a table", "PK\x03\x04 this is a zip file"},
        {"empty", ""},
        {"a conversion more", "vostrandimeko-strings 1\n10203 \"Chargement %s\"\nend\n"},
        {"conversions swapped", "vostrandimeko-strings 1\n10209 \"%d %h (%d)\\r(%s)\"\nend\n"},
        {"a width read from the values", "vostrandimeko-strings 1\n10228 \"[%*d] %d\"\nend\n"},
        {"a position for a percent sign", "vostrandimeko-strings 1\n20009 \"%1$s\"\nend\n"},
        {"a position for a value", "vostrandimeko-strings 1\n10228 \"[%1$d] %d\"\nend\n"},
        {"a huge width", "vostrandimeko-strings 1\n10228 \"[%999999999d] %d\"\nend\n"},
        {"a huge precision", "vostrandimeko-strings 1\n10228 \"[%.99999999999999999999d] %d\"\nend\n"},
        {"another width", "vostrandimeko-strings 1\n10002 \"%4d%02d%02d-%02d%02d%02d.log\"\nend\n"},
        {"another flag", "vostrandimeko-strings 1\n10228 \"[%-d] %d\"\nend\n"},
        {"malformed UTF-8", "vostrandimeko-strings 1\n10203 \"\xC3(\"\nend\n"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(useLanguageModule(writeFile("bad.txt", c.contents), &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_EQ(&resourceModule(), inForce) << c.what;
        EXPECT_STREQ(loadText(nullptr, uistring::kLoadingPhase), "Chargement :") << c.what;
    }
    std::string why;
    // 5000 lies above the limit of 4096 named in the message. The two %d are otherwise those of
    // the program's text.
    EXPECT_FALSE(useLanguageModule(writeFile("wide.txt", "vostrandimeko-strings 1\n10228 \"[%5000d] %d\"\nend\n"), &why));
    EXPECT_NE(why.find("width or precision above 4096"), std::string::npos) << why;
    EXPECT_FALSE(useLanguageModule(folder.file("missing.txt"), &why));
    // 2 is the system's error code for a file that does not exist.
    EXPECT_NE(why.find("error 2"), std::string::npos) << why;
    EXPECT_FALSE(useLanguageModule(folder.path(), &why));  // a folder
    // One byte more than the limit.
    EXPECT_FALSE(useLanguageModule(writeFile("huge.txt", std::string(kLanguageFileMaximumBytes + 1, '#')), &why));
    EXPECT_EQ(&resourceModule(), inForce);
}

TEST_F(ResourceModuleTest, TruncatedOrGarbageFilesNeverCrash) {
    // Cuts of the program's own table are refused (the end line is missing), and damaged copies are read
    // without harm.
    const std::string_view table = programStringTableSource();
    ASSERT_TRUE(table.ends_with("\nend\n"));
    // The longest cut still drops the final "d" and its line break, so no cut ends in a complete
    // end line. A cut of the last line break alone is left out.
    for (std::size_t cut = 0; cut + 1 < table.size(); cut += 7) {
        const auto module = ResourceModule::fromSource(table.substr(0, cut), nullptr);
        EXPECT_EQ(module, nullptr) << "cut at " << cut;
    }
    // Damaged copies of a valid table: random bytes overwritten, inserted and removed.
    CRandom random(1802, 9373);
    for (int round = 0; round < 300; ++round) {
        std::string damaged(table);
        for (int edit = random.integerInRange(1, 8); edit > 0; --edit) {
            // The upper bound is taken anew for each edit, because insertions and removals change
            // the length; at most 8 edits cannot empty a table of this size.
            const auto at = static_cast<std::size_t>(random.integerInRange(0, static_cast<std::int32_t>(damaged.size()) - 1));
            const char byte = static_cast<char>(random.integerInRange(0, 255));
            switch (random.integerInRange(0, 2)) {
                case 0: damaged[at] = byte; break;
                case 1: damaged.insert(at, 1, byte); break;
                default: damaged.erase(at, 1); break;
            }
        }
        std::string why;
        const auto module = ResourceModule::fromSource(damaged, &why);
        // Either outcome is right, since an edit inside a text or a comment can leave a valid
        // table. A refusal without a reason is not.
        EXPECT_TRUE(module || !why.empty());
        if (module) {
            char text[kLoadStringSize];
            char16_t units[kLoadStringSize];
            // The counter is wider than an id, because a 16-bit one would wrap around and never
            // pass 0xFFFF.
            for (std::uint32_t id = 0; id <= 0xFFFF; id += 7) {
                module->loadStringA(static_cast<std::uint16_t>(id), text, sizeof text);
                // The size here counts char16_t units, where the 8-bit call above takes bytes;
                // sizeof units would claim twice the room there is.
                module->loadStringW(static_cast<std::uint16_t>(id), units, kLoadStringSize);
            }
        }
    }
}

}  // namespace
