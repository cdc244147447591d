#include "app/conversion/ConversionLauncher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/MessageWindows.h"
#include "app/conversion/LogFile.h"
#include "engine/task/UserQuestions.h"
#include "app/conversion/TranslatorTables.h"
#include "engine/ProgramPreferences.h"
#include "engine/translators/CTranslator.h"
#include "foundation/encoding/Utf8Codec.h"
#include "platform/files/FileName.h"
#include "platform/files/Folders.h"
#include "platform/files/TrailingSeparators.h"
#include "platform/process/Clock.h"
#include "tests/app/conversion/LauncherTestFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/RefusedChanges.h"
#include "tests/support/ScriptedEngines.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::writeBytes;

// An asker whose notes reach the person as they come, as the terminal's lines do.
class LineByLineAsker : public UserQuestions {
public:
    std::int16_t showConfirmation(std::uint16_t, const char16_t*, std::int16_t, std::int16_t*) override { return 0; }
    std::int16_t showMessage(const CFail*, std::uint16_t, std::uint32_t, const char16_t*) override { return 0; }
    void noteFailedFile(const CFail*, const char16_t* text) override { lines.push_back(utf16ToUtf8String(text)); }
    bool showsEachNote() const override { return true; }
    std::vector<std::string> lines;
};

class ConversionLauncherTest : public testsupport::LauncherTestFixture {};

TEST_F(ConversionLauncherTest, ExitStatusAndSummaryFollowTheBatch) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::int16_t failure;  // for the files named "bad…"
        std::uint16_t notifyFlags;
        int status;
        std::vector<std::string> notices;
    };
    const std::string oneConverted =
        "One file was converted successfully.\n\nOne Word Processing file was converted to RTF format.\n\n"
        "It was saved in the same folder as the original file.";
    const std::string oneFailed = "One file could not be converted:\r\u2022 Could not convert the file 'bad.docx'.";
    const Case cases[] = {
        {"every file converted", {"a.docx", "b.docx"}, 0, 0, 0, {}},
        {"summary asked for", {"a.docx"}, 0, kNotifyShowSummary, 0, {oneConverted}},
        {"one file of two failed: the summary names it", {"a.docx", "bad.docx"}, 22, kNotifyShowSummary, 1,
         {oneConverted + "\r\r" + oneFailed}},
        {"one file of two failed, no summary: a message names it", {"a.docx", "bad.docx"}, 22, 0, 1,
         {"message: " + oneFailed}},
        {"every file of two failed: the summary names them", {"bad.docx", "bad2.docx"}, 22, kNotifyShowSummary, 1,
         {"2 files could not be converted:\r\u2022 Could not convert the file 'bad.docx'.\r\u2022 Could not "
          "convert the file 'bad2.docx'."}},
        {"the only file failed: told by the task itself", {"bad.docx"}, 32003, kNotifyShowSummary, 1, {}},
        {"a file's own stop is no Stop", {"bad.docx"}, -9999, kNotifyShowSummary, 1, {}},
    };
    for (const Case& c : cases) {
        engines.scripts.clear();
        for (const std::string& name : c.files) {
            if (name.starts_with("bad")) engines.script(name).importFailure = c.failure;
        }
        notices.notices.clear();
        gPreferences.notifyFlags = c.notifyFlags;
        ConversionLauncher launcher(services);
        convert(launcher, c.files);
        EXPECT_EQ(launcher.exitStatus(), c.status) << c.what;
        EXPECT_EQ(notices.notices, c.notices) << c.what;
        EXPECT_EQ(engines.live, 0) << c.what;
    }
}

