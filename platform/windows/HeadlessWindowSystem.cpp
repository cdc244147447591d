/*
 * Keeps dialogs, controls and menus as records in memory and plays a user's actions into the
 * dialog procedures. The post functions only queue an event; pumpOne, or the loop in
 * runModalDialog for its own dialog, takes it out again, and deliver checks it against the state
 * at that moment before it calls the procedure. A Dialog pointer is a handle that is looked up in
 * the list of dialogs before it is read, so a call with a destroyed dialog or an unknown control
 * id does nothing or returns an empty value. Setters change the record without a message to the
 * procedure. Nothing here takes a lock, so calls belong on one thread.
 */
#include "platform/windows/HeadlessWindowSystem.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

// The state of one control of any kind. Combo boxes, lists and tabs share entries and selection,
// where selection is an index into entries or -1 for none.
struct HeadlessWindowSystem::Control {
    ControlTemplate form;
    PixelRect rect;
    std::string text;
    bool visible = true;
    bool enabled = true;
    std::int32_t checkState = 0;
    std::vector<std::string> entries;
    std::int32_t selection = -1;
    IconName icon = IconName::none;
    Bitmap bitmap;
    std::int32_t position = 0;
    std::int32_t range = 100;
};

// The record behind a Dialog pointer. The list of dialogs owns it, and other code holds only the
// pointer, which may be cast to this type once live() has confirmed it.
struct HeadlessWindowSystem::HeadlessDialog : Dialog {
    std::vector<MenuTemplate> menus;
    // Both command lists hold ids, not positions, so a mark survives the insertion or removal of
    // other items. setMember keeps them free of duplicates.
    std::vector<std::uint16_t> disabledCommands;
    std::vector<std::uint16_t> checkedCommands;
    std::string name;
    std::string title;
    Dialog* owner = nullptr;
    DialogProcedure procedure = nullptr;
    std::intptr_t data = 0;
    std::vector<Control> controls;
    PixelRect window;  // screen pixels; there is no frame, so it is also the client area
    bool visible = false;
    // Set by endDialog to stop the modal loop. The record itself stays until destroyDialog.
    bool ended = false;
    std::int32_t result = 0;
};

namespace {
// Multiplies before it divides, so the fraction is lost only once: 7 units give 42 / 4 = 10
// pixels, while 7 / 4 * 6 would give 6.
std::int32_t horizontalPixels(std::int32_t units) {
    return units * HeadlessWindowSystem::kCharWidth / 4;
}
// 14 units give 182 / 8 = 22 pixels, rounded down.
std::int32_t verticalPixels(std::int32_t units) {
    return units * HeadlessWindowSystem::kLineHeight / 8;
}

// The number of lines the text takes word-wrapped at `columns` characters; line breaks ('\n', '\r')
// start a line, and a word longer than a line is broken inside.
std::int32_t wrappedLines(const std::string& text, std::int32_t columns) {
    // A width below one character arrives as 0 columns. At least 1 is needed, or the loop that
    // breaks long words would subtract 0 for ever.
    columns = std::max(columns, 1);
    // Empty text still takes one line.
    std::int32_t lines = 1;
    std::int32_t column = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            // "\r\n" is one break.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            // A break opens a line even at the end of the text: "a\n" takes 2.
            ++lines;
            column = 0;
            ++i;
            continue;
        }
        // A word runs up to the next space or line break. On a space, end stays at i and the word
        // is empty.
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\r') ++end;
        // Continuation bytes of UTF-8 take no column of their own.
        std::int32_t word = 0;
        for (std::size_t k = i; k < end; ++k) word += (static_cast<unsigned char>(text[k]) & 0xC0) != 0x80 ? 1 : 0;
        // A space, or a run of nothing but continuation bytes, moves on by one byte. A space after
        // a full line takes no column, so trailing spaces do not start a line.
        if (word == 0) {
            if (column < columns) ++column;
            ++i;
            continue;
        }
        if (column > 0 && column + word > columns) {
            ++lines;
            column = 0;
        }
        // Here column is 0 for an overlong word, because the step above has already wrapped it.
        // Ten characters at 4 columns go 10, 6, 2: two more lines, with 2 columns used on the
        // last. A word of exactly 4 is not broken.
        while (word > columns) {
            word -= columns;
            ++lines;
        }
        column += word;
        i = end;
    }
    return lines;
}
}  // namespace

