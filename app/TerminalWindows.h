#pragma once
// The windows' forms where there is no display: messages and failure reports go to standard error,
// notices and the batch summary to standard output, and the progress window becomes one updating line
// on standard error when that is a terminal. Standard error that is no terminal (a pipe, a file, cron's
// mail) gets no progress: only what needs reading, so that a run that converts every file cleanly writes
// nothing there. Nothing waits for an answer: a message or question closes at once without a button,
// which every caller takes as No or Cancel.
#include <cstdio>
#include <string>

#include "app/MessageWindows.h"
#include "engine/task/HeadlessProgress.h"
#include "engine/task/ProgressWindow.h"

// How a batch's progress shows on standard error. Each form tells the outputs saved elsewhere than asked
// (ProgressWindow::tellOutputElsewhere) on a line of their own.
enum class ProgressLines {
    updating,  // one line rewritten in place: standard error is a terminal
    // a line for each file and sheet as its name first shows: a worker of a run of several jobs whose
    // standard error is a terminal, which passes the worker's lines on in the files' order
    perFile,
    none,  // standard error is no terminal, or the run is quiet
};

class TerminalWindows : public MessageWindows, public ProgressWindows {
public:
    TerminalWindows(std::FILE* output, std::FILE* errors, ProgressLines progress);

    // The text, and the detail line only where VOSTRANDIMEKO_DEBUG asks for it (StandardErrorText.h).
    std::int16_t showMessage(const char16_t* text, const char16_t* detail, std::uint32_t flags) override;
    void showNotification(const char16_t* text, std::int16_t showFilesButton) override;

    ProgressWindow* openProgressWindow() override;
    void closeProgressWindow(ProgressWindow* window) override;

private:
    std::FILE* output;
    std::FILE* errors;
    ProgressLines progress;
    HeadlessProgress* updatingLine = nullptr;  // the progress window that rewrites its line on the terminal
};
