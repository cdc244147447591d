#pragma once
// The one log of a run of several jobs, as a batch of one job writes it: its first line when the run
// starts, the line of the files of other kinds the walks passed over, then each file's lines in the
// files' order (each worker writes its file's into a log of its own, whose text it sends the run, and
// the lines are taken without that log's first line), and after a stop, what stopped the run and a line for every file it left.
// Whether there is a log, and where, is the preferences' choice with the run's over them, as for any
// batch, and a log that cannot be made is told with its reason, as a batch of one job tells it (the
// workers write into folders of the run's own, which tell nothing of the user's).
#include <string>
#include <vector>

class BatchLogFile;
class ConversionLauncher;

class JobLog {
public:
    JobLog() = default;
    ~JobLog();
    JobLog(const JobLog&) = delete;
    JobLog& operator=(const JobLog&) = delete;

    // Claims the run's log through the run's launcher when one is kept (told when it cannot be made),
    // and writes its first line.
    void open(ConversionLauncher& launcher);
    // The lines of a file, from a log its worker wrote for it. A file of a stopped run keeps its own
    // lines; what stopped it and what it left is told once, at the end.
    void addFileLines(const std::string& workerLog, bool stopping);
    // The run's last lines: the stop (signal: its name, null without a stop) and the files it left.
    void finish(int passedOver, const char* signal, const std::vector<std::u16string>& leftNames);
    bool kept() const { return log != nullptr; }
    // Whether the run keeps a log: the workers then write their files' lines.
    bool wanted() const { return keepsLog; }

private:
    void writeBytes(const std::string& bytes);

    BatchLogFile* log = nullptr;
    bool keepsLog = false;
    std::string fileLines;  // the files' lines, which follow the passed-over line written at the end
};