// Stop is told with the files converted and left, counted and named: in the summary, or, without one, in a
// message, beside the failed files when there are any; without a summary or a log nothing else would say
// it. Both say the same of the stop: the message is the summary's stop paragraph and lists. Told whole,
// each list names ten files and counts the rest.
TEST_F(ConversionLauncherTest, AStoppedBatchNamesWhatItConvertedAndLeft) {
    const std::string oneConverted =
        "One file was converted successfully.\n\nOne Word Processing file was converted to RTF format.\n\nIt was "
        "saved in the same folder as the original file.";
    std::vector<std::string> manyLeft = {"a.docx"};
    std::string manyLeftLines;
    for (int i = 1; i <= 12; ++i) {
        const std::string name = (i < 10 ? "n0" : "n") + std::to_string(i) + ".docx";
        manyLeft.push_back(name);
        if (i <= 10) manyLeftLines += "\r\u2022 " + name;
    }
    struct Case {
        const char* what;
        std::vector<std::string> files;  // "bad.docx" fails
        const char* stopAt;
        std::string summary;  // what the summary says before the stop: empty when nothing converted
        std::string stop;     // the stop's paragraph and the files named after it
    };
    const Case cases[] = {
        {"none converted", {"a.docx", "b.docx"}, "a.docx", "",
         "The batch was stopped. Files converted: 0. Files left unconverted: 2.\r\rLeft unconverted:\r\u2022 "
         "a.docx\r\u2022 b.docx"},
        {"some converted, one failed", {"a.docx", "bad.docx", "c.docx", "d.docx"}, "c.docx", oneConverted,
         "The batch was stopped. Files converted: 1. Files left unconverted: 2.\r\rConverted:\r\u2022 a.docx\r\rLeft "
         "unconverted:\r\u2022 c.docx\r\u2022 d.docx\r\rOne file could not be converted:\r\u2022 Could not convert "
         "the file 'bad.docx'."},
        {"some converted, none failed", {"a.docx", "b.docx", "c.docx", "d.docx"}, "c.docx",
         "2 files were converted successfully.\n\n2 Word Processing files were converted to RTF format.\n\nThey were "
         "saved in the same folder as the original files.",
         "The batch was stopped. Files converted: 2. Files left unconverted: 2.\r\rConverted:\r\u2022 a.docx\r\u2022 "
         "b.docx\r\rLeft unconverted:\r\u2022 c.docx\r\u2022 d.docx"},
        {"more files left than listed", manyLeft, "n01.docx", oneConverted,
         "The batch was stopped. Files converted: 1. Files left unconverted: 12.\r\rConverted:\r\u2022 a.docx\r\rLeft "
         "unconverted:" + manyLeftLines + "\rand 2 more \u2014 turn on the log in the preferences, or give --log, to see them all"},
    };
    for (const Case& c : cases) {
        for (const std::uint16_t flags : {kNotifyShowSummary, std::uint16_t{0}}) {
            const bool summary = flags == kNotifyShowSummary;
            engines.scripts.clear();
            engines.script("bad.docx").importFailure = 22;
            notices.notices.clear();
            progress.window.stopRequested = 0;
            progress.window.stopAtFileLine = c.stopAt;
            gPreferences.notifyFlags = flags;
            ConversionLauncher launcher(services);
            convert(launcher, c.files);
            const std::string told = !summary           ? "message: " + c.stop
                                     : c.summary.empty() ? c.stop
                                                         : c.summary + "\r\r" + c.stop;
            EXPECT_EQ(notices.notices, std::vector<std::string>{told})
                << c.what << (summary ? ", summary" : ", no summary");
            EXPECT_EQ(launcher.exitStatus(), 1) << c.what;
        }
    }
}

// Where each failed file was told as it failed (the terminal's lines), the summary still names the
// failed files, also when none converted; without a summary nothing repeats the lines.
TEST_F(ConversionLauncherTest, FailuresToldAsTheyCameAreNamedInTheSummaryAndNotRepeated) {
    const std::string oneConverted =
        "One file was converted successfully.\n\nOne Word Processing file was converted to RTF format.\n\n"
        "It was saved in the same folder as the original file.";
    const std::string badLine = "\r\u2022 Could not convert the file 'bad.docx'.";
    const std::string bad2Line = "\r\u2022 Could not convert the file 'bad2.docx'.";
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::uint16_t notifyFlags;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"one of two failed", {"a.docx", "bad.docx"}, kNotifyShowSummary,
         {oneConverted + "\r\rOne file could not be converted:" + badLine}},
        {"every file failed", {"bad.docx", "bad2.docx"}, kNotifyShowSummary,
         {"2 files could not be converted:" + badLine + bad2Line}},
        {"no summary", {"a.docx", "bad.docx"}, 0, {}},
        {"no summary, every file failed", {"bad.docx", "bad2.docx"}, 0, {}},
    };
    LineByLineAsker terminal;
    services.asker = &terminal;
    for (const Case& c : cases) {
        engines.scripts.clear();
        for (const std::string& name : c.files) {
            if (name.starts_with("bad")) engines.script(name).importFailure = 22;
        }
        terminal.lines.clear();
        notices.notices.clear();
        gPreferences.notifyFlags = c.notifyFlags;
        ConversionLauncher launcher(services);
        convert(launcher, c.files);
        const auto failing = std::count_if(c.files.begin(), c.files.end(),
                                           [](const std::string& name) { return name.starts_with("bad"); });
        EXPECT_EQ(terminal.lines.size(), static_cast<std::size_t>(failing)) << c.what << ": each told as it failed";
        EXPECT_EQ(notices.notices, c.notices) << c.what;
        EXPECT_EQ(launcher.exitStatus(), 1) << c.what;
    }
}

