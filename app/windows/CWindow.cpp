/*
 * Connects dialogs of the window system to CWindow objects and gives those objects guarded access
 * to their controls. A dialog is made by the constructor or run by runModalDialog; both pass the
 * object's pointer along, and windowDialogProc stores it in the dialog's user data at the init
 * message, then finds it there to dispatch later messages. Modal windows route messages through
 * handleModalMessage, which calls init, initMenu or command and ends the dialog once their done
 * flag is 1. The control methods first ask getItem whether the control exists, so a missing one
 * gives a neutral answer or no action.
 */
#include "app/windows/CWindow.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "app/windows/DialogTemplateText.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/encoding/WideApiFlag.h"
#include "foundation/files/CFile.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/TextBoundary.h"
#include "foundation/text/TextCompare.h"
#include "picture/BitmapHandle.h"

namespace {
// The 8-bit form of a text carries at most this many bytes.
constexpr std::size_t kNarrowTextBytes = 511;
// How far inside the work area a centred window is kept.
constexpr std::int32_t kWorkAreaMargin = 2;

// One event is shared by all messages. The reference makeCommandEvent returns shows new values
// after the next call, so a handler that lets other messages run must copy what it still needs.
CommandEvent gCommandEvent;

// A UTF-16 text as it reaches the control: whole through the wide form, its first 511 UTF-8 bytes
// through the 8-bit form.
std::string textForControl(const char16_t* text) {
    std::string bytes = utf16ToUtf8String(text != nullptr ? std::u16string_view(text) : std::u16string_view());
    // The cut keeps characters whole: 510 one-byte characters followed by a two-byte one make 512
    // bytes, and the result ends at 510.
    if (useWideApi != 1) bytes.resize(utf8CutPoint(bytes, kNarrowTextBytes));
    return bytes;
}

// Copies the text into a buffer of `capacity` bytes, cut on a character boundary, with a 0 after it.
char* copyText8(char* buffer, std::size_t capacity, const std::string& text) {
    // A capacity of 0 must leave here, because capacity - 1 below would wrap to a huge size.
    if (buffer == nullptr || capacity == 0) return buffer;
    const std::size_t length = utf8CutPoint(text, capacity - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = 0;
    return buffer;
}
}  // namespace

CommandEvent& makeCommandEvent(std::int32_t commandWord, std::int32_t menu, std::int16_t value) {
    // Starting from a fresh event keeps fields of the previous message from leaking into this one.
    gCommandEvent = CommandEvent{};
    gCommandEvent.commandWord = commandWord;
    gCommandEvent.menu = menu;
    gCommandEvent.value = value;
    return gCommandEvent;
}

CWindow::CWindow(const char* templateName, platform::Dialog* ownerWindow) : ownerWindow(ownerWindow) {
    // A window run modally passes null here and gets its dialog later, when windowDialogProc
    // handles the init message.
    if (templateName == nullptr) return;
    const auto form = loadDialogTemplate(templateName);
    platform::Dialog* made = nullptr;
    if (form && system() != nullptr) {
        // The derived object is not constructed yet, so a message delivered during this call
        // reaches CWindow's own handlers, not the overrides. Set-up that a derived window needs
        // belongs in its constructor, after this one.
        made = system()->createDialog(*form, ownerWindow, windowDialogProc, reinterpret_cast<std::intptr_t>(this));
    }
    // A missing template, no window system and a failed creation all arrive here as null and fail
    // the same way.
    throwIfNull(made, __LINE__, unit::kWindows);
    dialog = made;
}

std::int32_t runModalDialog(const char16_t* templateName, platform::Dialog* ownerWindow, CWindow* window) {
    const auto form = loadDialogTemplate(utf16ToUtf8String(templateName != nullptr ? templateName : u""));
    platform::WindowSystem* windows = platform::windowSystem();
    // Callers tell from a negative answer that the dialog never ran.
    if (!form || windows == nullptr) return -1;
    return windows->runModalDialog(*form, ownerWindow, windowDialogProc, reinterpret_cast<std::intptr_t>(window));
}

std::int32_t windowDialogProc(platform::Dialog* dialog, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
    // For the init message lParam carries the CWindow pointer given at creation. It is stored
    // before dispatch, so that init can already use the controls through dialog.
    if (message == platform::windowmessage::kInitDialog) {
        auto* window = reinterpret_cast<CWindow*>(lParam);
        window->dialog = dialog;
        platform::windowSystem()->setUserData(dialog, lParam);
    }
    CWindow* window = windowFromHandle(dialog);
    // A message that comes before the init message finds no stored object and is answered 0.
    if (window == nullptr) return 0;
    // Escape is taken here and does not reach handleMessage, so a window chooses its reaction by
    // overriding escapeItem.
    if (message == platform::windowmessage::kEscape) return window->answerEscape();
    return window->handleMessage(message, wParam, lParam);
}

// Escape presses the window's Cancel or No, as a person would, so that the window answers it exactly as
// it answers that button.
std::int32_t CWindow::answerEscape() {
    const std::uint16_t item = escapeItem();
    // The default escape item is 0, which leaves Escape without effect here.
    if (item == 0 || dialog == nullptr || system() == nullptr) return 0;
    system()->postClick(dialog, item);
    return 1;
}

std::uint16_t CWindow::escapeItem() {
    return 0;
}

CWindow* windowFromHandle(platform::Dialog* dialog) {
    platform::WindowSystem* windows = platform::windowSystem();
    if (dialog == nullptr || windows == nullptr) return nullptr;
    // The cast back is valid because the stored value was made from a CWindow pointer. Storing a
    // derived pointer without converting it first could give a wrong address.
    return reinterpret_cast<CWindow*>(windows->userData(dialog));
}

std::int32_t CWindow::init() {
    return kNotHandled;
}

std::int32_t CWindow::initMenu(CommandEvent&) {
    return kNotHandled;
}

std::int32_t CWindow::command(CommandEvent&) {
    return kNotHandled;
}

std::int32_t CWindow::handleMessage(std::uint32_t, std::uintptr_t, std::intptr_t) {
    return 0;
}

std::int32_t CWindow::endIfDone(std::int16_t& done, std::uintptr_t wParam, std::int32_t answer) {
    // The flag is cleared before the dialog is ended, so a further message does not end it a
    // second time.
    if (done != 1) return answer;
    done = 0;
    // The low 16 bits of wParam become the dialog's result: with 0x000119CB, the dialog ends with
    // 0x19CB, which is 6603. The handler's own answer is then replaced by 1.
    system()->endDialog(dialog, static_cast<std::int32_t>(wParam & 0xFFFF));
    return 1;
}

std::int32_t CWindow::handleModalMessage(std::int16_t& done, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t) {
    namespace msg = platform::windowmessage;
    std::int32_t answer = 0;
    switch (message) {
    case msg::kClose:
        done = 1;
        // The close box ends the dialog with 0, whatever the message carried.
        wParam = 0;
        break;
    case msg::kInitDialog:
        answer = init();
        break;
    case msg::kCommand:
        answer = command(makeCommandEvent(static_cast<std::int32_t>(wParam), 0, 0));
        break;
    case msg::kInitMenu:
        answer = initMenu(makeCommandEvent(0, static_cast<std::int32_t>(wParam), 0));
        break;
    default:
        break;
    }
    // This runs after whatever message came, so init may also end the dialog by setting done.
    return endIfDone(done, wParam, answer);
}

WindowItem CWindow::getItem(std::uint16_t id) {
    // A control that passes this test proves that dialog and system() are not null, which is why
    // callers use both afterwards without checking again.
    if (dialog == nullptr || system() == nullptr || !system()->hasItem(dialog, id)) return {};
    return {dialog, id};
}

void CWindow::center() {
    if (dialog == nullptr) return;
    platform::Dialog* parent = system()->parentOf(dialog);
    // Without a parent the dialog is centred on the screen. With a parent from 100 to 900 and a
    // dialog 300 wide, left becomes 100 + (800 - 300) / 2 = 350.
    const platform::PixelRect p = parent != nullptr ? system()->windowRect(parent) : system()->screenRect();
    const platform::PixelRect d = system()->windowRect(dialog);
    const std::int32_t w = d.width();
    const std::int32_t h = d.height();
    std::int32_t left = p.left + (p.width() - w) / 2;
    std::int32_t top = p.top + (p.height() - h) / 2;
    const platform::PixelRect area = system()->workArea(parent != nullptr ? parent : dialog);
    // In this order, so a window larger than the work area ends at its bottom and right margins.
    left = std::max(left, area.left + kWorkAreaMargin);
    top = std::max(top, area.top + kWorkAreaMargin);
    // With a work area bottom of 1040, a height of 400 and a top of 700, the lower edge 1100
    // passes 1038, so top becomes 638.
    if (top + h > area.bottom - kWorkAreaMargin) top = area.bottom - kWorkAreaMargin - h;
    if (left + w > area.right - kWorkAreaMargin) left = area.right - kWorkAreaMargin - w;
    system()->moveDialog(dialog, left, top);
}

void CWindow::bringToFront() {
    if (dialog != nullptr) system()->bringToFront(dialog);
}

void CWindow::setItemPicture(std::uint16_t id, const PascalWString& name, const PascalWString& folder) {
    const WindowItem item = getItem(id);
    if (!item) return;
    // A picture that cannot be read or decoded leaves the control as it was.
    failureCode([&] {
        CFile file(name, folder, fourCharCode("????"), fourCharCode("????"), 0, 0, kGenericRead, 0);
        throwIfError(file.open(), __LINE__, unit::kWindows);
        std::uint32_t size = 0;
        throwIfError(file.getSize(size), __LINE__, unit::kWindows);
        // An empty or oversized file is left alone before any memory is taken for it.
        if (size == 0 || size > kMaxBitmapFileBytes) return;
        // The non-throwing form yields null when memory runs out, so this failure takes the same
        // path as the others.
        std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[size]);
        throwIfNull(bytes.get(), __LINE__, unit::kWindows);
        const auto count = static_cast<std::int32_t>(size);
        throwIfError(file.read(bytes.get(), count, 0, 0), __LINE__, unit::kWindows);
        const std::unique_ptr<platform::Bitmap> bitmap = loadBitmapHandle(bytes.get(), count);
        // Data that gives no bitmap leaves the control's present picture in place.
        if (bitmap != nullptr) system()->setItemBitmap(dialog, id, *bitmap);
    });
}