// The constructor and destructor are defined here because the list holds unique_ptr to
// HeadlessDialog, which is a complete type only in this file.
HeadlessWindowSystem::HeadlessWindowSystem() = default;
HeadlessWindowSystem::~HeadlessWindowSystem() = default;

// runModalDialog compares only the front answer, so answers must be queued in the order the
// dialogs will open. One that does not match stays in front and holds back those behind it.
void HeadlessWindowSystem::queueAnswer(const std::string& templateName, std::vector<std::uint16_t> clicks) {
    answers.push_back({templateName, std::move(clicks)});
}

void HeadlessWindowSystem::queueBrowseChoice(const std::string& path) {
    browseChoices.push_back(path);
}

// Compares addresses without reading through the pointer, so null and the handle of a destroyed
// dialog give false. Each cast to HeadlessDialog from a caller's pointer depends on this check.
bool HeadlessWindowSystem::live(const Dialog* dialog) const {
    return std::any_of(dialogs.begin(), dialogs.end(), [&](const auto& d) { return d.get() == dialog; });
}

// Builds the record from the template, adds it to the list and then sends kInitDialog with the
// caller's parameter. The dialog starts hidden at the screen's origin.
HeadlessWindowSystem::HeadlessDialog* HeadlessWindowSystem::make(const DialogTemplate& form, Dialog* owner,
                                                                 DialogProcedure procedure, std::intptr_t parameter) {
    auto dialog = std::make_unique<HeadlessDialog>();
    dialog->name = form.name;
    dialog->title = form.title;
    dialog->owner = owner;
    dialog->procedure = procedure;
    // A form of 200 by 100 units becomes 300 by 162 pixels.
    dialog->window = {0, 0, horizontalPixels(form.width), verticalPixels(form.height)};
    dialog->menus = form.menus;
    for (const ControlTemplate& controlForm : form.controls) {
        Control control;
        control.form = controlForm;
        control.rect.left = horizontalPixels(controlForm.x);
        control.rect.top = verticalPixels(controlForm.y);
        // The width is converted on its own and not as a right edge, so controls of equal width in
        // units stay equal in pixels wherever they stand. With x 3 and width 3 the right edge is 4
        // + 4 = 8, where converting 6 units would give 9.
        control.rect.right = control.rect.left + horizontalPixels(controlForm.width);
        control.rect.bottom = control.rect.top + verticalPixels(controlForm.height);
        // For an icon control the template's text is the name of the icon, so it goes to iconNamed
        // and the control's own text stays empty.
        if (controlForm.kind == ControlKind::icon) {
            control.icon = iconNamed(controlForm.text);
        } else {
            control.text = controlForm.text;
        }
        dialog->controls.push_back(std::move(control));
    }
    HeadlessDialog* made = dialog.get();
    // The dialog must be in the list before kInitDialog is sent: the procedure fills its controls
    // through this class, and those calls do nothing for a dialog that live() does not find. The
    // unique_ptr keeps the record's address fixed.
    dialogs.push_back(std::move(dialog));
    if (procedure != nullptr) procedure(made, windowmessage::kInitDialog, 0, parameter);
    return made;
}

Dialog* HeadlessWindowSystem::createDialog(const DialogTemplate& form, Dialog* owner, DialogProcedure procedure,
                                           std::intptr_t parameter) {
    return make(form, owner, procedure, parameter);
}

