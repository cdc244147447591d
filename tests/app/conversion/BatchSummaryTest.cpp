/*
 * Checks the wording a batch is told with at its end, without converting anything: each test hands
 * counts, preferences or ready-made lines straight to the functions that build the text, turns the
 * UTF-16 result into UTF-8 and compares it with the sentences written out here. The texts grow in
 * layers, from the summary of what was converted and where it was saved, through the sentence on
 * warnings, to the lists of named files. Two separators recur and are part of what is checked:
 * "\n\n" between the sentences on one family of files, "\r\r" between paragraphs. Lists have two
 * forms, whole for a window and cut after ten names for a terminal.
 */
#include "app/conversion/BatchSummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/conversion/ConversionLauncher.h"
#include "app/conversion/LogFile.h"
#include "app/conversion/TranslatorTables.h"
#include "app/settings/ProgramFolders.h"
#include "engine/translators/CTranslator.h"
#include "foundation/encoding/Utf8Codec.h"
#include "model/warnings/WarningKinds.h"
#include "platform/files/TrailingSeparators.h"

namespace {

// One row of the table below: how many files of each family were converted, how the Word files
// were to be saved, how many went to the converted-files folder instead, and the text expected.
// The counts of files include those that fell back.
struct SummaryCase {
    const char* what;
    std::int32_t words;
    std::int32_t sheets;
    std::int16_t wordSaveMode;
    std::int16_t wordFallbacks;
    const char* expected;
    // Last and with a default, so that rows about Word files alone can leave it out; the row where
    // the spreadsheets fall back gives it after the expected text.
    std::int16_t sheetFallbacks = 0;
};

// The summaries tell folders by their whole paths, which a script can use: the cases below name them by
// their last names, put back whole here.
std::string withPaths(std::string text) {
    // The summary tells the folder without a separator at its end, so the one the program's folder
    // may carry is taken off before the path is put into the expected text.
    const std::string converted = platform::withoutTrailingSeparators(pstringToUtf8(convertedFilesFolder()));
    const std::pair<std::string, std::string> paths[] = {{"'Vostrandimeko converted files'", "'" + converted + "'"},
                                                         {"'Converted'", "'/data/Converted'"},
                                                         {"'outdir'", "'/media/stick/outdir'"}};
    // Names are matched with their quotes, so the plain word "converted" in a sentence is left as
    // it is. The search goes on after the path just put in: with 'outdir' found at 10, the path
    // put there takes 21 characters and the next search starts at 31, so a replaced path is never
    // searched again.
    for (const auto& [name, path] : paths)
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + path.size()))
            text.replace(at, name.size(), path);
    return text;
}

