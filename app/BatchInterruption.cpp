#include "app/BatchInterruption.h"

#include <new>

#include "app/ExitStatus.h"
#include "engine/task/BatchStopLog.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/language/UIStrings.h"
#include "platform/process/Interrupt.h"
#include "resources/UIStringIds.h"

namespace {
// The signals whose request ends a batch.
constexpr const char* kEndingSignals[] = {"SIGINT", "SIGTERM", "SIGHUP"};
}  // namespace

class BatchInterruption::WatchedProgress : public ProgressWindow {
public:
    WatchedProgress(ProgressWindow& window, BatchInterruption& watch) : window(window), watch(watch) {}

    ProgressWindow& shown() const { return window; }

    std::int16_t poll() override { return watch.answerPoll(window.poll()); }
    void setPhase(std::uint16_t stringId) override {
        watch.notePhase(stringId);
        window.setPhase(stringId);
    }
    void setFileLine(std::uint16_t stringId, std::span<const UniFormatValue> values) override {
        watch.noteFileLine(values);
        window.setFileLine(stringId, values);
    }
    // The counter changes between files: when one begins, and when one is converted.
    void setCount(std::int32_t count) override {
        watch.noteFileDone();
        window.setCount(count);
    }
    void incrementCount() override {
        watch.noteFileDone();
        window.incrementCount();
    }
    // The task counts a file down once it is done with it: converted, or failed for its own reason.
    void decrementCount() override {
        watch.noteFileFinished();
        window.decrementCount();
    }

    void setStatus(std::uint16_t id, std::span<const UniFormatValue> values) override { window.setStatus(id, values); }
    void setBar(std::int32_t done, std::int32_t total) override { window.setBar(done, total); }
    void setCaption(std::uint16_t stringId) override { window.setCaption(stringId); }
    void resetBar() override { window.resetBar(); }
    void clearStatus() override { window.clearStatus(); }
    void clearStop() override { window.clearStop(); }
    void bringToFront() override { window.bringToFront(); }
    void tellOutputElsewhere(const std::u16string& line) override { window.tellOutputElsewhere(line); }
    const char* stopCause() const override {
        const char* signal = watch.endedBySignal();
        return signal != nullptr ? signal : window.stopCause();
    }

private:
    ProgressWindow& window;
    BatchInterruption& watch;
};

BatchInterruption::BatchInterruption(ProgressWindows& windows, RequestCheck requested, RequestName name)
    : windows(windows),
      requested(requested != nullptr ? requested : &platform::interruptRequested),
      requestName(name != nullptr ? name : &platform::interruptSignalName) {}

BatchInterruption::~BatchInterruption() {
    watchdog.reset();
    platform::forgetStopNotices();
}

ProgressWindow* BatchInterruption::openProgressWindow() {
    ProgressWindow* window = windows.openProgressWindow();
    if (window == nullptr) return nullptr;
    auto* watched = new (std::nothrow) WatchedProgress(*window, *this);
    if (watched == nullptr) {
        windows.closeProgressWindow(window);
        return nullptr;
    }
    if (openWindows++ == 0) {
        prepareLastWords();
        startWatchdog();
    }
    return watched;
}

// Where the program's windows keep a watchdog for their whole run, the batch's joins it (one thread
// watches) and makes the status the program ends with that of a stopped batch. Without memory or a thread
// to spare the batch runs without its last resort, heard at its polls.
void BatchInterruption::startWatchdog() {
    watchdog = platform::startStopWatchdog(requested, requestName, kExitFailed);
}

void BatchInterruption::closeProgressWindow(ProgressWindow* window) {
    auto* watched = static_cast<WatchedProgress*>(window);
    if (watched == nullptr) return;
    // A request that came while the batch waited for a window of its own (a chooser, a question) may
    // have ended it with no poll after: it was ended all the same. One that came once the last file was
    // done ended nothing: every file is whole, and the status says so.
    if (!inHand.name.empty()) noteRequest();
    windows.closeProgressWindow(&watched->shown());
    delete watched;
    if (--openWindows == 0) {
        watchdog.reset();
        keepEndNoticeReady();
    }
}

void BatchInterruption::keepEndNoticeReady() const {
    platform::forgetStopNotices();
    if (!ended || endedBy == nullptr) return;
    try {
        // The batch's log has its stop already: only standard error's line is left to tell.
        platform::prepareStopNotice(endedBy, noticeFor(left, endedBy) + "\n", "");
    } catch (const std::bad_alloc&) {
        // Without memory to prepare it the last resort ends the program without the line.
    }
}

void BatchInterruption::noteFileLine(std::span<const UniFormatValue> values) {
    // Every file line names its file first.
    if (values.empty()) return;
    const UniFormatValue& name = values.front();
    if (name.kind != UniFormatValue::Kind::Pascal && name.kind != UniFormatValue::Kind::UniText) return;
    inHand = FileInHand{std::u16string(name.units), writing};
    prepareLastWords();
}

void BatchInterruption::noteFileDone() {
    inHand = FileInHand{};
    prepareLastWords();
}

void BatchInterruption::noteFileFinished() {
    if (ended && !left.name.empty() && left.name == inHand.name && left.output == inHand.output) {
        ended = false;
        left = FileInHand{};
        endedBy = nullptr;
    }
    noteFileDone();
}

void BatchInterruption::prepareLastWords() const {
    if (openWindows == 0) return;
    try {
        for (const char* signal : kEndingSignals) {
            platform::prepareStopNotice(signal, noticeFor(inHand, signal) + "\n", batchStoppedLogLine(signal));
        }
    } catch (const std::bad_alloc&) {
        // Without memory to prepare them the last resort keeps the lines of the file before.
    }
}

std::int16_t BatchInterruption::answerPoll(std::int16_t windowAnswer) {
    return noteRequest() ? 1 : windowAnswer;
}

bool BatchInterruption::noteRequest() {
    if (!requested()) return false;
    platform::noteStopHeard();
    if (!ended) {
        ended = true;
        left = inHand;
        endedBy = requestName();
    }
    return true;
}

std::string BatchInterruption::endNotice() const {
    if (!ended) return {};
    // Whoever asks tells it: the last resort would tell it a second time.
    platform::forgetStopNotices();
    return noticeFor(left, endedBy != nullptr ? endedBy : "");
}

std::string BatchInterruption::noticeFor(const FileInHand& file, const char* signal) {
    const UniFormatValue signalName(signal);
    if (file.name.empty()) return utf16ToUtf8String(formatUniResourceToString(uistring::kBatchEnded, signalName));
    const std::uint16_t id =
        file.output ? uistring::kOutputNotWrittenBatchEnded : uistring::kInputNotConvertedBatchEnded;
    return utf16ToUtf8String(formatUniResourceToString(id, file.name.c_str(), signalName));
}