// Runs the dialog to its end and returns its result. It posts the scripted clicks, delivers this
// dialog's events one by one, and sends kClose when none is left.
std::int32_t HeadlessWindowSystem::runModalDialog(const DialogTemplate& form, Dialog* owner,
                                                  DialogProcedure procedure, std::intptr_t parameter) {
    // The outermost scope measures the time that is reported as waiting for a person; dialogs
    // nested inside it add none of their own.
    const ModalScope modal(*this);
    HeadlessDialog* dialog = make(form, owner, procedure, parameter);
    dialog->visible = true;
    if (!answers.empty() && (answers.front().templateName.empty() || answers.front().templateName == form.name)) {
        // The clicks become ordinary posted events, behind anything the procedure posted during
        // kInitDialog. The answer is used up at once, even if the dialog ends before all its
        // clicks are delivered.
        for (const std::uint16_t id : answers.front().clicks) postClick(dialog, id);
        answers.pop_front();
    }
    if (observer != nullptr) observer->dialogShown(dialog, form.name);
    // A requested end skips the loop, so the result is 0 and the clicks just posted are dropped by
    // destroyDialog.
    if (endRequested()) endDialog(dialog, 0);
    // The clicks meant for this dialog, in order; then the close box. A dialog that ignores its close
    // box still ends, with 0: nobody is there to answer it.
    while (!dialog->ended) {
        servicePollers();
        // Takes the oldest event of this dialog only. Events for other dialogs keep their place
        // and wait for pumpOne or their own modal loop.
        const auto next = std::find_if(posted.begin(), posted.end(),
                                       [&](const Posted& event) { return event.dialog == dialog; });
        if (next != posted.end()) {
            // Copied because erase destroys the queued element, and the procedure may post more
            // events while this one is delivered.
            const Posted event = *next;
            posted.erase(next);
            deliver(event);
            continue;
        }
        // The procedure may end the dialog with a result of its own. If it does not, 0 is set
        // here, so kClose is sent at most once from this loop.
        dialog->procedure(dialog, windowmessage::kClose, 0, 0);
        if (!dialog->ended) endDialog(dialog, 0);
    }
    // Read before destroyDialog frees the record.
    const std::int32_t result = dialog->result;
    destroyDialog(dialog);
    return result;
}

// Only marks the dialog, so the procedure that calls it can go on using the dialog until it
// returns. The modal loop then stops and undelivered clicks are lost. If it is called twice before
// that, the later result counts.
void HeadlessWindowSystem::endDialog(Dialog* dialog, std::int32_t result) {
    if (!live(dialog)) return;
    auto* d = static_cast<HeadlessDialog*>(dialog);
    d->ended = true;
    d->result = result;
}

// Drops the dialog's waiting events and frees the record, without a message to the procedure.
// Pointers to it must not be used as a HeadlessDialog afterwards.
void HeadlessWindowSystem::destroyDialog(Dialog* dialog) {
    std::erase_if(posted, [&](const Posted& event) { return event.dialog == dialog; });
    dialogs.remove_if([&](const auto& d) { return d.get() == dialog; });
}

void HeadlessWindowSystem::setUserData(Dialog* dialog, std::intptr_t data) {
    if (live(dialog)) static_cast<HeadlessDialog*>(dialog)->data = data;
}

std::intptr_t HeadlessWindowSystem::userData(Dialog* dialog) {
    return live(dialog) ? static_cast<HeadlessDialog*>(dialog)->data : 0;
}

Dialog* HeadlessWindowSystem::parentOf(Dialog* dialog) {
    return live(dialog) ? static_cast<HeadlessDialog*>(dialog)->owner : nullptr;
}

// Delivers at most one event, for whichever dialog it belongs to, and does not wait when there is
// none. The event is copied and removed first, so a procedure that pumps again gets the next one.
void HeadlessWindowSystem::pumpOne() {
    servicePollers();
    if (posted.empty()) return;
    const Posted event = posted.front();
    posted.pop_front();
    deliver(event);
}

// Nothing is checked here. Whether the dialog lives and the control can be clicked is decided on
// delivery, so a control enabled in between does get the click.
void HeadlessWindowSystem::postClick(Dialog* dialog, std::uint16_t id) {
    posted.push_back({dialog, Posted::Kind::click, id, 0, {}});
}

void HeadlessWindowSystem::postCommand(Dialog* dialog, std::uint16_t command) {
    posted.push_back({dialog, Posted::Kind::command, command, 0, {}});
}

void HeadlessWindowSystem::postDrop(Dialog* dialog, const DroppedPaths& paths) {
    posted.push_back({dialog, Posted::Kind::drop, 0, 0, paths});
}

// The index is checked on delivery, against the entries the control has by then.
void HeadlessWindowSystem::postComboChoice(Dialog* dialog, std::uint16_t id, std::int32_t index) {
    posted.push_back({dialog, Posted::Kind::choice, id, index, {}});
}

// Sleeps the full time when the queue is empty, and nothing cuts the sleep short. With an event
// waiting it returns at once, and a negative time counts as 0.
void HeadlessWindowSystem::waitForEvent(std::int32_t milliseconds) {
    if (posted.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(std::max(milliseconds, 0)));
}