TEST_F(ConversionLauncherTest, ConvertedFileThatCannotBeOpenedStillCounts) {
    testsupport::RecordingOpener opener;
    opener.openFailure = 8;
    services.opener = &opener;
    gPreferences.wordProcessing.openMode = kOpenWithDefaultApplication;
    ConversionLauncher launcher(services);
    convert(launcher, {"a.docx"});
    EXPECT_EQ(opener.opened, std::vector<std::string>{"default a.docx.rtf"});
    EXPECT_EQ(launcher.totals().convertedFiles, 1);
    EXPECT_EQ(launcher.exitStatus(), 0);
}

// A progress window whose first poll asks for another batch, as a drop would while a batch runs.
class DroppingProgress : public testsupport::RecordingProgress {
public:
    std::int16_t poll() override {
        if (!dropped && drop) {
            dropped = true;
            drop();
        }
        return 0;
    }
    std::function<void()> drop;
    bool dropped = false;
};
class DroppingWindows : public ProgressWindows {
public:
    ProgressWindow* openProgressWindow() override { return &window; }
    void closeProgressWindow(ProgressWindow*) override {}
    DroppingProgress window;
};

TEST_F(ConversionLauncherTest, RequestDuringABatchIsQueuedAndRunsAfterItUnlessTheProgramIsEnding) {
    // While the first batch reads its file, a second request arrives (as a drop would, through the
    // progress window's poll). Told to end meanwhile, the program never begins the second batch: its
    // files stay with whoever handed them over, to be told as left.
    struct Case {
        bool endingMeanwhile;
        std::vector<std::string> imported;
        bool secondBegun;
    };
    for (const Case& expected : {Case{false, {"first.docx", "second.docx"}, true}, Case{true, {"first.docx"}, false}}) {
        SCOPED_TRACE(expected.endingMeanwhile ? "ending" : "going on");
        engines.imported.clear();
        DroppingWindows windows;
        services.progressWindows = &windows;
        bool ending = false;
        services.programEnding = [&ending] { return ending; };
        ConversionLauncher queued(services);
        std::vector<std::string> importsWhenDropped;
        bool secondBegun = false;
        windows.window.drop = [&] {
            importsWhenDropped = engines.imported;
            ASSERT_TRUE(writeBytes(temporary.file("second.docx"), "content"));
            CTypeArray items;
            CTypeArray wordResults;
            CTypeArray sheetResults;
            FileSpec item;
            makeFileSpecFromPath(item, platform::fileNameFromBytes(temporary.file("second.docx")).c_str());
            items.addFileSpec(item);
            queued.convertJob(&items, &wordResults, &sheetResults, nullptr, nullptr, [&] { secondBegun = true; });
            EXPECT_EQ(engines.imported, importsWhenDropped) << "the second batch ran inside the first";
            ending = expected.endingMeanwhile;
        };
        convert(queued, {"first.docx"});
        EXPECT_EQ(engines.imported, expected.imported);
        EXPECT_EQ(secondBegun, expected.secondBegun);
        EXPECT_EQ(queued.totals().convertedFiles, static_cast<std::int32_t>(expected.imported.size()));
    }
}