// Every file is told in the folder it is in: its destination, the converted-files folder it went to
// instead, or, for a family split between the two, its destination for some and the notice for the rest.
TEST(BatchSummaryTest, SentencesForOneFileSeveralFilesBothFamiliesAndTheFallbackFolder) {
    CTranslator exporters(exporterTable, TranslatorDirection::exporters);
    // The rows cover the three shapes a family's text can take. With no fallback, the destination
    // alone is told; when all of its files fell back, one sentence tells both the destination and
    // the folder used instead; when some did, the rest are told at their destination and a
    // paragraph of its own counts the others. For 5 files with 2 fallbacks that gives "3 of them
    // were saved" and then "2 converted files could not be saved".
    const SummaryCase cases[] = {
        {"one file", 1, 0, kSaveBesideOriginal, 0,
         "One file was converted successfully.\n\nOne Word Processing file was converted to RTF format.\n\n"
         "It was saved in the same folder as the original file."},
        {"several files", 3, 0, kSaveBesideOriginal, 0,
         "3 files were converted successfully.\n\n3 Word Processing files were converted to RTF format.\n\n"
         "They were saved in the same folders as the original files."},
        {"both families", 1, 2, kSaveBesideOriginal, 0,
         "3 files were converted successfully.\n\nOne Word Processing file was converted to RTF format.\n\n"
         "It was saved in the same folder as the original file.\r\r2 Spreadsheet files were converted to CSV "
         "format.\n\nThey were saved in the same folders as the original files."},
        {"the one file fell back", 1, 0, kSaveBesideOriginal, 1,
         "One file was converted successfully.\n\nOne Word Processing file was converted to RTF format.\n\n"
         "It could not be saved beside the original file and was saved in the folder 'Vostrandimeko converted "
         "files' instead."},
        {"every file fell back", 2, 0, kSaveBesideOriginal, 2,
         "2 files were converted successfully.\n\n2 Word Processing files were converted to RTF format.\n\n"
         "They could not be saved beside the original files and were saved in the folder 'Vostrandimeko "
         "converted files' instead."},
        {"one of two fell back", 2, 0, kSaveBesideOriginal, 1,
         "2 files were converted successfully.\n\n2 Word Processing files were converted to RTF format.\n\n"
         "One of them was saved in the same folder as its original file.\r\rOne converted file could not be "
         "saved in its destination folder and was saved in the folder 'Vostrandimeko converted files' instead."},
        {"two of five fell back", 5, 0, kSaveBesideOriginal, 2,
         "5 files were converted successfully.\n\n5 Word Processing files were converted to RTF format.\n\n"
         "3 of them were saved in the same folders as their original files.\r\r2 converted files could not be "
         "saved in their destination folder and were saved in the folder 'Vostrandimeko converted files' "
         "instead."},
        {"a specific folder", 2, 0, kSaveInSpecificFolder, 0,
         "2 files were converted successfully.\n\n2 Word Processing files were converted to RTF format.\n\n"
         "They were saved in the folder 'Converted'."},
        {"a specific folder that could not be written", 1, 0, kSaveInSpecificFolder, 1,
         "One file was converted successfully.\n\nOne Word Processing file was converted to RTF format.\n\n"
         "It could not be saved in the folder 'Converted' and was saved in the folder 'Vostrandimeko converted "
         "files' instead."},
        {"every file of a specific folder fell back", 3, 0, kSaveInSpecificFolder, 3,
         "3 files were converted successfully.\n\n3 Word Processing files were converted to RTF format.\n\n"
         "They could not be saved in the folder 'Converted' and were saved in the folder 'Vostrandimeko "
         "converted files' instead."},
        {"one of three in a specific folder", 3, 0, kSaveInSpecificFolder, 2,
         "3 files were converted successfully.\n\n3 Word Processing files were converted to RTF format.\n\n"
         "One of them was saved in the folder 'Converted'.\r\r2 converted files could not be saved in their "
         "destination folder and were saved in the folder 'Vostrandimeko converted files' instead."},
        {"chosen while converting", 1, 0, kSaveChooseWhileConverting, 0,
         "One file was converted successfully.\n\nOne Word Processing file was converted to RTF format.\n\n"
         "It was saved in the folder 'outdir'."},
        {"two of three chosen while converting", 3, 0, kSaveChooseWhileConverting, 1,
         "3 files were converted successfully.\n\n3 Word Processing files were converted to RTF format.\n\n"
         "2 of them were saved in the folder 'outdir'.\r\rOne converted file could not be saved in its "
         "destination folder and was saved in the folder 'Vostrandimeko converted files' instead."},
        {"only the spreadsheets fell back", 1, 2, kSaveBesideOriginal, 0,
         "3 files were converted successfully.\n\nOne Word Processing file was converted to RTF format.\n\n"
         "It was saved in the same folder as the original file.\r\r2 Spreadsheet files were converted to CSV "
         "format.\n\nThey could not be saved beside the original files and were saved in the folder "
         "'Vostrandimeko converted files' instead.",
         2},
        {"the converted-files folder", 1, 0, kSaveInConvertedFilesFolder, 0,
         "One file was converted successfully.\n\nOne Word Processing file was converted to RTF format.\n\n."},
    };
    for (const SummaryCase& c : cases) {
        // Fresh preferences for each row, so nothing carries over from the one before. Only the
        // Word family's are set; the spreadsheets keep the cleared ones, which the expected texts
        // show to mean saving beside the original.
        Preferences preferences;
        clearPreferences(preferences);
        preferences.wordProcessing.saveMode = c.wordSaveMode;
        // The specific folder is stored in two parts, told as one path: parent "/data/" and name
        // "Converted" make '/data/Converted'. All rows store it, but it shows only in those that
        // save in a specific folder.
        assignCString(preferences.wordProcessing.storedName, "Converted");
        assignCString(preferences.wordProcessing.storedParent, "/data/");
        // A chosen folder stored whole, as a disk.
        assignCString(preferences.wordProcessing.currentDrive, "/media/stick/outdir/");
        // Parent and drive hold the same whole path, and it must be told once, without its last
        // slash: '/media/stick/outdir', not the two joined.
        assignCString(preferences.wordProcessing.currentParent, "/media/stick/outdir/");
        const FallbackCounts fallbacks{c.wordFallbacks, c.sheetFallbacks};
        // The two empty arguments are the warned files and the original folders. Left empty, they
        // add no warning sentence and leave several originals told as being in "the same folders".
        EXPECT_EQ(utf16ToUtf8String(batchSummary(preferences, c.words, c.sheets, &exporters, {}, {}, fallbacks)),
                  withPaths(c.expected))
            << c.what;
    }

    // Originals that were all in one folder are told to be beside "the same folder", a family at a time.
    Preferences preferences;
    clearPreferences(preferences);
    // The flags go by family, Word files first. With true and false, the 2 Word files are told in
    // "the same folder" and the 2 spreadsheets in "the same folders", though both families are
    // saved in the same way.
    EXPECT_EQ(utf16ToUtf8String(batchSummary(preferences, 2, 2, &exporters, {}, OriginalFolders{true, false})),
              "4 files were converted successfully.\n\n2 Word Processing files were converted to RTF format.\n\n"
              "They were saved in the same folder as the original files.\r\r2 Spreadsheet files were converted to CSV "
              "format.\n\nThey were saved in the same folders as the original files.");
}

