#pragma once
// Runs the program itself as a process, in a temporary folder, with its own home and XDG folders and
// no display, and collects its status, standard output and standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/Preferences.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace apptest {

// Waits until the predicate holds, for at most a minute (which only a fault reaches, however loaded the
// machine); answers whether it came true.
template <typename Predicate>
bool eventually(Predicate holds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

struct RunResult {
    int status;
    std::string output;
    std::string errors;
};

class ProgramRunTest : public ::testing::Test {
protected:
    RunResult run(const std::vector<std::string>& arguments) {
        return runWith(arguments, " >'" + temporary.file("out") + "' 2>'" + temporary.file("err") + "' </dev/null");
    }
    // The same with the shell's redirections given (">&- 2>&-" starts it with its streams closed); the
    // output and errors answered are those the redirections left in the files "out" and "err".
    RunResult runWith(const std::vector<std::string>& arguments, const std::string& redirections) {
        std::filesystem::remove(temporary.file("out"));
        std::filesystem::remove(temporary.file("err"));
        std::string command = "cd '" + temporary.path() + "' && env -i HOME='" + home() + "' XDG_CONFIG_HOME='" +
                              configFolder() + "' XDG_CACHE_HOME='" + home() + "cache' PATH=/usr/bin:/bin " + environment + " '" +
                              program + "'";
        for (const std::string& argument : arguments) command += " '" + argument + "'";
        command += redirections;
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testsupport::readBytes(temporary.file("out")),
                testsupport::readBytes(temporary.file("err"))};
    }
    std::string home() const { return temporary.path() + "home/"; }
    std::string configFolder() const { return home() + "config/"; }

    // Saves preferences, the defaults but for word-processing documents converting to the exporter, the
    // log mode and the notice flags.
    void convertDocumentsTo(const char* exporterName, std::int16_t logMode = 0, std::uint16_t notifyFlags = 0) {
        Preferences preferences{};
        clearPreferences(preferences);
        std::snprintf(preferences.wordProcessing.convertTo, sizeof preferences.wordProcessing.convertTo, "%s",
                      exporterName);
        preferences.logMode = logMode;
        preferences.notifyFlags = notifyFlags;
        savePreferences(preferences);
    }

    // Saves the defaults but for logs in the default folder and the notice flags given.
    void logInDefaultFolder(std::uint16_t notifyFlags = 0) {
        Preferences preferences{};
        clearPreferences(preferences);
        preferences.logMode = kLogInDefaultFolder;
        preferences.notifyFlags = notifyFlags;
        savePreferences(preferences);
    }

    // The text of every log in the default logs folder.
    std::string logText() const {
        std::string text;
        const std::string folder = home() + "Documents/Vostrandimeko logs";
        if (!std::filesystem::exists(folder)) return text;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            text += testsupport::readBytes(entry.path().string());
        return text;
    }

    void savePreferences(const Preferences& preferences) {
        std::uint8_t bytes[kPreferencesBytes];
        encodePreferences(preferences, bytes);
        std::filesystem::create_directories(configFolder());
        ASSERT_TRUE(testsupport::writeBytes(configFolder() + "Vostrandimeko (3).ini",
                                            std::string(reinterpret_cast<const char*>(bytes), sizeof bytes)));
    }

    // Converts the documents (file names in the temporary folder) to RTF in one run of the program and
    // copies each "<stem>.rtf" into the folder; answers their paths, or none with the problem told.
    std::vector<std::string> convertToRtfInto(const std::vector<std::string>& documents,
                                              const std::vector<std::string>& stems, const testsupport::TemporaryFolder& folder,
                                              std::string& problem) {
        convertDocumentsTo("RTF");
        const RunResult conversion = run(documents);
        if (conversion.status != 0) {
            problem = "the program failed: " + conversion.errors;
            return {};
        }
        std::vector<std::string> rtfFiles;
        for (const std::string& stem : stems) {
            const std::string rtf = folder.file(stem + ".rtf");
            std::filesystem::copy_file(temporary.file(stem + ".rtf"), rtf);
            rtfFiles.push_back(rtf);
        }
        return rtfFiles;
    }

    testsupport::TemporaryFolder temporary;
    // The program that runs: the built one, unless a test runs a copy of it.
    std::string program = VDK_PROGRAM;
    // Further variables for the runs, as words NAME='value'.
    std::string environment;
};

}  // namespace apptest
