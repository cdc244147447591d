#pragma once
// How far one long read inside a library has come, for the progress window. Unpacking and parsing a
// large document is one call that runs for a second or more before any of its text is seen: without this
// the bar would stand still all that time.
//
// Whoever shows the progress puts a ReadProgressScope on its thread with what shows a percentage; a long
// read tells reportReadProgress() how many of its bytes it has read as it goes (the XML parser in its read
// callback). Only reads long enough to be seen are shown, only when the whole percentage grows, and never
// back: a short part read after a long one leaves the bar where it stands.
//
// Showing may fail (memory running short while the status line is formatted). Nothing may unwind
// through the library, so the failure is kept, the read is told to end, and its C++ caller raises the
// failure once the library has returned (raiseIfReadProgressFailed).
//
// Threads without a scope show nothing.
#include <cstdint>
#include <exception>
#include <functional>

class ReadProgressScope {
public:
    // shows gets whole percentages from 0 to 100, each greater than the last.
    explicit ReadProgressScope(std::function<void(std::int32_t percent)> shows);
    ~ReadProgressScope();
    ReadProgressScope(const ReadProgressScope&) = delete;
    ReadProgressScope& operator=(const ReadProgressScope&) = delete;

    // Whether any read inside this scope was shown.
    bool showed() const { return shownPercent >= 0; }

private:
    friend bool reportReadProgress(std::uint64_t done, std::uint64_t total) noexcept;
    friend void raiseIfReadProgressFailed();
    bool show(std::int32_t percent) noexcept;

    std::function<void(std::int32_t)> shows;
    ReadProgressScope* outer;
    std::int32_t shownPercent = -1;
    std::exception_ptr showFailure;
};

// A read shorter than this ends within milliseconds: it is not shown, so the small parts read around a
// document's main part do not run the bar to its end first.
constexpr std::uint64_t kShownReadBytes = 1024 * 1024;

// Tells the innermost scope of this thread that done of a read's total bytes are read. False when showing
// failed, now or earlier in the scope: the read must end, and its caller raise after the library returns.
// True without a scope, for a short read and for a total of 0. Never raises: library callbacks call it.
bool reportReadProgress(std::uint64_t done, std::uint64_t total) noexcept;
// For the C++ caller of a library whose read was told to end: raises what showing the progress raised,
// when it raised (std::bad_alloc as CFail kOutOfMemory, like every failed allocation).
void raiseIfReadProgressFailed();