// Builds the warnings of a batch in which each of the count files carried all the given kinds:
// every kind gets the full count, not a share of it. Kinds not given stay at zero, and so must not
// be named in the sentence.
WarnedFiles warnedWith(std::int32_t count, std::initializer_list<WarningKind> kinds) {
    WarnedFiles warned{count, {}};
    for (const WarningKind kind : kinds) warned.ofKind[indexOf(kind)] = count;
    return warned;
}

// A batch whose files carried one kind of warning is told that kind alone, not every kind there is.
TEST(BatchSummaryTest, TheWarningSentenceNamesOnlyTheKindsTheBatchMet) {
    CTranslator exporters(exporterTable, TranslatorDirection::exporters);
    Preferences preferences;
    clearPreferences(preferences);
    struct Case {
        WarningKind kind;
        const char* sentence;
    };
    const Case cases[] = {
        {WarningKind::partFormattingLeftOut, "(a damaged or missing part's formatting left out): 1."},
        {WarningKind::partListStylesLeftOut, "(a damaged or missing part's formatting and list labels left out): 1."},
        {WarningKind::partPropertiesLeftOut, "(a damaged or missing part's document properties left out): 1."},
        {WarningKind::embeddedDocumentLeftOut, "(an embedded document left out): 1."},
        {WarningKind::embeddedDocumentPartsLeftOut, "(an embedded document's pictures, notes, headers and links left out): 1."},
        {WarningKind::tablesKeptAsParagraphs, "(tables nested too deep made cell paragraphs): 1."},
        {WarningKind::formulasWithoutResult, "(formulas without stored results): 1."},
        {WarningKind::charactersLeftOut, "(characters the text's code page lacks left out): 1."},
        {WarningKind::partStoredTwice, "(parts stored twice in their package): 1."},
        {WarningKind::sheetWithoutWorksheet, "(sheets whose part holds no worksheet left out): 1."},
        {WarningKind::formulaResultsMayBeStale, "(formulas whose stored results may be stale): 1."},
        {WarningKind::cellsShownInGeneral, "(cells shown in General that their number format could not show): 1."},
        {WarningKind::workbookWithoutCells, "(workbooks without cells written empty): 1."},
        {WarningKind::styleChainsCut, "(style chains too long to follow whole): 1."},
        {WarningKind::styleChainLoops, "(style chains that come back round): 1."},
        {WarningKind::partApplicationPropertiesLeftOut, "(a damaged or missing part's application properties left out): 1."},
        {WarningKind::sheetPartDamaged, "(sheets with a damaged part left out): 1."},
        {WarningKind::cellsShownInWesternDigits, "(cells shown in Western digits where their format asks for native numerals): 1."},
        {WarningKind::sheetOfEmptyCells, "(sheets of empty cells written empty): 1."},
        {WarningKind::chosenSheetWithoutCells, "(chosen sheets without cells written empty): 1."},
        {WarningKind::sheetWrittenUnderAnotherName, "(sheets written under another name): 1."},
        {WarningKind::outputNameShortened, "(outputs written under a shortened name): 1."},
        {WarningKind::listLabelsLeftOut, "(list labels left out for a missing part): 1."},
    };
    // A new kind of warning stops the build here until it has a row, so its wording cannot be left
    // unchecked. Add the row with the phrase that the summary puts between the brackets.
    static_assert(std::size(cases) == kWarningKindCount, "a case for every kind");
    for (const Case& c : cases) {
        const std::string summary = utf16ToUtf8String(batchSummary(preferences, 1, 0, &exporters, warnedWith(1, {c.kind})));
        // The expected ending starts at the paragraph break and runs to the last full stop. It
        // therefore shows three things at once: that the warning comes last, that the brackets
        // hold this kind and no other, and that the count is 1.
        EXPECT_TRUE(summary.ends_with(std::string("\r\rConverted with a warning ") + c.sentence)) << summary;
    }
    // With no warned files given, the sentence is left out altogether rather than told with a
    // count of 0.
    EXPECT_EQ(utf16ToUtf8String(batchSummary(preferences, 1, 0, &exporters)).find("warning"), std::string::npos);
}

