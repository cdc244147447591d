#include "app/windows/CProgWindow.h"

#include <algorithm>
#include <string>

#include "app/FailureReport.h"
#include "app/windows/ClosingAfterBatch.h"
#include "foundation/Clock.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextBoundary.h"
#include "platform/process/Interrupt.h"

CProgWindow::CProgWindow() : CWindow("ProgWindow", mainWindowHandle()) {
    center();
    show(1);
    platform::windowSystem()->repaint(dialog);
    lastRepaint = tickCount();
}

CProgWindow::~CProgWindow() {
    if (dialog != nullptr && platform::windowSystem() != nullptr) platform::windowSystem()->destroyDialog(dialog);
}

std::int32_t CProgWindow::handleMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    namespace msg = platform::windowmessage;
    switch (message) {
    case msg::kInitDialog:
        return init();
    case msg::kCommand:
        return command(makeCommandEvent(static_cast<std::int32_t>(wParam), 0, 0));
    case msg::kInitMenu:
        return initMenu(makeCommandEvent(0, static_cast<std::int32_t>(wParam), 0));
    default:
        // Closing the window neither ends nor hides it: Stop is the way out of a batch.
        return 0;
    }
}

std::int32_t CProgWindow::init() {
    return 0;
}

std::int32_t CProgWindow::initMenu(CommandEvent&) {
    return kNotHandled;
}

std::int32_t CProgWindow::command(CommandEvent& event) {
    if ((event.commandWord & 0xFFFF) != progwindow::kStop) return kNotHandled;
    stopRequested = 1;
    return 0;
}

void CProgWindow::showCount() {
    showText8(progwindow::kCount, std::to_string(count).c_str());
}

// A conversion reports far more often than a person can read: a line that says what it said costs
// nothing, and a changed one is painted with the next repaint that is due.
void CProgWindow::showText(std::uint16_t id, const char16_t* text) {
    if (replaceItemText(id, text)) noteChange();
}

void CProgWindow::showText8(std::uint16_t id, const char* text) {
    if (replaceItemText8(id, text)) noteChange();
}

void CProgWindow::noteChange() {
    unpainted = true;
    repaintWhenDue();
}

// One synchronous repaint per interval at most; what changed since is painted by the next one (a poll
// or a change after the interval), and by the toolkit's own loop meanwhile.
void CProgWindow::repaintWhenDue() {
    if (!unpainted || dialog == nullptr || platform::windowSystem() == nullptr) return;
    const double now = tickCount();
    // The tick counter wraps: a time before the last repaint is a new interval.
    if (lastRepaint >= 0 && now >= lastRepaint && now - lastRepaint < progwindow::kRepaintMilliseconds) return;
    lastRepaint = now;
    unpainted = false;
    platform::windowSystem()->repaint(dialog);
}

void CProgWindow::incrementCount() {
    ++count;
    showCount();
}

void CProgWindow::decrementCount() {
    --count;
    showCount();
}

void CProgWindow::setCount(std::int32_t n) {
    count = n;
    showCount();
}

void CProgWindow::clearCount() {
    showText8(progwindow::kCount, "");
}

void CProgWindow::clearCaption() {
    showText8(progwindow::kCaption, "");
}

void CProgWindow::setCaption(std::uint16_t stringId) {
    char16_t text[kLoadStringSize];
    showText(progwindow::kCaption, loadUniText(text, stringId));
}

void CProgWindow::clearPhase() {
    showText8(progwindow::kPhase, "");
}

void CProgWindow::setPhase(std::uint16_t stringId) {
    char16_t text[kLoadStringSize];
    showText(progwindow::kPhase, loadUniText(text, stringId));
    phaseStarting = true;
}

void CProgWindow::clearFileLine() {
    showText8(progwindow::kFileLine, "");
}

void CProgWindow::setFileLine(std::uint16_t stringId, std::span<const UniFormatValue> values) {
    setFormattedLine(progwindow::kFileLine, stringId, values);
}

void CProgWindow::clearStatus() {
    if (closingNoticeShown) return;
    showText8(progwindow::kStatus, "");
}

// A phase's lines (the phase, the file, its first status) are painted together as soon as its status is
// set, whenever the last repaint was: what follows (finding the importer reads the whole file, a
// package is unpacked) may not poll for a long while, and the window would show the lines before them,
// or none on a window just opened.
void CProgWindow::setStatus(std::uint16_t stringId, std::span<const UniFormatValue> values) {
    // A close that waits for the batch keeps its line to the end.
    if (!closingNoticeShown) setFormattedLine(progwindow::kStatus, stringId, values);
    if (!phaseStarting) return;
    phaseStarting = false;
    unpainted = true;
    lastRepaint = -1;
    repaintWhenDue();
}

// A long file name cannot grow the line without bound: it keeps its first 255 units, never half a
// character.
void CProgWindow::setFormattedLine(std::uint16_t id, std::uint16_t stringId, std::span<const UniFormatValue> values) {
    std::u16string line = formatUniResourceCoreToString(stringId, values);
    line.resize(utf16CutPoint(line, progwindow::kLineUnits));
    showText(id, line.c_str());
}

void CProgWindow::resetBar() {
    showBar(0, barTotal);
}

void CProgWindow::setBar(std::int32_t done, std::int32_t total) {
    if (!getItem(progwindow::kBar)) return;
    // A total of 0 has nothing done yet: an empty bar, never a division by 0.
    barTotal = std::max(total, 1);
    showBar(total > 0 ? std::clamp(done, 0, total) : 0, barTotal);
}

// The bar is set when what it shows changes: a new range, or a position a step of its own further on.
void CProgWindow::showBar(std::int32_t position, std::int32_t range) {
    if (!getItem(progwindow::kBar)) return;
    const auto step = static_cast<std::int32_t>(static_cast<std::int64_t>(position) * progwindow::kBarSteps / range);
    if (range == shownBarRange && step == shownBarStep) return;
    shownBarRange = range;
    shownBarStep = step;
    platform::windowSystem()->setProgress(dialog, progwindow::kBar, position, range);
    noteChange();
}

void CProgWindow::clearStop() {
    stopRequested = 0;
}

std::int16_t CProgWindow::poll() {
    return pumpMessage();
}

// A conversion polls for every text run: the display's events are looked for at most every 2 ms, and
// what the program queued itself (Stop clicked through the toolkit, a drop) at every poll.
std::int16_t CProgWindow::pumpMessage() {
    repaintWhenDue();
    if (platform::WindowSystem* system = platform::windowSystem()) {
        const double now = tickCount();
        if (lastPump < 0 || now < lastPump || now - lastPump >= progwindow::kPumpMilliseconds) {
            lastPump = now;
            system->pumpOne();
        } else {
            system->pumpQueued();
        }
    }
    if (closingAfterBatch() && !closingNoticeShown) showClosingNotice();
    // The terminal's interrupt stops the batch as Stop does, and so does the program's being told to end.
    if (platform::interruptRequested() || platform::terminationRequested()) stopRequested = 1;
    return stopRequested;
}

// The person asked to close the program: the status line says that it waits for the batch, at once.
void CProgWindow::showClosingNotice() {
    closingNoticeShown = true;
    showText(progwindow::kStatus, closingAfterBatchNotice().c_str());
    unpainted = true;
    lastRepaint = -1;
    repaintWhenDue();
}

std::uint16_t CProgWindow::escapeItem() {
    return progwindow::kStop;
}
