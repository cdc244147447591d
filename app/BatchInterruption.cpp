#include "app/BatchInterruption.h"

#include <new>

#include "foundation/encoding/Utf8Codec.h"
#include "foundation/language/UIStrings.h"
#include "platform/process/Interrupt.h"

namespace {
constexpr std::uint16_t kOutputNotWritten = 30520;   // "The file '%h' was not written: the batch was ended by %s."
constexpr std::uint16_t kInputNotConverted = 30521;  // "The file '%h' was not converted: the batch was ended by %s."
constexpr std::uint16_t kBatchEnded = 30522;         // "The batch was ended by %s."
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
    void setCount(std::int16_t count) override {
        watch.noteFileDone();
        window.setCount(count);
    }
    void incrementCount() override {
        watch.noteFileDone();
        window.incrementCount();
    }
    void decrementCount() override {
        watch.noteFileDone();
        window.decrementCount();
    }

    void setStatus(std::uint16_t id, std::span<const UniFormatValue> values) override { window.setStatus(id, values); }
    void setBar(std::int32_t done, std::int32_t total) override { window.setBar(done, total); }
    void setCaption(std::uint16_t stringId) override { window.setCaption(stringId); }
    void resetBar() override { window.resetBar(); }
    void clearStatus() override { window.clearStatus(); }
    void clearStop() override { window.clearStop(); }
    void bringToFront() override { window.bringToFront(); }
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

ProgressWindow* BatchInterruption::openProgressWindow() {
    ProgressWindow* window = windows.openProgressWindow();
    if (window == nullptr) return nullptr;
    auto* watched = new (std::nothrow) WatchedProgress(*window, *this);
    if (watched == nullptr) windows.closeProgressWindow(window);
    return watched;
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
}

void BatchInterruption::noteFileLine(std::span<const UniFormatValue> values) {
    // Every file line names its file first.
    if (values.empty()) return;
    const UniFormatValue& name = values.front();
    if (name.kind != UniFormatValue::Kind::Pascal && name.kind != UniFormatValue::Kind::UniText) return;
    inHand = FileInHand{std::u16string(name.units), writing};
}

std::int16_t BatchInterruption::answerPoll(std::int16_t windowAnswer) {
    return noteRequest() ? 1 : windowAnswer;
}

bool BatchInterruption::noteRequest() {
    if (!requested()) return false;
    if (!ended) {
        ended = true;
        left = inHand;
        endedBy = requestName();
    }
    return true;
}

std::string BatchInterruption::endNotice() const {
    if (!ended) return {};
    const UniFormatValue signal(endedBy != nullptr ? endedBy : "");
    if (left.name.empty()) return utf16ToUtf8String(formatUniResourceToString(kBatchEnded, signal));
    const std::uint16_t id = left.output ? kOutputNotWritten : kInputNotConverted;
    return utf16ToUtf8String(formatUniResourceToString(id, left.name.c_str(), signal));
}