// Files of several kinds: the kinds are named in the table's order, each once, and the sentence keeps its
// count however many kinds it names (a string of the table keeps 254 characters, the kinds are told
// beside it).
TEST(BatchSummaryTest, TheSentenceCountingWarnedFilesKeepsItsCount) {
    CTranslator exporters(exporterTable, TranslatorDirection::exporters);
    Preferences preferences;
    clearPreferences(preferences);
    // The kinds are given in the opposite order to the one expected, which shows that the order of
    // the call does not matter. Each kind is counted 2 here, yet the sentence ends in 2 and not 4,
    // since two files carrying both kinds are still two files.
    const std::string two = utf16ToUtf8String(batchSummary(
        preferences, 0, 3, &exporters, warnedWith(2, {WarningKind::charactersLeftOut, WarningKind::formulasWithoutResult})));
    EXPECT_TRUE(two.ends_with("\r\rConverted with a warning (formulas without stored results, characters the text's "
                              "code page lacks left out): 2."))
        << two;
    // The count of files and the counts of kinds differ on purpose: 7 files, with each kind met
    // once. The 7 at the end can then come only from the count of files, not from adding up the
    // kinds.
    WarnedFiles every{7, {}};
    every.ofKind.fill(1);
    const std::string all = utf16ToUtf8String(batchSummary(preferences, 0, 9, &exporters, every));
    const std::size_t sentence = all.find("\r\rConverted with a warning (a damaged or missing part's formatting left out, ");
    ASSERT_NE(sentence, std::string::npos) << all;
    // The search starts at the sentence found above and takes in the run of kinds up to "): 7.". A
    // sentence cut short in its long list would lose its last kinds, its closing bracket or its
    // count, and would not match.
    EXPECT_NE(all.find("formulas without stored results, characters the text's code page lacks left out, parts stored "
                       "twice in their package, sheets whose part holds no worksheet left out, formulas whose stored "
                       "results may be stale, cells shown in General that their number format could not show, "
                       "workbooks without cells written empty, style chains too long to follow whole, style chains "
                       "that come back round, a damaged or missing part's application properties left out, sheets "
                       "with a damaged part left out, cells shown in Western digits where their format asks for "
                       "native numerals, sheets of empty cells written empty, chosen sheets without cells written "
                       "empty, sheets written under another name, outputs written under a shortened name, list "
                       "labels left out for a missing part): 7.",
                       sentence),
              std::string::npos)
        << all;
}