// Each batch hands the engine the destination it was asked with, whatever became of the batch before it:
// a file whose conversion raised a failure leaves nothing of its destination to the next batch, and a
// batch asked for while another runs keeps its own until its turn.
TEST_F(ConversionLauncherTest, EachBatchHandsTheEngineItsOwnDestination) {
    OutputDestination intoFolder;
    intoFolder.place = OutputDestination::Place::intoFolder;
    intoFolder.path = temporary.file("chosen/");
    OutputDestination namedFile;
    namedFile.place = OutputDestination::Place::namedFile;
    namedFile.path = temporary.file("named.rtf");
    engines.script("failing.docx").exportFailure = 22;
    DroppingWindows windows;
    services.progressWindows = &windows;
    ConversionLauncher launcher(services);

    convert(launcher, {"failing.docx"}, intoFolder);
    convert(launcher, {"next.docx"});
    windows.window.drop = [&] { convert(launcher, {"queued.docx"}, intoFolder); };
    convert(launcher, {"first.docx"}, namedFile);

    EXPECT_EQ(engines.exported, (std::vector<std::string>{"failing.docx", "next.docx", "first.docx", "queued.docx"}));
    std::vector<std::pair<OutputDestination::Place, std::string>> given;
    for (const OutputDestination& destination : engines.destinations) given.emplace_back(destination.place, destination.path);
    using Place = OutputDestination::Place;
    EXPECT_EQ(given, (std::vector<std::pair<Place, std::string>>{{Place::intoFolder, intoFolder.path},
                                                                  {Place::besideInput, ""},
                                                                  {Place::namedFile, namedFile.path},
                                                                  {Place::intoFolder, intoFolder.path}}));
    EXPECT_EQ(launcher.totals().failedFiles, 1);
}

// The summary names the folder the engine wrote the outputs in: the scripted engine writes beside the
// input whatever the destination, and the summary says so, by the folder for an output the run placed.
TEST_F(ConversionLauncherTest, TheSummaryNamesWhereTheEngineWroteTheOutputs) {
    gPreferences.notifyFlags = kNotifyShowSummary;
    OutputDestination intoFolder;
    intoFolder.place = OutputDestination::Place::intoFolder;
    intoFolder.path = temporary.file("chosen/");
    ConversionLauncher launcher(services);

    convert(launcher, {"sent.docx"}, intoFolder);
    convert(launcher, {"beside.docx"});

    const std::string opening = "One file was converted successfully.\n\nOne Word Processing file was converted to RTF format.\n\n";
    EXPECT_EQ(notices.notices,
              (std::vector<std::string>{opening + "It was saved in the folder '" + platform::withoutTrailingSeparators(temporary.path()) + "'.",
                                        opening + "It was saved in the same folder as the original file."}));
}

std::tm lastSecondsOf2024() {
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 31;
    time.tm_hour = 23;
    time.tm_min = 59;
    time.tm_sec = 58;
    return time;
}

TEST_F(ConversionLauncherTest, LogFileIsNamedAfterTheLocalTimeInTheLogsFolder) {
    platform::setLocalTimeForTesting(&lastSecondsOf2024);
    gPreferences.logMode = kLogInDefaultFolder;
    ConversionLauncher launcher(services);
    convert(launcher, {"a.docx"});
    const std::string log = temporary.path() + "Documents/Vostrandimeko logs/20241231-235958.log";
    EXPECT_NE(testsupport::readBytes(log).find("conversion Started"), std::string::npos);
}

// A person who removes the logs folder while the program runs still gets the next batch's log: the
// folder is made again, and nothing says that no log could be written.
TEST_F(ConversionLauncherTest, ALogsFolderRemovedBetweenBatchesIsMadeAgain) {
    gPreferences.logMode = kLogInDefaultFolder;
    const std::string logs = temporary.path() + "Documents/Vostrandimeko logs/";
    ConversionLauncher launcher(services);
    convert(launcher, {"first.docx"});
    ASSERT_TRUE(std::filesystem::is_directory(logs));
    std::filesystem::remove_all(logs);
    notices.notices.clear();
    convert(launcher, {"second.docx"});
    EXPECT_TRUE(notices.notices.empty()) << notices.notices.front();
    std::string written;
    if (std::filesystem::is_directory(logs)) {
        for (const auto& entry : std::filesystem::directory_iterator(logs)) written += testsupport::readBytes(entry.path());
    }
    EXPECT_NE(written.find("conversion Started"), std::string::npos) << "no log of the second batch";
}

