#pragma once
// A batch that a request from outside ended (Ctrl-C, SIGTERM or SIGHUP while they are watched:
// platform/process/Interrupt.h), and the file it left. It stands between the batch and the progress
// windows it opens: every poll answers Stop once such a request is noted, so the batch ends at its next
// step and removes the file in hand with its temporary files; and it follows the file in hand as the
// engines name it (the document while it is read, the converted file once it is written), so the
// command line can say which file was not written and why the batch ended.
//
// While a progress window is open the batch runs, and a watchdog (platform/process/StopWatchdog.h) ends
// the program should a request go unheard by every poll, as inside a library call that never returns:
// the lines it would tell are prepared each time the file in hand changes. Where the program's windows
// keep a watchdog of their own for the whole run, the batch's joins it rather than watch beside it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/task/ProgressWindow.h"
#include "platform/process/StopWatchdog.h"
#include "resources/UIStringIds.h"

class BatchInterruption : public ProgressWindows {
public:
    // The request that ends a batch (platform/process/Interrupt.h): whether it came, and the name of
    // the signal that made it.
    using RequestCheck = bool (*)();
    using RequestName = const char* (*)();

    // windows: where the progress windows really show (the terminal's line, or windows on a desktop).
    // By default the command line's request (Ctrl-C, SIGTERM, SIGHUP) ends the batch; the main window
    // gives the request to end the program.
    explicit BatchInterruption(ProgressWindows& windows, RequestCheck requested = nullptr, RequestName name = nullptr);
    ~BatchInterruption();
    BatchInterruption(const BatchInterruption&) = delete;
    BatchInterruption& operator=(const BatchInterruption&) = delete;

    ProgressWindow* openProgressWindow() override;
    void closeProgressWindow(ProgressWindow* window) override;

    // True once a poll answered Stop for a request from outside.
    bool endedBatch() const { return ended; }
    // The name of the signal that ended the batch, or null while none has.
    const char* endedBySignal() const { return ended ? endedBy : nullptr; }
    // The line that tells it, in UTF-8 ("The file 'a.rtf' was not written: the batch was ended by
    // SIGTERM."); empty when no request ended a batch. Until it is asked for, the program's last resort
    // (a watchdog that the program's windows keep past the batch) has it ready to tell; the one who asks
    // tells it instead.
    std::string endNotice() const;

private:
    // A progress window that shows what it is told in the real one, and tells this watch.
    class WatchedProgress;

    struct FileInHand {
        std::u16string name;  // empty: none, as between two files
        bool output = false;  // the converted file (named while writing), not the document read
    };

    void notePhase(std::uint16_t phaseId) { writing = phaseId == uistring::kWritingPhase; }
    void noteFileLine(std::span<const UniFormatValue> values);
    void noteFileDone();
    // A file finished (converted, or failed for its own reason). A request heard while it finished, once
    // its output was in place (its memory being freed), stopped nothing of it: the batch is ended by the
    // request only when a later poll hears it again, as the next file's first poll does.
    void noteFileFinished();
    // What the batch tells when it ends with that file in hand (none: an empty name), for the signal.
    static std::string noticeFor(const FileInHand& file, const char* signal);
    // Gives the watchdog what to tell should it end the batch with the file in hand now.
    void prepareLastWords() const;
    // As the batch's last window closes: what the batch tells when a request ended it, kept for the
    // program's last resort; nothing for a batch that ended by its own steps.
    void keepEndNoticeReady() const;
    void startWatchdog();
    // The answer to a poll that the real window answered so.
    std::int16_t answerPoll(std::int16_t windowAnswer);
    // Whether the request came; the first time, the batch is noted as ended by it with the file in hand.
    bool noteRequest();

    ProgressWindows& windows;
    RequestCheck requested;
    RequestName requestName;
    bool writing = false;
    FileInHand inHand;
    bool ended = false;
    FileInHand left;                // the file in hand when the batch ended
    const char* endedBy = nullptr;  // the name of the signal that ended it
    int openWindows = 0;
    std::unique_ptr<platform::StopWatchdog> watchdog;  // while a progress window is open
};