void CWindow::setItemText(std::uint16_t id, const char16_t* text) {
    if (!getItem(id)) return;
    system()->setItemText(dialog, id, textForControl(text));
    // The new text is painted at once. Callers that update often use replaceItemText, which leaves
    // painting to them.
    system()->repaint(dialog);
}

bool CWindow::replaceItemText(std::uint16_t id, const char16_t* text) {
    // The text is converted and cut before the comparison, so a text longer than the 8-bit form
    // allows is compared in the form in which it was stored.
    return replaceItemText8(id, textForControl(text).c_str());
}

bool CWindow::replaceItemText8(std::uint16_t id, const char* text) {
    if (!getItem(id)) return false;
    const std::string_view bytes = text != nullptr ? text : "";
    // False means that nothing changed or the control is missing, so the caller has nothing to
    // repaint.
    if (system()->itemText(dialog, id) == bytes) return false;
    system()->setItemText(dialog, id, std::string(bytes));
    return true;
}

void CWindow::setItemPString(std::uint16_t id, const PascalWString& text) {
    // The view carries a length, while setItemText reads up to a 0; the copy supplies that
    // terminator.
    const std::u16string whole(text.view());
    setItemText(id, whole.c_str());
}

PascalWString& CWindow::getItemPString(std::uint16_t id, PascalWString& text) {
    char16_t buffer[kItemTextUnits];
    getItemText(id, buffer);
    std::u16string_view read(buffer);
    // The text is shortened to what a PascalWString holds without splitting a surrogate pair. A
    // missing control gives an empty text.
    read = read.substr(0, utf16CutPoint(read, static_cast<std::size_t>(kPascalCapacity)));
    text = makePascal(read);
    return text;
}