// The one place where posted events reach a procedure. An event whose dialog is gone is dropped.
void HeadlessWindowSystem::deliver(const Posted& event) {
    if (!live(event.dialog)) return;
    auto* dialog = static_cast<HeadlessDialog*>(event.dialog);
    switch (event.kind) {
    case Posted::Kind::click:
        deliverClick(dialog, event.id);
        break;
    case Posted::Kind::command:
        // As on a screen: a greyed menu item cannot be chosen.
        if (menuItemEnabled(dialog, event.id)) dialog->procedure(dialog, windowmessage::kCommand, event.id, 0);
        break;
    case Posted::Kind::drop:
        // Only a dialog that still has a menu is told of dropped files.
        if (!dialog->menus.empty()) {
            // The procedure gets the address of the paths inside the event, which is valid only
            // during this call; it must copy what it wants to keep.
            dialog->procedure(dialog, windowmessage::kDropFiles, 0, reinterpret_cast<std::intptr_t>(&event.paths));
        }
        break;
    case Posted::Kind::choice: {
        Control* control = find(dialog, event.id);
        if (control == nullptr || !control->visible || !control->enabled) break;
        if (event.index < 0 || event.index >= static_cast<std::int32_t>(control->entries.size())) break;
        // Stored before the procedure is called, so that it reads the new selection.
        control->selection = event.index;
        // The notification code goes in the high 16 bits and the control id in the low 16. Tabs
        // use code 0, so the procedure sees the bare id, just as for a click.
        const std::uint16_t code = control->form.kind == ControlKind::tabs ? 0 : kComboSelectionChanged;
        dialog->procedure(dialog, windowmessage::kCommand, (static_cast<std::uintptr_t>(code) << 16) | event.id, 0);
        break;
    }
    }
}

namespace {
// Finds the first item with that command in any menu. Id 0 matches nothing, even where items carry
// it. The pointer holds only until the menus change.
MenuItemTemplate* findMenuItem(std::vector<MenuTemplate>& menus, std::uint16_t command) {
    for (MenuTemplate& menu : menus) {
        for (MenuItemTemplate& item : menu.items) {
            if (item.id == command && command != 0) return &item;
        }
    }
    return nullptr;
}

// Erasing first means that adding a value twice leaves one copy, and one removal is enough to
// clear it.
void setMember(std::vector<std::uint16_t>& set, std::uint16_t value, bool member) {
    std::erase(set, value);
    if (member) set.push_back(value);
}
}  // namespace

// The list holds what is disabled, so a command that was never mentioned counts as enabled. The
// mark is kept even if no menu has the command yet, and applies once such an item is inserted.
void HeadlessWindowSystem::enableMenuItem(Dialog* dialog, std::uint16_t command, bool enable) {
    if (live(dialog)) setMember(static_cast<HeadlessDialog*>(dialog)->disabledCommands, command, !enable);
}

// The command must be in a menu and not be disabled. Removing an item therefore also stops posted
// commands for it in deliver.
bool HeadlessWindowSystem::menuItemEnabled(Dialog* dialog, std::uint16_t command) {
    if (!live(dialog)) return false;
    auto* d = static_cast<HeadlessDialog*>(dialog);
    return findMenuItem(d->menus, command) != nullptr &&
           std::find(d->disabledCommands.begin(), d->disabledCommands.end(), command) == d->disabledCommands.end();
}

void HeadlessWindowSystem::checkMenuItem(Dialog* dialog, std::uint16_t command, bool checked) {
    if (live(dialog)) setMember(static_cast<HeadlessDialog*>(dialog)->checkedCommands, command, checked);
}

// Unlike menuItemEnabled, this does not ask whether a menu still has the command.
bool HeadlessWindowSystem::menuItemChecked(Dialog* dialog, std::uint16_t command) {
    if (!live(dialog)) return false;
    const auto& checked = static_cast<HeadlessDialog*>(dialog)->checkedCommands;
    return std::find(checked.begin(), checked.end(), command) != checked.end();
}

// A position past the end appends: 9 in a menu of 3 items becomes 3. An unknown menu is ignored.
// Only the dialog's own copy of the menus changes.
void HeadlessWindowSystem::insertMenuItem(Dialog* dialog, std::size_t menu, std::size_t position,
                                          const MenuItemTemplate& item) {
    if (!live(dialog)) return;
    auto& menus = static_cast<HeadlessDialog*>(dialog)->menus;
    if (menu >= menus.size()) return;
    auto& items = menus[menu].items;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(position, items.size())), item);
}

