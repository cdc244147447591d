// Collecting the files of dropped items over a real folder tree: hidden items, a folder an importer
// takes whole, the same name in two folders, a link that leads back up the tree, and files an
// importer refuses.
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <array>
#include <cstdio>
#include <map>
#include <string>

#include "engine/task/HeadlessProgress.h"
#include "engine/translators/ForeignTypes.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/RecordFolder.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TerminalColumns.h"
#include "resources/UIStringIds.h"
#include "tests/engine/IdentifyAnswers.h"
#include "tests/engine/ImportTaskTestSupport.h"
#include "platform/files/HeldFolders.h"
#include "tests/support/RefusedListing.h"

namespace enginetest {
namespace {

using testsupport::ImporterAnswer;

class InputCollectionTest : public ImportTaskTest {
protected:
    InputCollectionTest() {
        for (int i = 0; i < importer::kCount; ++i) {
            scripts[i].always(request::kSelIdentifyQuick, kRefuse);
            scripts[i].always(request::kSelIdentifyFull, kRefuse);
            bindings[i] = std::make_unique<testsupport::ImporterScriptBinding>(&importerDescriptors[i], scripts[i]);
        }
    }

    std::vector<std::string> collect(const std::string& name, std::int16_t importerIndex, CTypeArray* resultList) {
        const platform::HeldFolderScope heldFolders;
        CImportTask task(&request);
        CTypeArray files;
        const FileSpec item = specOf(itemIn(folder, name));
        task.collectFiles(nullptr, &files, &item, importerIndex, resultList);
        std::vector<std::string> found;
        for (std::int32_t i = 1; i <= files.getCount(); ++i) {
            const FileSpec& file = *files.fileSpecAt(i);
            // A folder deeper than the record holds is named by its handle; told, by its whole path.
            std::string folderText = utf16ToUtf8String(toldPath(file.folder.view())).substr(folder.path().size());
            found.push_back(folderText + utf8(file.name));
        }
        return found;
    }