void CWindow::setItemWideText(std::uint16_t id, const char16_t* text) {
    setItemText(id, text);
}

// The buffer must hold kItemTextUnits units, since no size is passed. It is emptied first, so a
// missing control reads as an empty text.
char16_t* CWindow::getItemText(std::uint16_t id, char16_t* buffer) {
    if (buffer == nullptr) return buffer;
    buffer[0] = 0;
    if (!getItem(id)) return buffer;
    std::string bytes = system()->itemText(dialog, id);
    // The 8-bit form limits reading too: at most kItemText8Bytes - 1 bytes are converted.
    if (useWideApi != 1) bytes.resize(utf8CutPoint(bytes, kItemText8Bytes - 1));
    const std::u16string text = utf8ToUtf16String(bytes);
    const std::size_t length = utf16CutPoint(text, kItemTextUnits - 1);
    std::copy_n(text.data(), length, buffer);
    buffer[length] = 0;
    return buffer;
}

void CWindow::setItemText8(std::uint16_t id, const char* text) {
    if (!getItem(id)) return;
    system()->setItemText(dialog, id, text != nullptr ? text : "");
    system()->repaint(dialog);
}

char* CWindow::getItemText8(std::uint16_t id, char* buffer) {
    if (buffer == nullptr) return buffer;
    buffer[0] = 0;
    if (!getItem(id)) return buffer;
    // The caller's buffer must have room for kItemText8Bytes bytes, including the ending 0.
    return copyText8(buffer, kItemText8Bytes, system()->itemText(dialog, id));
}