// Marks for the removed command stay, so an item inserted later with the same id is disabled or
// checked as before.
void HeadlessWindowSystem::removeMenuItem(Dialog* dialog, std::size_t menu, std::size_t position) {
    if (!live(dialog)) return;
    auto& menus = static_cast<HeadlessDialog*>(dialog)->menus;
    if (menu < menus.size() && position < menus[menu].items.size()) {
        menus[menu].items.erase(menus[menu].items.begin() + static_cast<std::ptrdiff_t>(position));
    }
}

// Later menus move down by one: after menu 1 is removed, the former menu 2 is menu 1. Once the
// last is gone, the dialog gets no more dropped files.
void HeadlessWindowSystem::removeMenu(Dialog* dialog, std::size_t menu) {
    if (!live(dialog)) return;
    auto& menus = static_cast<HeadlessDialog*>(dialog)->menus;
    if (menu < menus.size()) menus.erase(menus.begin() + static_cast<std::ptrdiff_t>(menu));
}

// Returns a copy, so changing it does not change the dialog.
std::vector<MenuTemplate> HeadlessWindowSystem::menuBar(Dialog* dialog) {
    return live(dialog) ? static_cast<HeadlessDialog*>(dialog)->menus : std::vector<MenuTemplate>();
}

// The selection goes with the entries, since its index would no longer refer to anything.
void HeadlessWindowSystem::clearList(Dialog* dialog, std::uint16_t id) {
    if (Control* control = find(dialog, id)) {
        control->entries.clear();
        control->selection = -1;
    }
}

void HeadlessWindowSystem::addListText(Dialog* dialog, std::uint16_t id, const std::string& text) {
    if (Control* control = find(dialog, id)) control->entries.push_back(text);
}

std::vector<std::string> HeadlessWindowSystem::listTexts(Dialog* dialog, std::uint16_t id) {
    Control* control = find(dialog, id);
    return control != nullptr ? control->entries : std::vector<std::string>();
}

// Lists and tabs use the same fields as combo boxes, so their selection follows the rules of the
// combo functions.
std::int32_t HeadlessWindowSystem::listSelection(Dialog* dialog, std::uint16_t id) {
    return comboSelection(dialog, id);
}

void HeadlessWindowSystem::setListSelection(Dialog* dialog, std::uint16_t id, std::int32_t row) {
    setComboSelection(dialog, id, row);
}

// The first tab added becomes the selected one, whereas entries added to a list or combo box
// select nothing.
void HeadlessWindowSystem::addTab(Dialog* dialog, std::uint16_t id, const std::string& title) {
    if (Control* control = find(dialog, id)) {
        control->entries.push_back(title);
        if (control->selection < 0) control->selection = 0;
    }
}

std::int32_t HeadlessWindowSystem::tabSelection(Dialog* dialog, std::uint16_t id) {
    return comboSelection(dialog, id);
}

void HeadlessWindowSystem::setTabSelection(Dialog* dialog, std::uint16_t id, std::int32_t tab) {
    setComboSelection(dialog, id, tab);
}

void HeadlessWindowSystem::deliverClick(HeadlessDialog* dialog, std::uint16_t id) {
    Control* control = find(dialog, id);
    // As on a screen: what is hidden or greyed cannot be clicked.
    if (control == nullptr || !control->visible || !control->enabled) return;
    // Toggled before the procedure is called, so that it reads the new state. Any state other than
    // 0 turns to 0. Other kinds of control do not change on a click here.
    if (control->form.kind == ControlKind::checkBox) control->checkState = control->checkState == 0 ? 1 : 0;
    dialog->procedure(dialog, windowmessage::kCommand, id, 0);
}

// The common lookup for controls: null for a dead dialog or unknown id, and the first match if an
// id occurs twice. Controls are added only in make, so the pointer holds as long as the dialog
// does.
HeadlessWindowSystem::Control* HeadlessWindowSystem::find(Dialog* dialog, std::uint16_t id) {
    if (!live(dialog)) return nullptr;
    for (Control& control : static_cast<HeadlessDialog*>(dialog)->controls) {
        if (control.form.id == id) return &control;
    }
    return nullptr;
}

bool HeadlessWindowSystem::hasItem(Dialog* dialog, std::uint16_t id) {
    return find(dialog, id) != nullptr;
}