// One file and several differ in more than the number: "its destination folder and was saved"
// becomes "their destination folder and were saved". The count is spelled "One" for a single file
// and written in digits from 2 on.
TEST(BatchSummaryTest, FallbackNoticeAndLogFileName) {
    EXPECT_EQ(utf16ToUtf8String(fallbackNotice(1)),
              withPaths("One converted file could not be saved in its destination folder and was saved in the "
                        "folder 'Vostrandimeko converted files' instead."));
    EXPECT_EQ(utf16ToUtf8String(fallbackNotice(2)),
              withPaths("2 converted files could not be saved in their destination folder and were saved in the "
                        "folder 'Vostrandimeko converted files' instead."));

    // The fields of std::tm count years from 1900 and months from 0, so 109 and 5 stand for June
    // 2009. The name must add these back and pad each part with zeros: 3 June, 9:05:07 gives
    // "20090603-090507".
    std::tm time{};
    time.tm_year = 2009 - 1900;
    time.tm_mon = 5;  // June
    time.tm_mday = 3;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    EXPECT_EQ(utf16ToUtf8String(logFileName(time)), "20090603-090507.log");
}

}  // namespace

namespace {

// Makes numbered failure lines, 'f1.txt' to the count given, each a whole sentence as the lists
// take it. The numbers let a test see where a list was cut: 'f10.txt' is the last one named when
// only ten are.
std::vector<std::u16string> failureLines(int count) {
    std::vector<std::u16string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(u"Could not convert the file 'f" + utf8ToUtf16String(std::to_string(i)) + u".txt'.");
    return lines;
}

// The failed files are named up to ten; past that the rest are counted, and sent to the log when one
// was written.
TEST(BatchSummaryTest, FailedFilesAreNamedUpToTenThenCounted) {
    struct Case {
        int failures;
        bool log;
        const char* start;
        const char* end;
    };
    // The rows stand on both sides of the limit. Ten failures are all named with nothing after
    // them; at 11 the list stops at 'f10.txt' and adds "and 1 more", at 15 "and 5 more". The flag
    // decides only how that last line goes on: to the log when one was written, otherwise to the
    // ways of turning it on.
    const Case cases[] = {
        {0, true, "", ""},
        {1, true, "One file could not be converted:\r\u2022 Could not convert the file 'f1.txt'.",
         "\u2022 Could not convert the file 'f1.txt'."},
        {10, true, "10 files could not be converted:\r\u2022 Could not convert the file 'f1.txt'.",
         "\r\u2022 Could not convert the file 'f10.txt'."},
        {11, true, "11 files could not be converted:", "'f10.txt'.\rand 1 more \u2014 see the log"},
        {15, false, "15 files could not be converted:",
         "'f10.txt'.\rand 5 more \u2014 turn on the log in the preferences, or give --log, to see them all"},
    };
    for (const Case& c : cases) {
        const std::string section = utf16ToUtf8String(failedFilesSection(failureLines(c.failures), c.log));
        EXPECT_EQ(section.find(c.start), 0u) << c.failures << ": " << section;
        // The last place where the ending occurs must be exactly its own length from the end of
        // the section. An ending followed by anything else, such as a "more" line after the tenth
        // name, fails here.
        EXPECT_EQ(section.size() - section.rfind(c.end), std::string(c.end).size()) << c.failures << ": " << section;
    }
}

// Failed files and files converted with a warning are named each under its heading with its count,
// failures first. A window lists every file; the text told whole (a terminal) names ten of each list
// and counts the rest, sending the person to the log or to the log choice.
TEST(BatchSummaryTest, FailedAndWarnedFilesAreNamedUnderTheirHeadings) {
    // The members are given in order: failures, warnings, and whether a log was written. The
    // second value has no warnings, so its text must consist of the failures alone.
    const NamedFiles some{failureLines(2), {u"The file 'w.docx' was converted, but a part was left out."}, true};
    const NamedFiles many{failureLines(12), {}, false};
    const std::string someText =
        "2 files could not be converted:\r\u2022 Could not convert the file 'f1.txt'.\r\u2022 Could not convert the file "
        "'f2.txt'.\r\rOne file was converted with a warning:\r\u2022 The file 'w.docx' was converted, but a part was left "
        "out.";
    // The opening and the list are kept apart, since a window shows them in separate controls;
    // whole() joins them with a blank line. With 2 failures and 1 warning neither list passes ten
    // names, so the joined text holds the same list as the window.
    const BatchSummaryText window = textNamingFiles(u"Opening.", some, BatchResult::someFailed);
    EXPECT_EQ(utf16ToUtf8String(window.opening), "Opening.");
    EXPECT_EQ(utf16ToUtf8String(window.fileList), someText);
    EXPECT_EQ(utf16ToUtf8String(window.whole()), "Opening.\r\r" + someText);

    // The same 12 failures are read in both forms. The window's list goes on to 'f12.txt' and has
    // no "more" line; whole() stops at 'f10.txt' and counts the other 2. Cutting the stored list
    // itself would lose names in the window, so the cut belongs to whole().
    const BatchSummaryText twelve = textNamingFiles(u"", many, BatchResult::noneConverted);
    const std::string list = utf16ToUtf8String(twelve.fileList);
    EXPECT_EQ(list.find("12 files could not be converted:"), 0u) << list;
    EXPECT_NE(list.find("'f12.txt'."), std::string::npos) << "a window names every file: " << list;
    EXPECT_EQ(list.find("more"), std::string::npos) << list;
    const std::string terminal = utf16ToUtf8String(twelve.whole());
    EXPECT_EQ(terminal.find("'f11.txt'"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("'f10.txt'.\rand 2 more \u2014 turn on the log in the preferences"), std::string::npos)
        << terminal;
    // With no names there is no heading either: the list is empty and the opening stands alone.
    EXPECT_TRUE(textNamingFiles(u"All well.", NamedFiles{}, BatchResult::allConverted).fileList.empty());
}

// Outputs named apart from their originals are listed last, each with its original, ten of them told
// whole and the rest counted.
TEST(BatchSummaryTest, OutputsNamedApartFromTheirOriginalsAreListedWithThem) {
    NamedFiles one;
    one.warnings = {u"The file 'w.docx' was converted, but a part was left out."};
    // A renamed line arrives complete, the new name with its original in brackets, and the list
    // adds only the bullet and the heading.
    one.renamed = {u"lists1.rtf (from lists.xml)"};
    EXPECT_EQ(utf16ToUtf8String(textNamingFiles(u"Opening.", one, BatchResult::allConverted).whole()),
              "Opening.\r\rOne file was converted with a warning:\r\u2022 The file 'w.docx' was converted, but a part "
              "was left out.\r\rOne file was converted under another name:\r\u2022 lists1.rtf (from lists.xml)");

    // The opening is empty here, so the text must begin with the heading at position 0, with no
    // blank line before it. Of the 12 outputs ten are named, and the other 2 are sent to the log
    // because logWritten is set.
    NamedFiles many;
    many.logWritten = true;
    for (int i = 1; i <= 12; ++i) many.renamed.push_back(u"r" + utf8ToUtf16String(std::to_string(i)) + u".rtf (from r.xml)");
    const std::string terminal = utf16ToUtf8String(textNamingFiles(u"", many, BatchResult::allConverted).whole());
    EXPECT_EQ(terminal.find("12 files were converted under other names:\r\u2022 r1.rtf (from r.xml)"), 0u) << terminal;
    EXPECT_NE(terminal.find("r10.rtf (from r.xml)\rand 2 more \u2014 see the log"), std::string::npos) << terminal;
}

// The files a stopped batch converted and those it left are named under their headings after the sentence
// that counts them, before the failed files: every one in a window, ten of each list told whole, the rest
// counted and sent to the log or to the log choice as failed files are.
TEST(BatchSummaryTest, AStoppedBatchNamesTheFilesItConvertedAndLeft) {
    // Makes the names "done1.docx", "done2.docx" and so on from a stem. The two lists get
    // different stems, so a name under the wrong heading shows in the comparison.
    const auto names = [](const char* stem, int count) {
        std::vector<std::u16string> list;
        for (int i = 1; i <= count; ++i) list.push_back(utf8ToUtf16String(stem + std::to_string(i) + ".docx"));
        return list;
    };
    struct Case {
        const char* what;
        int converted;
        int left;
        int failed;
        bool log;
        const char* whole;  // the text told whole, after "Opening.\r\r"
    };
    // Each list is cut by itself: with 11 converted and 1 left, the first ends in "and 1 more"
    // while the second is told in full. An empty list loses its heading too, as in the first row,
    // which has no "Converted:".
    const Case cases[] = {
        {"none converted", 0, 2, 0, false, "Left unconverted:\r\u2022 left1.docx\r\u2022 left2.docx"},
        {"some converted, one failed", 2, 1, 1, true,
         "Converted:\r\u2022 done1.docx\r\u2022 done2.docx\r\rLeft unconverted:\r\u2022 left1.docx\r\rOne file could "
         "not be converted:\r\u2022 Could not convert the file 'f1.txt'."},
        {"more left than listed, no log", 1, 12, 0, false,
         "Converted:\r\u2022 done1.docx\r\rLeft unconverted:\r\u2022 left1.docx\r\u2022 left2.docx\r\u2022 "
         "left3.docx\r\u2022 left4.docx\r\u2022 left5.docx\r\u2022 left6.docx\r\u2022 left7.docx\r\u2022 "
         "left8.docx\r\u2022 left9.docx\r\u2022 left10.docx\rand 2 more \u2014 turn on the log in the preferences, or give --log, to "
         "see them all"},
        {"more converted than listed, a log", 11, 1, 0, true,
         "Converted:\r\u2022 done1.docx\r\u2022 done2.docx\r\u2022 done3.docx\r\u2022 done4.docx\r\u2022 "
         "done5.docx\r\u2022 done6.docx\r\u2022 done7.docx\r\u2022 done8.docx\r\u2022 done9.docx\r\u2022 "
         "done10.docx\rand 1 more \u2014 see the log\r\rLeft unconverted:\r\u2022 left1.docx"},
    };
    for (const Case& c : cases) {
        NamedFiles named;
        named.failures = failureLines(c.failed);
        named.logWritten = c.log;
        named.convertedBeforeStop = names("done", c.converted);
        named.leftByStop = names("left", c.left);
        // The result is the same for all rows, so that only the lists and the log flag change from
        // one to the next.
        const BatchSummaryText text = textNamingFiles(u"Opening.", named, BatchResult::someFailed);
        EXPECT_EQ(utf16ToUtf8String(text.whole()), std::string("Opening.\r\r") + c.whole) << c.what;
        const std::string list = utf16ToUtf8String(text.fileList);
        // This reads the window's list from the same object whose whole text was just compared, so
        // it also shows that whole() leaves fileList uncut. In the row with 12 files left,
        // 'left11.docx' and 'left12.docx' are missing from the whole text but must be found here.
        EXPECT_EQ(list.find("more"), std::string::npos) << c.what << ": a window names every file: " << list;
        for (const std::u16string& name : named.leftByStop)
            EXPECT_NE(list.find("\u2022 " + utf16ToUtf8String(name)), std::string::npos) << c.what << ": " << list;
    }
}

// The converted files are counted first and the files left second; both are plain numbers, so
// swapping them would compile. The second half checks that an empty paragraph adds nothing,
// neither to an empty text nor between two others.
TEST(BatchSummaryTest, StoppedSentenceAndParagraphs) {
    EXPECT_EQ(utf16ToUtf8String(stoppedSentence(1, 2)), "The batch was stopped. Files converted: 1. Files left unconverted: 2.");
    std::u16string text;
    appendParagraph(text, u"");
    EXPECT_EQ(text, u"");
    // The blank line goes in front of a paragraph, and only when there is text before it. "First."
    // therefore starts the text without one, the empty paragraph leaves no second gap, and nothing
    // trails after "Second.".
    appendParagraph(text, u"First.");
    appendParagraph(text, u"");
    appendParagraph(text, u"Second.");
    EXPECT_EQ(text, u"First.\r\rSecond.");
}

}  // namespace