void CWindow::setItemNumber(std::uint16_t id, std::int32_t number) {
    setItemText8(id, std::to_string(number).c_str());
}

std::int32_t CWindow::getItemNumber(std::uint16_t id) {
    char text[kItemText8Bytes];
    getItemText8(id, text);
    std::int16_t sign = 1;
    const std::uint64_t magnitude = textToNumber(text, 10, '0', &sign);
    const std::int64_t value = applyNumberSign(magnitude, sign);
    // Values outside the 32-bit range stop at its ends: a parsed 3000000000 comes back as
    // 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

std::int32_t CWindow::addComboText(std::uint16_t id, const char16_t* text) {
    if (!getItem(id)) return -1;
    return system()->addComboText(dialog, id, textForControl(text));
}

std::int32_t CWindow::addComboText8(std::uint16_t id, const char* text) {
    if (!getItem(id)) return -1;
    return system()->addComboText(dialog, id, text != nullptr ? text : "");
}

std::int32_t CWindow::selectComboText(std::uint16_t id, const char* text) {
    if (!getItem(id) || text == nullptr) return -1;
    const std::vector<std::string> entries = system()->comboTexts(dialog, id);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The first matching entry wins when there are duplicates. Without a match the selection
        // stays as it was and the answer is -1.
        if (compareText(entries[i].c_str(), text, 0) == 0) {
            system()->setComboSelection(dialog, id, static_cast<std::int32_t>(i));
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

char* CWindow::getComboText(std::uint16_t id, char* buffer) {
    // Unlike getItemText8, this leaves the buffer untouched when the control is missing or nothing
    // is selected, so the caller must fill it beforehand to recognise that case.
    if (!getItem(id) || buffer == nullptr) return buffer;
    const std::int32_t selected = system()->comboSelection(dialog, id);
    const std::vector<std::string> entries = system()->comboTexts(dialog, id);
    if (selected < 0 || selected >= static_cast<std::int32_t>(entries.size())) return buffer;
    return copyText8(buffer, kItemText8Bytes, entries[static_cast<std::size_t>(selected)]);
}

char* CWindow::getComboText2(std::uint16_t id, char* buffer) {
    return getComboText(id, buffer);
}

void CWindow::setComboSelection(std::uint16_t id, std::int16_t index) {
    if (getItem(id)) system()->setComboSelection(dialog, id, index);
}

std::int32_t CWindow::getComboSelection(std::uint16_t id) {
    // A missing list answers -1, which getComboText likewise treats as no selection.
    return getItem(id) ? system()->comboSelection(dialog, id) : -1;
}

void CWindow::setCheck(std::uint16_t id, std::int16_t state) {
    if (getItem(id)) system()->setCheck(dialog, id, state);
}

std::int32_t CWindow::getCheck(std::uint16_t id) {
    return getItem(id) ? system()->check(dialog, id) : 0;
}

std::int32_t CWindow::measureItemText(std::uint16_t id) {
    if (!getItem(id)) return 0;
    const platform::PixelRect rect = system()->itemRect(dialog, id);
    // The text is wrapped at the control's present width, so setItemWidth has to come before
    // measuring.
    return system()->measureWrappedText(dialog, id, system()->itemText(dialog, id), rect.width());
}

void CWindow::setItemHeight(std::uint16_t id, std::int16_t height) {
    if (!getItem(id)) return;
    platform::PixelRect rect = system()->itemRect(dialog, id);
    // The top edge stays and the bottom edge moves, so controls below are not shifted along.
    rect.bottom = rect.top + height;
    system()->setItemRect(dialog, id, rect);
}

std::int32_t CWindow::getItemHeight(std::uint16_t id) {
    return getItem(id) ? system()->itemRect(dialog, id).height() : 0;
}

void CWindow::setItemWidth(std::uint16_t id, std::int16_t width) {
    if (!getItem(id)) return;
    platform::PixelRect rect = system()->itemRect(dialog, id);
    // The left edge stays where it is; the control grows or shrinks on its right.
    rect.right = rect.left + width;
    system()->setItemRect(dialog, id, rect);
}

std::int32_t CWindow::getItemWidth(std::uint16_t id) {
    return getItem(id) ? system()->itemRect(dialog, id).width() : 0;
}

void CWindow::moveItem(std::uint16_t id, std::uint32_t point) {
    if (!getItem(id)) return;
    const platform::PixelRect rect = system()->itemRect(dialog, id);
    const std::int32_t left = packedLeft(point);
    const std::int32_t top = packedTop(point);
    // The size is kept: a control at 10, 20 to 110, 40 moved to 30, 50 then reaches to 130, 70.
    system()->setItemRect(dialog, id, {left, top, left + rect.width(), top + rect.height()});
}

std::uint32_t CWindow::getItemPosition(std::uint16_t id) {
    if (!getItem(id)) return 0;
    const platform::PixelRect rect = system()->itemRect(dialog, id);
    return packPoint(rect.left, rect.top);
}

void CWindow::enableItem(std::uint16_t id, std::int16_t enable) {
    // Here a value other than 0 enables the control, whereas showItem and show take exactly 1 as
    // yes: a flag of 2 enables but hides.
    if (getItem(id)) system()->enableItem(dialog, id, enable != 0);
}

void CWindow::showItem(std::uint16_t id, std::int16_t flag) {
    if (getItem(id)) system()->showItem(dialog, id, flag == 1);
}

void CWindow::show(std::int16_t flag) {
    if (dialog != nullptr) system()->showDialog(dialog, flag == 1);
}

void CWindow::setTitle8(const char* title) {
    if (dialog != nullptr) system()->setTitle(dialog, title != nullptr ? title : "");
}

void CWindow::setClientSize(std::uint32_t size) {
    if (dialog == nullptr) return;
    const platform::PixelRect client = system()->clientRect(dialog);
    const std::int16_t height = packedTop(size);
    const std::int16_t width = packedLeft(size);
    // A packed size holds the width as left and the height as top, and a 0 keeps the present
    // measure. Width 0 with height 300 turns a client area of 400 by 200 into 400 by 300.
    system()->setClientSize(dialog, width != 0 ? width : client.width(), height != 0 ? height : client.height());
}

std::uint32_t CWindow::getPosition() {
    if (dialog == nullptr) return 0;
    const platform::PixelRect rect = system()->windowRect(dialog);
    // The result has the packed form that packedLeft and packedTop take apart. Without a dialog
    // the answer is 0.
    return packPoint(rect.left, rect.top);
}