// Batches that start in the same second (a loop converting one file a start) each keep a log of their
// own, numbered as outputs are; a file that stands at a log's name, whoever made it, is never replaced.
TEST_F(ConversionLauncherTest, ALogNeverReplacesAnotherStartedInTheSameSecond) {
    platform::setLocalTimeForTesting(&lastSecondsOf2024);
    gPreferences.logMode = kLogInDefaultFolder;
    const std::string logs = temporary.path() + "Documents/Vostrandimeko logs/";
    std::filesystem::create_directories(logs);
    ASSERT_TRUE(writeBytes(logs + "20241231-2359581.log", "someone's notes"));
    ConversionLauncher launcher(services);
    for (const char* name : {"first.docx", "second.docx", "third.docx"}) convert(launcher, {name});
    EXPECT_EQ(testsupport::readBytes(logs + "20241231-2359581.log"), "someone's notes");
    for (const char* name : {"20241231-235958.log", "20241231-2359582.log", "20241231-2359583.log"}) {
        const std::string text = testsupport::readBytes(logs + name);
        const std::size_t started = text.find("conversion Started");
        EXPECT_NE(started, std::string::npos) << name;
        EXPECT_EQ(text.find("conversion Started", started + 1), std::string::npos) << name << " holds two batches";
    }
}

// Runs side by side claim names at the same moment: each name goes to one of them only.
TEST_F(ConversionLauncherTest, LogsClaimedAtOnceTakeDistinctNames) {
    const std::string folder = temporary.path() + "claims/";
    std::filesystem::create_directories(folder);
    constexpr int kClaims = 8;
    std::vector<ClaimedLog> claims(kClaims);
    std::vector<std::thread> threads;
    for (ClaimedLog& claim : claims) {
        threads.emplace_back([&claim, &folder] {
            claim = claimLogFile(makePascal(platform::fileNameFromBytes(folder)), lastSecondsOf2024());
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<std::string> names;
    for (ClaimedLog& claim : claims) {
        ASSERT_NE(claim.log, nullptr) << claim.failure;
        names.insert(utf16ToUtf8String(claim.log->getName().view()));
        delete claim.log;
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kClaims));
}

// Logging on, the batch converts without a log where none can be made, and the message says why.
TEST_F(ConversionLauncherTest, ALogThatCannotBeMadeIsToldWithItsReason) {
    const std::string documents = temporary.path() + "Documents/";
    const std::string logs = documents + "Vostrandimeko logs";
    const struct {
        const char* what;
        std::function<void()> prepare;
        int refusedErrno;  // 0: nothing refused
        std::string told;
    } cases[] = {
        {"a file in the folder's place", [&] { ASSERT_TRUE(writeBytes(logs, "mine")); }, 0,
         "the folder '" + logs + "/' for the logs cannot be made: a file stands in its place."},
        {"a read-only disk under the documents", [] {}, EROFS,
         "the folder '" + logs + "/' for the logs cannot be made: the disk is read-only."},
        {"a full disk under the logs folder", [&] { std::filesystem::create_directories(logs); }, ENOSPC,
         "it cannot be made in the folder '" + logs + "/': the disk is full."},
    };
    for (const auto& item : cases) {
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        item.prepare();
        notices.notices.clear();
        gPreferences.logMode = kLogInDefaultFolder;
        {
            const testsupport::RefusedChanges refusal(item.refusedErrno == ENOSPC ? logs : documents,
                                                      item.refusedErrno, true);
            ConversionLauncher launcher(services);
            convert(launcher, {"a.docx"});
            EXPECT_EQ(launcher.totals().convertedFiles, 1) << item.what;
        }
        const std::string told = notices.notices.empty() ? std::string() : notices.notices.front();
        EXPECT_NE(told.find(item.told), std::string::npos) << item.what << ": " << told;
        if (item.refusedErrno == 0) {
            EXPECT_EQ(testsupport::readBytes(logs), "mine") << item.what;
        }
    }
}

// A log that lost a line to a full disk is no account of the batch: it is removed, and the person is told
// which log, in which folder, and why. The files convert all the same.
TEST_F(ConversionLauncherTest, ALogThatCannotBeWrittenWholeIsToldAndRemoved) {
    const std::string logs = temporary.path() + "Documents/Vostrandimeko logs/";
    std::filesystem::create_directories(logs);
    gPreferences.logMode = kLogInDefaultFolder;
    {
        const testsupport::RefusedChanges full(logs, ENOSPC, false);
        ConversionLauncher launcher(services);
        convert(launcher, {"a.docx"});
        EXPECT_EQ(launcher.totals().convertedFiles, 1);
    }
    EXPECT_TRUE(std::filesystem::is_empty(logs)) << "the broken log is gone";
    std::string told;
    for (const std::string& notice : notices.notices) {
        if (notice.find("log") != std::string::npos) told = notice;
    }
    EXPECT_NE(told.find("in the folder '" + logs + "' could not be written whole, and it was removed: the disk is full."),
              std::string::npos)
        << told;
}

}  // namespace
