#pragma once
// The report of a command-line run (--report FILE): one JSON object a line for each file, in the order
// the run tells its files, written as each file's fate is known, so that a script reads every file's
// input, output, status ("converted", "skipped", "failed", "left" or "passed over", for a file of
// another kind a folder's walk met), kind (on every line but a converted or skipped file's), reason
// (the reason alone, without the file's name), warnings and seconds without parsing messages.
//
// Names keep every byte they have on disk: text is written as UTF-8, and a byte of a name that is not
// UTF-8 (which the program holds as U+DC80 to U+DCFF, platform/files/FileName.h) as the escape "\udcNN",
// as Python's surrogateescape reads it back (`os.fsencode(json.loads(line)["input"])` gives the bytes).
#include <cstdio>
#include <string>
#include <vector>

#include "engine/task/SetAsideEntry.h"
#include "foundation/FailureKind.h"

struct FileFate {
    std::u16string input;    // as the run names it ("-" for standard input)
    std::u16string output;   // where its output went ("-" for standard output); empty when none
    const char* status = "converted";
    // What kind of failure kept it from converting, told by its word (FailureKindWords.h) on every line
    // that is neither converted nor skipped.
    FailureKind kind = FailureKind::unspecified;
    std::u16string reason;   // why it failed or was skipped, without its name; empty otherwise
    std::vector<std::u16string> warnings;
    double seconds = 0;
};

// The text as a JSON string, quotes included: control characters and the two the syntax reserves
// escaped, lone surrogates as "\uXXXX".
std::string jsonString(std::u16string_view text);
// The fate of an entry a walk set aside: "passed over" with why, or "failed" with why it could not be
// taken.
FileFate setAsideFate(const SetAsideEntry& entry);
// One report line, ending in a line feed.
std::string reportLine(const FileFate& fate);

class RunReport {
public:
    // Opens the report: "-" is standard output; a file is made anew, a FIFO waited for until its reader
    // comes. False with the errno when it cannot be made (EINTR: a request to end the run came first).
    bool open(const std::string& path, int& error);
    ~RunReport();
    RunReport() = default;
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // Writes the line at once (nothing when no report is open).
    void add(const FileFate& fate);
    // Whether every line went whole.
    bool whole() const { return writeError == 0; }
    int error() const { return writeError; }

private:
    std::FILE* stream = nullptr;
    bool ownsStream = false;
    int writeError = 0;
};
