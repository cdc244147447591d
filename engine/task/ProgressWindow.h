#pragma once
// The progress window of a batch as the conversion task and the engines drive it: a caption with a
// file counter, the phase, the file line, a bar and a status line (the bar, the status line and the
// poll for Stop come from the model's ProgressSink). The window layer implements it; a headless form
// (HeadlessProgress.h) serves when there is no display.
//
// A task opens its window through ProgressWindows when it is asked to run with one, and closes it
// again when the batch is over.
#include <cstdint>
#include <span>
#include <string>

#include "foundation/text/TextFormat.h"
#include "model/story/ProgressSink.h"

class ProgressWindow : public ProgressSink {
public:
    // The caption line: a UI string such as uistring::kRemainingCaption.
    virtual void setCaption(std::uint16_t stringId) = 0;
    // The file counter beside the caption: the files of the batch, which may pass 32,767.
    virtual void setCount(std::int32_t count) = 0;
    virtual void incrementCount() = 0;
    virtual void decrementCount() = 0;
    // The phase label: uistring::kLoadingPhase, kReadingPhase or kWritingPhase.
    virtual void setPhase(std::uint16_t stringId) = 0;
    // The file line: the UI string formatted with the values by the UTF-16 formatter.
    virtual void setFileLine(std::uint16_t stringId, std::span<const UniFormatValue> values) = 0;
    virtual void resetBar() = 0;
    virtual void clearStatus() = 0;
    // Forgets a Stop pressed earlier.
    virtual void clearStop() = 0;
    // Brings the window in front of the others.
    virtual void bringToFront() = 0;
    // What made poll answer Stop when it was not the window's own Stop: the name of the signal that
    // ended the batch ("SIGTERM"); null for Stop itself.
    virtual const char* stopCause() const { return nullptr; }
    // An output put where the person did not ask for it: in the converted-files folder instead of its own
    // folder, or under a numbered name instead of the one the run named. Its line (the output's name, with
    // "(from …)" its input where their names differ) is told where the progress goes, and also where no
    // progress is shown, so that a script finds the file. A window that tells it otherwise (the desktop's
    // summary and fallback notice) ignores it.
    virtual void tellOutputElsewhere(const std::u16string& line) { static_cast<void>(line); }
};

class ProgressWindows {
public:
    ProgressWindows() = default;
    ProgressWindows(const ProgressWindows&) = delete;
    ProgressWindows& operator=(const ProgressWindows&) = delete;

    // A new window shown to the user, or null when none can be made.
    virtual ProgressWindow* openProgressWindow() = 0;
    // Closes a window this object opened.
    virtual void closeProgressWindow(ProgressWindow* window) = 0;

protected:
    ~ProgressWindows() = default;
};

// The share of done in total as a whole percentage, computed in 64 bits: 0 for a total of 0 or less.
std::int32_t progressPercent(std::int32_t done, std::int32_t total);
