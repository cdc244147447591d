#include "app/TerminalWindows.h"

#include <new>
#include <string>

#include "app/windows/StandardErrorText.h"
#include "engine/task/HeadlessProgress.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/language/UIStrings.h"
#include "platform/process/Terminal.h"

namespace {

// Writes a line unless it is the one written last: an output's line that names it elsewhere than asked
// is the same as its file line, and is told once.
class LineWriter {
public:
    explicit LineWriter(std::FILE* errors) : errors(errors) {}

    void write(const std::string& line) {
        if (line == lastLine) return;
        lastLine = line;
        std::fprintf(errors, "%s\n", line.c_str());
        std::fflush(errors);
    }

private:
    std::FILE* errors;
    std::string lastLine;
};

// The progress of a worker whose run passes its lines on: one line for each file and sheet, when its name
// first shows.
class LineProgress : public HeadlessProgress {
public:
    explicit LineProgress(std::FILE* errors) : lines(errors) {}

    void setFileLine(std::uint16_t stringId, std::span<const UniFormatValue> values) override {
        HeadlessProgress::setFileLine(stringId, values);
        const std::string line = terminalText(formatUniResourceCoreToString(stringId, values).c_str());
        lines.write(line.substr(0, line.find('\n')));
    }
    void tellOutputElsewhere(const std::u16string& line) override { lines.write(terminalText(line.c_str())); }

private:
    LineWriter lines;
};

// No progress at all, where no one watches it (a pipe, a file, cron's mail) or the run is quiet: only an
// output saved elsewhere than asked, which a script needs to find.
class OutputsElsewhereOnly : public HeadlessProgress {
public:
    explicit OutputsElsewhereOnly(std::FILE* errors) : lines(errors) {}

    void tellOutputElsewhere(const std::u16string& line) override { lines.write(terminalText(line.c_str())); }

private:
    LineWriter lines;
};

}  // namespace

TerminalWindows::TerminalWindows(std::FILE* output, std::FILE* errors, ProgressLines progress)
    : output(output), errors(errors), progress(progress) {}

std::int16_t TerminalWindows::showMessage(const char16_t* text, const char16_t* detail, std::uint32_t) {
    // A message during a batch starts below the progress line instead of running on from it.
    if (updatingLine != nullptr) updatingLine->endLine();
    writeMessageLines(errors, text, detail);
    return 0;
}

void TerminalWindows::showNotification(const char16_t* text, std::int16_t) {
    std::fprintf(output, "%s\n", terminalText(text).c_str());
    std::fflush(output);
}

ProgressWindow* TerminalWindows::openProgressWindow() {
    switch (progress) {
    case ProgressLines::updating:
        updatingLine = new (std::nothrow) HeadlessProgress(errors, platform::terminalColumns(errors));
        return updatingLine;
    case ProgressLines::perFile:
        return new (std::nothrow) LineProgress(errors);
    case ProgressLines::none:
        break;
    }
    return new (std::nothrow) OutputsElsewhereOnly(errors);
}

void TerminalWindows::closeProgressWindow(ProgressWindow* window) {
    // The updating line is ended, so what follows starts on a line of its own.
    if (window != nullptr && window == updatingLine) {
        updatingLine->endLine();
        updatingLine = nullptr;
    }
    delete window;
}
