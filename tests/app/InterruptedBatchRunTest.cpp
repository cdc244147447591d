// The command line told to end while it writes a converted file: by Ctrl-C (SIGINT), by SIGTERM (as
// `timeout`, a service manager or a shutdown sends it) or by SIGHUP (its terminal went away). The file
// is left neither half-written beside the document nor in the cache folder, standard error says that it
// was not written and why, the batch's end names the files converted and left, and the status is 1.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"

namespace {

constexpr const char* kTemporaryFilePrefix = "Vostrandimeko temporary file";

class InterruptedBatchRunTest : public apptest::ProgramRunTest {
protected:
    // A document of that many paragraphs, long enough that writing its RTF lasts a while.
    bool writeLongDocument(int paragraphs) {
        std::string body;
        for (int i = 0; i < paragraphs; ++i) {
            body += apptest::authored::paragraph("Paragraph " + std::to_string(i) +
                                                 " of a long document, with words enough to make a line of RTF.");
        }
        return apptest::authored::writeDocx(temporary.file("long.docx"), body, "");
    }

    // Starts the program on the document, with the signals it watches handled by default whatever this
    // test was started with; its standard output and error go to files. Answers its process id, or 0.
    pid_t start(const std::string& document) {
        std::vector<std::string> environment = {"HOME=" + home(), "XDG_CONFIG_HOME=" + configFolder(),
                                                "XDG_CACHE_HOME=" + home() + "cache", "PATH=/usr/bin:/bin"};
        if (!blockedStep.empty()) environment.push_back("VOSTRANDIMEKO_BLOCK_STEP=" + blockedStep);
        std::vector<char*> environmentWords;
        for (const std::string& word : environment) environmentWords.push_back(const_cast<char*>(word.c_str()));
        environmentWords.push_back(nullptr);
        // A held-up step needs the test build of the program; the shipped one has no such seam.
        std::string program = blockedStep.empty() ? VDK_PROGRAM : VDK_TEST_PROGRAM;
        std::vector<std::string> argumentWords = {program};
        for (const std::string& earlier : earlierDocuments) argumentWords.push_back(temporary.file(earlier));
        argumentWords.push_back(temporary.file(document));
        for (const std::string& later : laterDocuments) argumentWords.push_back(temporary.file(later));
        std::vector<char*> arguments;
        for (std::string& word : argumentWords) arguments.push_back(word.data());
        arguments.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, temporary.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, temporary.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, arguments.data(), environmentWords.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        return spawned == 0 ? child : 0;
    }

    // The program's temporary files in the folder.
    static std::vector<std::string> temporaryFilesIn(const std::string& folder) {
        std::vector<std::string> found;
        if (!std::filesystem::exists(folder)) return found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // The storage's in the cache folder, and any hidden one of the program's beside the document.
            if (name.rfind(kTemporaryFilePrefix, 0) == 0 || name.rfind(".Vostrandimeko", 0) == 0)
                found.push_back(name);
        }
        return found;
    }

    // How a run went: whether the signal was sent while the converted file was written, the status as
    // waitpid tells it, and standard error.
    struct SignalledRun {
        bool signalled = false;
        int status = 0;
        std::string errors;
    };

    // Whether the conversion has come to the long document's converted file, which has no name on disk
    // until it is whole: the log's line that names it says it is being written (standard error, no
    // terminal here, shows no progress).
    bool logNamesLongOutput() const {
        return logText().find("<- Writing '" + temporary.file("long.rtf") + "'") != std::string::npos;
    }