    testsupport::ImporterScript scripts[importer::kCount];
    std::unique_ptr<testsupport::ImporterScriptBinding> bindings[importer::kCount];
};

TEST_F(InputCollectionTest, FolderTreeWithHiddenItemsPackageSameNamesAndLinkLoop) {
    namespace fs = std::filesystem;
    fs::create_directories(folder.file("tree/a"));
    fs::create_directories(folder.file("tree/b"));
    fs::create_directories(folder.file("tree/.secret"));
    fs::create_directories(folder.file("tree/Package/word"));
    for (const char* name : {"tree/top.docx", "tree/.hidden.docx", "tree/.secret/inner.docx", "tree/a/report.docx",
                             "tree/b/report.docx", "tree/Package/word/document.xml"}) {
        writeBytes(folder.file(name), "content");
    }
    if (symlink(folder.file("tree").c_str(), folder.file("tree/loop").c_str()) != 0) {
        GTEST_SKIP() << "the file system refuses symbolic links";
    }
    // Folders are offered to the importers in listing order: tree, Package, a, b. Only Package is a
    // document of its own.
    for (const ImporterAnswer& answer : {kRefuse, kAccept, kRefuse, kRefuse}) {
        scripts[importer::kWord2007].add(request::kSelIdentifyQuick, answer);
    }

    EXPECT_EQ(collect("tree", -1, nullptr),
              (std::vector<std::string>{"tree/Package", "tree/a/report.docx", "tree/b/report.docx", "tree/top.docx"}));
}

// A folder of the batch that cannot be listed (one this user may not read, a failing disk) is a failed
// item with its reason, counted and named, whether it was given or met in the walk; the rest goes on.
TEST_F(InputCollectionTest, AFolderThatCannotBeListedFailsWithItsReason) {
    std::filesystem::create_directories(folder.file("docs/locked"));
    std::filesystem::create_directories(folder.file("broken"));
    dropped.addFileSpec(specOf(itemIn(folder, "docs")));
    dropped.addFileSpec(specOf(itemIn(folder, "broken")));
    request.quiet = 1;
    {
        const testsupport::RefusedListing locked(folder.file("docs/locked"), EACCES);
        const testsupport::RefusedListing failing(folder.file("broken"), EIO);
        EXPECT_EQ(run(), 0);
    }
    EXPECT_EQ(request.failedFiles, 2);
    ASSERT_EQ(asker.noted.size(), 2u);
    EXPECT_EQ(asker.noted[0], u"Could not convert the file 'broken' because it is a folder whose contents cannot be "
                              u"listed: the system answers error 20005.");
    EXPECT_EQ(asker.noted[1], u"Could not convert the file 'docs/locked' because it is a folder whose contents cannot be "
                              u"listed: it is not open to this user.");
}

// A walk holds nothing back: a name of 255 bytes (the longest a file system takes) is taken, a hidden
// one passed over as every hidden entry is, and a tree whose folders' paths pass what the file record
// holds is walked to its bottom through its folders' handles.
TEST_F(InputCollectionTest, AWalkTakesEveryNameAndReachesEveryLevel) {
    namespace fs = std::filesystem;
    const std::string longName = std::string(250, 'n') + ".docx";
    const std::string hiddenLongName = "." + std::string(254, 'h');
    std::string deep = "walk";
    for (int level = 0; level < 12; ++level) deep += "/" + std::string(90, static_cast<char>('a' + level));
    fs::create_directories(folder.file(deep));
    for (const std::string& name : {"walk/" + longName, "walk/" + hiddenLongName, std::string("walk/top.docx"), deep + "/x.docx"}) {
        writeBytes(folder.file(name), "content");
    }
    ASSERT_GT(folder.file(deep).size(), 1000u) << "deeper than the record holds";

    EXPECT_EQ(collect("walk", -1, nullptr), (std::vector<std::string>{"walk/" + longName, "walk/top.docx", deep + "/x.docx"}));
    EXPECT_TRUE(asker.noted.empty());
}

// Only a walk passes over hidden entries: an item the person gave is theirs to convert.
TEST_F(InputCollectionTest, HiddenDroppedItemIsTaken) {
    writeBytes(folder.file(".hidden.docx"), "content");
    EXPECT_EQ(collect(".hidden.docx", -1, nullptr), (std::vector<std::string>{".hidden.docx"}));
}

TEST_F(InputCollectionTest, FileTheChosenImporterRefusesIsEnteredInTheResultList) {
    writeBytes(folder.file("old.cwk"), "not a document");
    CTypeArray results;
    EXPECT_TRUE(collect("old.cwk", importer::kAppleWorks5, &results).empty());
    ASSERT_EQ(results.getCount(), 1);
    const FileSpec& entry = *results.fileSpecAt(1);
    EXPECT_EQ(entry.importResult, result::kErrInaccessible);
    EXPECT_EQ(entry.exportResult, 0);
    EXPECT_STREQ(entry.reasonText, "Unrecognzied File");
}

TEST_F(InputCollectionTest, StopWhileCollectingConvertsNothing) {
    dropFiles({"a.docx", "b.docx"});
    request.progressWindows = &windows;
    windows.window.stopRequested = 1;
    EXPECT_EQ(run(1), 0);
    EXPECT_TRUE(engines.imported.empty());
    EXPECT_EQ(wordProcessing.getCount(), 0);
    EXPECT_EQ(request.batchEnd, result::kStopQuietly);
}

TEST(ForeignTypeText, ExplainsKnownExtensions) {
    struct Case {
        const char* name;
        const char* text;  // null: no explanation
    };
    const Case cases[] = {
        {"memo.doc", "it is in the old format of Word (.doc), and Vostrandimeko opens only Word 2007 documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and AppleWorks 5 and 6 documents"},
        {"draft.docx", nullptr},  // a document of a format the program reads: its reason is found in it
        {"disk.dmg", "it is a disk image, and Vostrandimeko opens only Word 2007 documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and AppleWorks 5 and 6 documents"},
        {"setup.exe", "it is an application file, and Vostrandimeko opens only Word 2007 documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and AppleWorks 5 and 6 documents"},
        {"paper.pdf", "it is a PDF document, and Vostrandimeko opens only Word 2007 documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and AppleWorks 5 and 6 documents"},
        {"talk.ppt", "it is a powerpoint file, and Vostrandimeko opens only Word 2007 documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and AppleWorks 5 and 6 documents"},
        {"talk.pptx", "it is a powerpoint file, and Vostrandimeko opens only Word 2007 documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and AppleWorks 5 and 6 documents"},
        {"old.sit", "it is a stuffit archive, and Vostrandimeko opens only Word 2007 documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and AppleWorks 5 and 6 documents"},
        {"SHEET.XLS", "it is an Excel 97–2003 workbook (.xls), and Vostrandimeko opens only Word 2007 documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and AppleWorks 5 and 6 documents"},
        {"sheet.xlsx", "it is not an Excel 2007 workbook, though its name ends in .xlsx, and Vostrandimeko opens only Word 2007 documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and AppleWorks 5 and 6 documents"},
        {"letter.wpd", "it is a word perfect file, and Vostrandimeko opens only Word 2007 documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and AppleWorks 5 and 6 documents"},
        {"backup.2009.zip", "it is a zip archive, and Vostrandimeko opens only Word 2007 documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and AppleWorks 5 and 6 documents"},
        {"notes.txt", nullptr},
        {"README", nullptr},
        {"zip.notes", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* text = foreignTypeText(pascal(c.name));
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.text);
        }
    }
}

TEST(HeadlessProgress, PercentOfTheBar) {
    HeadlessProgress progress;
    const auto percentShown = [&](std::int32_t done, std::int32_t total) {
        progress.setBar(done, total);
        const std::string line = progress.progressLine();
        return line.substr(line.rfind(' ') + 1);
    };
    EXPECT_EQ(percentShown(0, 0), "0%");
    EXPECT_EQ(percentShown(5, 0), "0%");
    EXPECT_EQ(percentShown(50, 200), "25%");
    EXPECT_EQ(percentShown(2000000000, 2000000000), "100%") << "no overflow on large files";
    // Past the end, as a packed file's story measured against the file's size goes: no "1500%".
    EXPECT_EQ(percentShown(27000000, 700000), "100%");
    EXPECT_EQ(percentShown(-5, 100), "0%");
    progress.requestStop();
    EXPECT_EQ(progress.poll(), 1);
    progress.clearStop();
    EXPECT_EQ(progress.poll(), 0);
}

// The counter tells the files of a batch, which may pass 32,767: it went negative there.
TEST(HeadlessProgress, TheFileCounterPassesSixteenBits) {
    HeadlessProgress progress;
    progress.setCaption(uistring::kRemainingCaption);
    progress.setCount(32767);
    progress.incrementCount();
    EXPECT_TRUE(progress.progressLine().starts_with("Files remaining to be converted: 32768 ")) << progress.progressLine();
    progress.setCount(70000);
    progress.decrementCount();
    EXPECT_TRUE(progress.progressLine().starts_with("Files remaining to be converted: 69999 ")) << progress.progressLine();
}

// On a terminal the line is rewritten in place: each writing goes back to the line's start and clears
// it, so a shorter line leaves nothing of a longer one before it.
TEST(HeadlessProgress, TheLineIsClearedBeforeItIsWrittenAgain) {
    std::FILE* output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    {
        HeadlessProgress progress(output);
        const PascalWString longName = makePascal(u"a-rather-long-document-name.docx");
        const PascalWString shortName = makePascal(u"b.docx");
        progress.setFileLine(uistring::kFileNameLine, std::array<UniFormatValue, 1>{UniFormatValue(longName)});
        progress.setFileLine(uistring::kFileNameLine, std::array<UniFormatValue, 1>{UniFormatValue(shortName)});
        progress.endLine();
    }
    std::rewind(output);
    std::string written;
    for (int c = std::fgetc(output); c != EOF; c = std::fgetc(output)) written.push_back(static_cast<char>(c));
    std::fclose(output);
    const std::string clear = "\r\x1b[K";
    const std::size_t first = written.find(clear);
    const std::size_t second = written.find(clear, first + 1);
    EXPECT_EQ(first, 0u) << written;
    ASSERT_NE(second, std::string::npos) << written;
    EXPECT_NE(written.substr(0, second).find("a-rather-long-document-name.docx"), std::string::npos) << written;
    const std::string rewritten = written.substr(second + clear.size());
    EXPECT_TRUE(rewritten.ends_with(" b.docx  0%\n")) << written;
    EXPECT_EQ(rewritten.find("rather"), std::string::npos) << written;
}

// The progress line on a terminal stays within one column less than its width whatever the name, so it
// never wraps (a wrapped line leaves a stale row at every update), and its words are never cut: the name
// gives way first, shortened in its middle so that its start and its end (its extension) still show, then
// the document's kind, then the file counter, whole; and it keeps one length while the percentage grows.
TEST(HeadlessProgress, TheLineFitsTheTerminalWithTheNameShortenedInItsMiddle) {
    const std::u16string workbook = u"reports/2024/Quarterly figures of the northern region, final version.xlsx";
    const std::u16string document = u"reports/2024/Quarterly figures of the northern region.docx";
    const std::u16string russian = u"\u041E\u0442\u0447\u0451\u0442 \u0437\u0430 \u0442\u0440\u0435\u0442\u0438\u0439 "
                                   u"\u043A\u0432\u0430\u0440\u0442\u0430\u043B \u0441\u0435\u0432\u0435\u0440\u043D\u043E\u0433\u043E "
                                   u"\u0440\u0435\u0433\u0438\u043E\u043D\u0430.docx";
    std::u16string chinese = u"\u62A5\u544A/";
    std::u16string emoji = u"\U0001F4CA";
    for (int i = 0; i < 20; ++i) {
        chinese += u"\u5317\u65B9\u5730\u533A";
        emoji += u"\U0001F4C8\U0001F4C9";
    }
    chinese += u".docx";
    emoji += u".docx";
    const std::u16string counter = u"Files remaining to be converted: 12  ";
    const std::u16string label = u"Reading: ";
    const struct {
        const char* what;
        std::uint16_t fileLineId;
        std::u16string name;
        std::int32_t columns;
        bool shortened;
        std::u16string startsWith;  // the words before the name, whole
        const char16_t* kept;       // what stays of the file line besides the name's end
    } cases[] = {
        {"a short name", uistring::kReadingFileLine, u"a.docx", 80, false, counter + label, u" (Excel 2007)"},
        {"an ordinary document's reading line", uistring::kReadingFileLine, document, 80, true, counter + label,
         u" (Excel 2007)"},
        {"an ordinary workbook's sheet line: its kind gives way", uistring::kReadingSheetLine, workbook, 80, true,
         counter + label, u" (sheet 2 of 12)  "},
        {"a name wider than the terminal", uistring::kFileNameLine, std::u16string(300, u'w') + u".docx", 80, true,
         counter + label, u""},
        {"characters of another plane", uistring::kReadingFileLine,
         std::u16string(80, u'x') + u"\U0001F600\U0001F600.docx", 80, true, counter + label, u""},
        {"a Cyrillic name", uistring::kReadingFileLine, russian, 70, true, counter + label, u""},
        {"a Chinese name, two columns a character", uistring::kReadingFileLine, chinese, 70, true, counter + label,
         u""},
        {"a name of emoji, two columns each", uistring::kReadingFileLine, emoji, 70, true, counter + label, u""},
        {"room for the words and the shortest name", uistring::kReadingFileLine, document, 61, true, counter + label,
         u""},
        {"a terminal too narrow for the counter: it gives way whole", uistring::kReadingFileLine, document, 50, true,
         label, u""},
        {"a Cyrillic name on a narrow terminal", uistring::kReadingFileLine, russian, 50, true, label, u""},
        {"a terminal too narrow for the counter and a sheet's words", uistring::kReadingSheetLine, workbook, 40, true,
         label, u""},
        {"a terminal of 30 columns", uistring::kReadingFileLine, document, 30, true, label, u""},
        {"no terminal: the line is whole", uistring::kReadingSheetLine, workbook, 0, false, counter + label,
         u" (sheet 2 of 12) (Excel 2007)"},
    };
    for (const auto& c : cases) {
        HeadlessProgress progress(nullptr, c.columns);
        progress.setCaption(uistring::kRemainingCaption);
        progress.setCount(12);
        progress.setPhase(uistring::kReadingPhase);
        // "%h" and "%h\n(%s)" take the name and the kind; "%h (sheet %d of %d)\r(%s)" the sheet's numbers between.
        const std::array<UniFormatValue, 4> sheetValues{UniFormatValue(c.name.c_str()), UniFormatValue(2),
                                                        UniFormatValue(12), UniFormatValue("Excel 2007")};
        const std::array<UniFormatValue, 2> fileValues{UniFormatValue(c.name.c_str()), UniFormatValue("Excel 2007")};
        if (c.fileLineId == uistring::kReadingSheetLine) {
            progress.setFileLine(c.fileLineId, sheetValues);
        } else {
            progress.setFileLine(c.fileLineId, fileValues);
        }
        const std::u16string atStart = utf8ToUtf16String(progress.progressLine());
        progress.setBar(100, 100);
        const std::u16string atEnd = utf8ToUtf16String(progress.progressLine());
        if (c.columns > 0) {
            EXPECT_EQ(textColumns(atEnd), textColumns(atStart) + 2) << c.what;
            EXPECT_LT(textColumns(atEnd), static_cast<std::size_t>(c.columns)) << c.what;
        }
        EXPECT_TRUE(atStart.ends_with(u"  0%")) << c.what;
        EXPECT_TRUE(atEnd.ends_with(u"  100%")) << c.what;
        EXPECT_EQ(atStart.find(u'\u2026') != std::u16string::npos, c.shortened) << c.what;
        EXPECT_NE(atStart.find(c.kept), std::u16string::npos) << c.what;
        EXPECT_TRUE(atStart.starts_with(c.startsWith)) << c.what << ": " << utf16ToUtf8String(atStart);
        // The name follows the words: its start, and its end with the extension, show.
        EXPECT_EQ(atStart.substr(c.startsWith.size(), 1), c.name.substr(0, 1)) << c.what;
        EXPECT_NE(atStart.find(c.name.substr(c.name.size() - 5)), std::u16string::npos) << c.what << ": the end shows";
    }
}

// Each collected file is shown by the path the user gave for it, or for a file found in a folder the user
// gave, by that folder's path joined with its path below it, so same-named files are told apart; an
// item without a typed path is shown by its own name.
TEST_F(InputCollectionTest, EachFileIsShownByThePathTheUserGave) {
    namespace fs = std::filesystem;
    for (const char* name : {"docs/2023/report.docx", "docs/2024/report.docx", "loose/report.docx",
                             "typed.docx", "plain.docx"}) {
        fs::create_directories(fs::path(folder.file(name)).parent_path());
        writeBytes(folder.file(name), "content");
    }
    const std::map<std::u16string, std::u16string> given = {
        {utf8ToUtf16String(folder.file("docs")), u"./docs/"},
        {utf8ToUtf16String(folder.file("typed.docx")), u"../here/typed.docx"}};
    request.givenNames = &given;
    CImportTask task(&request);
    CTypeArray files;
    for (const char* name : {"docs", "loose", "typed.docx", "plain.docx"}) {
        const FileSpec item = specOf(itemIn(folder, name));
        task.collectFiles(nullptr, &files, &item, -1, nullptr);
    }
    const struct {
        const char* path;
        std::u16string shown;
    } cases[] = {
        {"docs/2023/report.docx", u"./docs/2023/report.docx"},  // the typed separator is not doubled
        {"docs/2024/report.docx", u"./docs/2024/report.docx"},
        {"loose/report.docx", u"loose/report.docx"},  // dropped, not typed: the folder's own name
        {"typed.docx", u"../here/typed.docx"},
        {"plain.docx", u"plain.docx"},
    };
    ASSERT_EQ(files.getCount(), 5);
    for (const auto& c : cases) {
        FileSpec file{};
        makeFileSpecFromPath(file, utf8ToUtf16String(folder.file(c.path)).c_str());
        EXPECT_EQ(task.shownNameOf(file), c.shown) << c.path;
    }
}

}  // namespace
}  // namespace enginetest