void HeadlessWindowSystem::setItemText(Dialog* dialog, std::uint16_t id, const std::string& text) {
    Control* control = find(dialog, id);
    if (control == nullptr) return;
    control->text = text;
    // The observer is told after the text is stored, and also when the text is the same as before.
    // The cast holds because find has already confirmed the dialog.
    if (observer != nullptr) observer->itemTextChanged(dialog, static_cast<HeadlessDialog*>(dialog)->name, id, text);
}

std::string HeadlessWindowSystem::itemText(Dialog* dialog, std::uint16_t id) {
    Control* control = find(dialog, id);
    return control != nullptr ? control->text : std::string();
}

void HeadlessWindowSystem::setCheck(Dialog* dialog, std::uint16_t id, std::int32_t state) {
    if (Control* control = find(dialog, id)) control->checkState = state;
}

std::int32_t HeadlessWindowSystem::check(Dialog* dialog, std::uint16_t id) {
    Control* control = find(dialog, id);
    return control != nullptr ? control->checkState : 0;
}

// Returns the new entry's index, or -1 without such a control. Entries stay in the order they were
// added.
std::int32_t HeadlessWindowSystem::addComboText(Dialog* dialog, std::uint16_t id, const std::string& text) {
    Control* control = find(dialog, id);
    if (control == nullptr) return -1;
    control->entries.push_back(text);
    return static_cast<std::int32_t>(control->entries.size()) - 1;
}

std::vector<std::string> HeadlessWindowSystem::comboTexts(Dialog* dialog, std::uint16_t id) {
    Control* control = find(dialog, id);
    return control != nullptr ? control->entries : std::vector<std::string>();
}

// An index outside the entries clears the selection: with 3 entries, 2 is kept and 3 becomes -1.
// Entries must therefore be added before one is selected.
void HeadlessWindowSystem::setComboSelection(Dialog* dialog, std::uint16_t id, std::int32_t index) {
    Control* control = find(dialog, id);
    if (control == nullptr) return;
    control->selection = index >= 0 && index < static_cast<std::int32_t>(control->entries.size()) ? index : -1;
}

std::int32_t HeadlessWindowSystem::comboSelection(Dialog* dialog, std::uint16_t id) {
    Control* control = find(dialog, id);
    return control != nullptr ? control->selection : -1;
}

void HeadlessWindowSystem::setItemIcon(Dialog* dialog, std::uint16_t id, IconName icon) {
    if (Control* control = find(dialog, id)) control->icon = icon;
}

void HeadlessWindowSystem::setItemBitmap(Dialog* dialog, std::uint16_t id, const Bitmap& bitmap) {
    if (Control* control = find(dialog, id)) control->bitmap = bitmap;
}

// Both values are stored as given, without limiting the position to the range.
void HeadlessWindowSystem::setProgress(Dialog* dialog, std::uint16_t id, std::int32_t position, std::int32_t range) {
    Control* control = find(dialog, id);
    if (control == nullptr) return;
    control->position = position;
    control->range = range;
}

void HeadlessWindowSystem::enableItem(Dialog* dialog, std::uint16_t id, bool enable) {
    if (Control* control = find(dialog, id)) control->enabled = enable;
}

// Hiding a control also makes deliver ignore clicks and choices for it.
void HeadlessWindowSystem::showItem(Dialog* dialog, std::uint16_t id, bool visible) {
    if (Control* control = find(dialog, id)) control->visible = visible;
}

// Reports the control's own flag, which does not depend on whether the dialog is shown.
bool HeadlessWindowSystem::itemVisible(Dialog* dialog, std::uint16_t id) {
    Control* control = find(dialog, id);
    return control != nullptr && control->visible;
}

PixelRect HeadlessWindowSystem::itemRect(Dialog* dialog, std::uint16_t id) {
    Control* control = find(dialog, id);
    return control != nullptr ? control->rect : PixelRect{};
}

void HeadlessWindowSystem::setItemRect(Dialog* dialog, std::uint16_t id, const PixelRect& rect) {
    if (Control* control = find(dialog, id)) control->rect = rect;
}

// Gives the height in pixels; the dialog and control do not matter. A width of 100 holds 100 / 6 =
// 16 columns, so an unbroken word of 20 characters takes 2 lines, or 26 pixels.
std::int32_t HeadlessWindowSystem::measureWrappedText(Dialog*, std::uint16_t, const std::string& text,
                                                      std::int32_t width) {
    return wrappedLines(text, width / kCharWidth) * kLineHeight;
}