    // One run on the document, the signal sent once its converted file is being written. The logs of
    // earlier runs go first, so that only this run's can name the file.
    SignalledRun runSignalledWhileWriting(int signal) {
        SignalledRun run;
        std::filesystem::remove_all(home() + "Documents/Vostrandimeko logs");
        const pid_t program = start("long.docx");
        if (program == 0) return run;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (waitpid(program, &run.status, WNOHANG) == 0) {
            const bool late = std::chrono::steady_clock::now() > deadline;
            run.signalled = !late && logNamesLongOutput();
            if (run.signalled || late) {
                kill(program, run.signalled ? signal : SIGKILL);
                waitpid(program, &run.status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        run.errors = testsupport::readBytes(temporary.file("err"));
        return run;
    }

    // Converts a long document and sends the signal while the converted file is written, as the log tells
    // it (the preferences must keep one). A machine fast enough to finish the file before the signal
    // arrives, or before this test, waiting for its turn on a busy machine, has read the log, gets a
    // document twice as long, until one is still being written when the signal comes.
    SignalledRun convertSignalledWhileWriting(int signal) {
        SignalledRun run;
        for (int paragraphs = 10000; paragraphs <= 160000; paragraphs *= 2) {
            std::filesystem::remove(temporary.file("long.rtf"));
            if (!writeLongDocument(paragraphs)) break;
            run = runSignalledWhileWriting(signal);
            const bool finishedFirst = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0 &&
                                       std::filesystem::exists(temporary.file("long.rtf"));
            if (!finishedFirst) break;
        }
        return run;
    }

    // Whether the process catches the signal: its handler is in place.
    static bool catches(pid_t process, int signal) {
        std::ifstream status("/proc/" + std::to_string(process) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigCgt:", 0) != 0) continue;
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            return (caught >> (signal - 1)) & 1ULL;
        }
        return false;
    }

    std::string cacheFolder() const { return home() + "cache/Vostrandimeko temporary files/"; }

    // Documents named before the long one on the command line and converted before it (their names sort
    // before its), and those named after it, converted after it.
    std::vector<std::string> earlierDocuments;
    std::vector<std::string> laterDocuments;

    // Names two short documents after the long one, one of them in a folder.
    void addLaterDocuments() {
        std::filesystem::create_directories(temporary.file("later"));
        laterDocuments = {"later/short.docx", "zz.docx"};
        for (const std::string& later : laterDocuments)
            ASSERT_TRUE(apptest::authored::writeDocx(temporary.file(later), apptest::authored::paragraph("Short"), ""));
    }

    // The stop entry of the logs: from the last line saying what stopped a batch to the end.
    std::string lastStopEntry() const {
        const std::string log = logText();
        const std::size_t at = log.rfind("# The batch was stopped");
        return at == std::string::npos ? std::string() : log.substr(at);
    }
    // The step the program is told to block in without a poll, or empty.
    std::string blockedStep;
};

TEST_F(InterruptedBatchRunTest, ASignalWhileTheFileIsWrittenLeavesNothingAndSaysSo) {
    logInDefaultFolder();
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    for (const auto& item : cases) {
        const SignalledRun run = convertSignalledWhileWriting(item.signal);
        const std::string& errors = run.errors;
        ASSERT_TRUE(run.signalled) << item.name << ": the converted file was never begun: " << errors;
        ASSERT_TRUE(WIFEXITED(run.status)) << item.name << ": ended by signal " << WTERMSIG(run.status);
        EXPECT_EQ(WEXITSTATUS(run.status), 1) << item.name << ": " << errors;
        // The output is named as its input was given, by its whole path here.
        EXPECT_NE(errors.find("The file '" + temporary.file("long.rtf") + "' was not written: the batch was ended by " +
                              item.name + "."),
                  std::string::npos)
            << item.name << ": " << errors;
        EXPECT_FALSE(std::filesystem::exists(temporary.file("long.rtf"))) << item.name;
        EXPECT_EQ(temporaryFilesIn(temporary.path()), std::vector<std::string>{}) << item.name << ": beside the document";
        EXPECT_EQ(temporaryFilesIn(cacheFolder()), std::vector<std::string>{}) << item.name << ": in the cache folder";
    }
}

// The log of a batch a signal ended says so and by what, and names the file in hand and each file the
// batch did not reach, as the user named them; no line tells them as failed conversions.
TEST_F(InterruptedBatchRunTest, TheLogOfASignalledBatchNamesTheSignalAndEveryFileLeft) {
    logInDefaultFolder();
    addLaterDocuments();
    const SignalledRun run = convertSignalledWhileWriting(SIGTERM);
    ASSERT_TRUE(run.signalled) << "the converted file was never begun: " << run.errors;
    const std::string log = logText();
    EXPECT_NE(log.find("# The batch was stopped by SIGTERM.\r\n"), std::string::npos) << log;
    for (const char* left : {"long.docx", "later/short.docx", "zz.docx"}) {
        const std::string line = "# The file '" + temporary.file(left) + "' was not converted: the batch was stopped.";
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(log.find("-9999"), std::string::npos) << log;
    EXPECT_EQ(log.find("could not be converted"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(temporary.file("zz.rtf")));
}

// A batch a signal ended tells its end as one Stop ended does, on the stream the command line gives it:
// the summary on standard output when the preferences ask for one, else the message on standard error,
// before the line that says what the signal ended. Either counts and names, by the paths they were given
// by, the file converted before the signal and the files left: the one being written and the one never
// begun.
TEST_F(InterruptedBatchRunTest, TheEndOfASignalledBatchNamesTheFilesConvertedAndLeft) {
    earlierDocuments = {"a-short.docx"};
    laterDocuments = {"zz.docx"};
    for (const std::string& shortOne : {earlierDocuments[0], laterDocuments[0]})
        ASSERT_TRUE(apptest::authored::writeDocx(temporary.file(shortOne), apptest::authored::paragraph("Short"), ""));
    const std::string stop = "The batch was stopped. Files converted: 1. Files left unconverted: 2.\n\n"
                             "Converted:\n\u2022 " + temporary.file("a-short.docx") + "\n\n"
                             "Left unconverted:\n\u2022 " + temporary.file("long.docx") + "\n\u2022 " +
                             temporary.file("zz.docx") + "\n";
    const std::string ended =
        "The file '" + temporary.file("long.rtf") + "' was not written: the batch was ended by SIGTERM.\n";
    for (const bool summary : {false, true}) {
        const char* road = summary ? "summary" : "no summary";
        convertDocumentsTo("RTF", kLogInDefaultFolder, summary ? kNotifyShowSummary : 0);
        const SignalledRun run = convertSignalledWhileWriting(SIGTERM);
        ASSERT_TRUE(run.signalled) << road << ": the converted file was never begun: " << run.errors;
        ASSERT_TRUE(WIFEXITED(run.status)) << road << ": ended by signal " << WTERMSIG(run.status);
        EXPECT_EQ(WEXITSTATUS(run.status), 1) << road << ": " << run.errors;
        const std::string output = testsupport::readBytes(temporary.file("out"));
        if (summary) {
            EXPECT_EQ(output.find("One file was converted successfully."), 0u) << output;
            EXPECT_EQ(output.size() - output.rfind(stop), stop.size()) << "the summary ends with the stop: " << output;
            EXPECT_EQ(run.errors.find("Files converted"), std::string::npos) << "told once: " << run.errors;
            EXPECT_EQ(run.errors.size() - run.errors.rfind(ended), ended.size()) << run.errors;
        } else {
            EXPECT_EQ(output, "") << "the message is standard error's";
            EXPECT_EQ(run.errors.size() - run.errors.rfind(stop + ended), (stop + ended).size()) << run.errors;
        }
        EXPECT_TRUE(std::filesystem::exists(temporary.file("a-short.rtf"))) << road;
        EXPECT_FALSE(std::filesystem::exists(temporary.file("zz.rtf"))) << road;
        // The next road converts under the same name, not beside this one's output.
        std::filesystem::remove(temporary.file("a-short.rtf"));
    }
}

// A step that blocks without a poll, as a library call that never returns would, is ended all the same:
// the last resort removes what the conversion had begun, says on standard error what the batch says, adds
// to the log the entry the batch's own stop adds (what stopped it and every file left) and ends the
// program with the status of a stopped batch. The step would block for ten minutes; the test waits two
// before it calls the program stuck.
TEST_F(InterruptedBatchRunTest, AStepThatNeverPollsIsEndedByTheLastResort) {
    logInDefaultFolder();
    addLaterDocuments();
    // The entry of the same batch stopped at a poll, for the last resort's to be compared with.
    const SignalledRun heard = convertSignalledWhileWriting(SIGTERM);
    ASSERT_TRUE(heard.signalled) << "the converted file was never begun: " << heard.errors;
    const std::string heardEntry = lastStopEntry();
    ASSERT_NE(heardEntry.find("long.docx' was not converted"), std::string::npos) << logText();
    // Each batch has a log of its own: the next one's is then the only one.
    std::filesystem::remove_all(home() + "Documents/Vostrandimeko logs");
    ASSERT_TRUE(writeLongDocument(20));
    blockedStep = "writing";
    const pid_t program = start("long.docx");
    ASSERT_NE(program, 0);
    int status = 0;
    const auto begun = std::chrono::steady_clock::now();
    while (!logNamesLongOutput() && waitpid(program, &status, WNOHANG) == 0 &&
           std::chrono::steady_clock::now() - begun < std::chrono::minutes(2)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(logNamesLongOutput()) << logText();
    // Twenty paragraphs are written in a moment: the program is in the blocked step well before this.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(program, SIGTERM);
    const auto signalled = std::chrono::steady_clock::now();
    bool ended = false;
    while (!(ended = waitpid(program, &status, WNOHANG) == program) &&
           std::chrono::steady_clock::now() - signalled < std::chrono::minutes(2)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
    }
    ASSERT_TRUE(ended) << "the program was still in the blocked step two minutes after SIGTERM";
    const std::string errors = testsupport::readBytes(temporary.file("err"));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << errors;
    EXPECT_NE(errors.find("long.rtf' was not written: the batch was ended by SIGTERM.\n"), std::string::npos)
        << errors;
    EXPECT_FALSE(std::filesystem::exists(temporary.file("long.rtf")));
    EXPECT_EQ(temporaryFilesIn(temporary.path()), std::vector<std::string>{}) << "beside the document";
    EXPECT_EQ(temporaryFilesIn(cacheFolder()), std::vector<std::string>{}) << "in the cache folder";
    const std::string entry = lastStopEntry();
    EXPECT_EQ(entry, heardEntry) << logText();
    EXPECT_EQ(entry.rfind("# The batch was stopped by SIGTERM.\r\n", 0), 0u) << entry;
    EXPECT_FALSE(std::filesystem::exists(temporary.file("zz.rtf")));
}

// SIGTERM as the program starts (a service manager that changes its mind at once) ends the batch as at any
// other moment, with its line and status 1, rather than the program by the signal's default action.
TEST_F(InterruptedBatchRunTest, ASignalAsTheProgramStartsEndsTheBatchWithItsLine) {
    ASSERT_TRUE(writeLongDocument(2000));
    const pid_t program = start("long.docx");
    ASSERT_NE(program, 0);
    int status = 0;
    while (!catches(program, SIGTERM) && waitpid(program, &status, WNOHANG) == 0) std::this_thread::yield();
    kill(program, SIGTERM);
    waitpid(program, &status, 0);
    const std::string errors = testsupport::readBytes(temporary.file("err"));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << errors;
    EXPECT_NE(errors.find("ended by SIGTERM."), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(temporary.file("long.rtf")));
    EXPECT_EQ(temporaryFilesIn(temporary.path()), std::vector<std::string>{}) << "beside the document";
}

}  // namespace