// Only records the state: events are still delivered to a hidden dialog.
void HeadlessWindowSystem::showDialog(Dialog* dialog, bool visible) {
    if (live(dialog)) static_cast<HeadlessDialog*>(dialog)->visible = visible;
}

bool HeadlessWindowSystem::itemEnabled(Dialog* dialog, std::uint16_t id) {
    const Control* control = find(dialog, id);
    return control != nullptr && control->enabled;
}

bool HeadlessWindowSystem::dialogVisible(Dialog* dialog) {
    return live(dialog) && static_cast<HeadlessDialog*>(dialog)->visible;
}

void HeadlessWindowSystem::setTitle(Dialog* dialog, const std::string& title) {
    if (live(dialog)) static_cast<HeadlessDialog*>(dialog)->title = title;
}

std::string HeadlessWindowSystem::title(Dialog* dialog) {
    return live(dialog) ? static_cast<HeadlessDialog*>(dialog)->title : std::string();
}

// The window's size moved to the origin, as control rectangles are relative to the dialog and not
// to the screen.
PixelRect HeadlessWindowSystem::clientRect(Dialog* dialog) {
    if (!live(dialog)) return {};
    const PixelRect& window = static_cast<HeadlessDialog*>(dialog)->window;
    return {0, 0, window.width(), window.height()};
}

// The top left corner stays: a window at 10, 20 set to 300 by 200 ends at 310, 220.
void HeadlessWindowSystem::setClientSize(Dialog* dialog, std::int32_t width, std::int32_t height) {
    if (!live(dialog)) return;
    PixelRect& window = static_cast<HeadlessDialog*>(dialog)->window;
    window.right = window.left + width;
    window.bottom = window.top + height;
}

PixelRect HeadlessWindowSystem::windowRect(Dialog* dialog) {
    return live(dialog) ? static_cast<HeadlessDialog*>(dialog)->window : PixelRect{};
}

void HeadlessWindowSystem::moveDialog(Dialog* dialog, std::int32_t left, std::int32_t top) {
    if (!live(dialog)) return;
    PixelRect& window = static_cast<HeadlessDialog*>(dialog)->window;
    // The new rectangle is complete before it is assigned, so width and height still come from the
    // old one and the size is kept.
    window = {left, top, left + window.width(), top + window.height()};
}

PixelRect HeadlessWindowSystem::screenRect() {
    return {0, 0, kScreenWidth, kScreenHeight};
}

PixelRect HeadlessWindowSystem::workArea(Dialog*) {
    // A panel along the top, as desktops have.
    return {0, 24, kScreenWidth, kScreenHeight};
}

// Takes one queued choice per call, whatever the kind or start folder. Without a choice it returns
// false and leaves chosenPath as it was.
bool HeadlessWindowSystem::browse(BrowseKind, const std::string& title, const std::vector<FileTypeFilter>& filters,
                                  const std::string&, std::string& chosenPath) {
    const ModalScope modal(*this);
    // Recorded before the answer is looked up, so a cancelled dialog leaves its title and filters
    // to read too.
    browseTitle = title;
    browseFilters = filters;
    // Pollers run once, before the queue is tested, so a choice that one of them queues still
    // answers this dialog.
    servicePollers();
    if (browseChoices.empty()) return false;
    chosenPath = browseChoices.front();
    browseChoices.pop_front();
    return true;
}

IconName HeadlessWindowSystem::itemIcon(Dialog* dialog, std::uint16_t id) {
    Control* control = find(dialog, id);
    return control != nullptr ? control->icon : IconName::none;
}

std::pair<std::uint32_t, std::uint32_t> HeadlessWindowSystem::itemBitmapSize(Dialog* dialog, std::uint16_t id) {
    Control* control = find(dialog, id);
    return control != nullptr ? std::make_pair(control->bitmap.width, control->bitmap.height)
                              : std::make_pair(0U, 0U);
}

// A missing control gives 0, 0, while one whose progress was never set gives 0, 100.
std::pair<std::int32_t, std::int32_t> HeadlessWindowSystem::itemProgress(Dialog* dialog, std::uint16_t id) {
    Control* control = find(dialog, id);
    return control != nullptr ? std::make_pair(control->position, control->range) : std::make_pair(0, 0);
}

}  // namespace platform
