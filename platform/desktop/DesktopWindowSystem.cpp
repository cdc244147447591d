#include "platform/desktop/DesktopWindowSystem.h"

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <thread>

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/dnd.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "platform/desktop/DesktopChooser.h"
#include "platform/desktop/DesktopIcons.h"
#include "platform/desktop/NativeTextScroll.h"
#include "platform/desktop/NativeWindowFit.h"
#include "platform/desktop/NativeWindowActivation.h"
#include "platform/desktop/NestableTicker.h"
#include "platform/desktop/ToolkitDialogs.h"

namespace platform::desktop {
namespace {
// How often a modal dialog looks whether the program was told to end.
constexpr int kEndWatchMilliseconds = 100;

class TemplateDialog;

class TemplateFrame;

// How many repaints of a window just made let the toolkit handle its drawing events first: enough for the
// display to have answered its showing.
constexpr int kRepaintsThatLetTheToolkitDraw = 8;

struct DesktopDialog : Dialog {
    wxTopLevelWindow* window = nullptr;
    TemplateDialog* dialogWindow = nullptr;  // a dialog without menus
    TemplateFrame* frame = nullptr;          // a main window
    std::string name;
    DialogProcedure procedure = nullptr;
    std::intptr_t data = 0;
    Dialog* owner = nullptr;
    bool modal = false;
    int repaints = 0;  // asked for since it was made
    std::map<std::uint16_t, wxWindow*> controls;
    std::map<std::uint16_t, ControlKind> kinds;
    std::map<std::uint16_t, std::string> texts;  // as set, before wrapping
    std::map<std::uint16_t, IconName> icons;     // what each icon control shows
};

// Text as a label shows it: '\r' and "\r\n" are line breaks.
wxString labelOf(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines += text[i];
        }
    }
    return wxString::FromUTF8(lines);
}

constexpr int kWrapMargin = 2;

// The longest start of the text, at least one character, that is no wider than width pixels.
std::size_t fittingStart(wxWindow* window, const wxString& text, int width) {
    std::size_t fits = 1;
    std::size_t tooLong = text.length();
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        if (window->GetTextExtent(text.Left(middle)).x <= width) {
            fits = middle;
        } else {
            tooLong = middle;
        }
    }
    return fits;
}

// The text word-wrapped at width pixels in the window's font: greedy by words, and a word wider than a
// line (a long file name) broken between characters. Labels show these lines and are measured by them:
// one rule, so a text is never clipped and never followed by empty lines.
wxString wrappedText(wxWindow* window, const wxString& text, int width) {
    // The label draws a line up to a pixel or two wider than its measured extent: lines keep clear of
    // the edge.
    width -= kWrapMargin;
    wxArrayString lines;
    for (const wxString& paragraph : wxSplit(text, '\n', '\0')) {
        wxString line;
        bool lineStarted = false;
        for (const wxString& word : wxSplit(paragraph, ' ', '\0')) {
            wxString candidate = lineStarted ? line + " " + word : word;
            if (lineStarted && window->GetTextExtent(candidate).x > width) {
                lines.Add(line);
                candidate = word;
            }
            while (candidate.length() > 1 && window->GetTextExtent(candidate).x > width) {
                const std::size_t fit = fittingStart(window, candidate, width);
                lines.Add(candidate.Left(fit));
                candidate = candidate.Mid(fit);
            }
            line = candidate;
            lineStarted = true;
        }
        lines.Add(line);
    }
    return wxJoin(lines, '\n', '\0');
}

// Shows the text in the label wrapped at the label's width.
void showWrapped(wxStaticText* label, const std::string& text) {
    label->SetLabelText(wrappedText(label, labelOf(text), label->GetSize().x));
}

// A strip of tabs without pages of its own.
class TabStrip : public wxNotebook {
public:
    TabStrip(wxWindow* parent, const wxPoint& place, const wxSize& size)
        : wxNotebook(parent, wxID_ANY, place, wxSize(size.x, parent->GetCharHeight() * 2 + 10)) {}

    void addTab(const wxString& title) { AddPage(new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(0, 0)), title); }
};

// Makes the template's controls on the surface (the dialog, or the panel of a main window) and
// records them in the dialog record.
void makeControls(wxWindow* surface, const DialogTemplate& form, DesktopDialog* record);

// The events of a window's controls and menus, as the dialog procedure receives them.
void bindEvents(wxTopLevelWindow* window, DesktopDialog* record);

class TemplateDialog : public wxDialog {
public:
    TemplateDialog(wxWindow* parent, const DialogTemplate& form, DesktopDialog* owner)
        : wxDialog(parent, wxID_ANY, wxString::FromUTF8(form.title), wxDefaultPosition, wxDefaultSize,
                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
        SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        SetIcons(programIcons());
        SetClientSize(ConvertDialogToPixels(wxSize(form.width, form.height)));
        makeControls(this, form, owner);
        bindEvents(this, owner);
        // Escape goes to the window, which answers it as its Cancel or No does; the toolkit's own answer
        // looks for buttons of its own ids, which these windows do not have.
        Bind(wxEVT_CHAR_HOOK, [owner](wxKeyEvent& event) {
            if (event.GetKeyCode() != WXK_ESCAPE || event.HasAnyModifiers() || owner->procedure == nullptr) {
                event.Skip();
                return;
            }
            owner->procedure(owner, windowmessage::kEscape, 0, 0);
        });
    }
};

// Files dropped on a main window reach its procedure as one kDropFiles message with every path whole.
class PathDropTarget : public wxFileDropTarget {
public:
    explicit PathDropTarget(DesktopDialog* record) : record(record) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        DroppedPaths paths;
        for (const wxString& name : names) paths.push_back(std::string(name.fn_str()));
        if (paths.empty() || record->procedure == nullptr) return false;
        record->procedure(record, windowmessage::kDropFiles, 0, reinterpret_cast<std::intptr_t>(&paths));
        return true;
    }

private:
    DesktopDialog* record;
};

// A window with a menu bar: a frame whose panel holds the template's controls and takes drops.
class TemplateFrame : public wxFrame {
public:
    TemplateFrame(const DialogTemplate& form, DesktopDialog* owner)
        : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(form.title), wxDefaultPosition, wxDefaultSize,
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX) {
        panel = new wxPanel(this);
        panel->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        SetIcons(programIcons());
        SetMenuBar(makeMenuBar(form));
        SetAcceleratorTable(makeAccelerators(form));
        SetClientSize(panel->ConvertDialogToPixels(wxSize(form.width, form.height)));
        makeControls(panel, form, owner);
        dropTarget = new PathDropTarget(owner);
        panel->SetDropTarget(dropTarget);
        bindEvents(this, owner);
    }

    wxWindow* surface() { return panel; }
    PathDropTarget* drops() { return dropTarget; }

private:
    static wxMenuBar* makeMenuBar(const DialogTemplate& form) {
        auto* bar = new wxMenuBar();
        for (const MenuTemplate& menu : form.menus) {
            auto* items = new wxMenu();
            for (const MenuItemTemplate& item : menu.items) {
                if (item.id == 0) {
                    items->AppendSeparator();
                } else {
                    items->Append(item.id, wxString::FromUTF8(item.text));
                }
            }
            bar->Append(items, wxString::FromUTF8(menu.title));
        }
        return bar;
    }

    static wxAcceleratorTable makeAccelerators(const DialogTemplate& form) {
        std::vector<wxAcceleratorEntry> entries;
        for (const AcceleratorTemplate& key : form.accelerators) {
            int flags = (key.control ? wxACCEL_CTRL : 0) | (key.shift ? wxACCEL_SHIFT : 0);
            const int code = key.key == AcceleratorTemplate::kDeleteKey ? static_cast<int>(WXK_DELETE) : key.key;
            entries.emplace_back(flags == 0 ? wxACCEL_NORMAL : flags, code, key.command);
        }
        return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
    }

    wxPanel* panel;
    PathDropTarget* dropTarget;
};

// A control placed wholly outside the window (a button only a test reaches) cannot be seen, so the
// keyboard does not reach it either.
bool outsideTheWindow(const ControlTemplate& control, const DialogTemplate& dialog) {
    return control.x >= dialog.width || control.y >= dialog.height || control.x + control.width <= 0 ||
           control.y + control.height <= 0;
}

// A control given less room than its own parts need makes the toolkit print a critical line each time
// it is laid out (a check box of 10 dialog units is a pixel short of its box and label): it takes at
// least the size it asks for, growing to the right and around the middle of the layout's row.
void growToItsOwnSize(wxWindow* control) {
    const wxRect given = control->GetRect();
    // Its best size is never below the size it was given.
    const wxSize needed = control->GetBestSize();
    if (needed.x <= given.width && needed.y <= given.height) return;
    const int top = given.y - (needed.y - given.height) / 2;
    control->SetSize(given.x, top, std::max(needed.x, given.width), std::max(needed.y, given.height));
}

// The toolkit draws a group box's title across the frame's top line, at its very corner, so the text
// sits on the line. The title is a label of its own at the layout's top left, a little in, and the frame
// starts below it; the frame keeps its bottom, so whatever the layout put inside stays inside.
wxWindow* makeGroupBox(wxWindow* surface, const wxString& title, const wxPoint& place, const wxSize& size) {
    auto* label = new wxStaticText(surface, wxID_ANY, title);
    const int indent = surface->ConvertDialogToPixels(wxSize(2, 0)).x;
    label->Move(place.x + indent, place.y);
    const int drop = label->GetBestSize().y;
    auto* frame = new wxStaticBox(surface, wxID_ANY, wxString(), wxPoint(place.x, place.y + drop),
                                  wxSize(size.x, std::max(size.y - drop, 0)));
    frame->Lower();
    return frame;
}

// The space a scrolling text keeps between its frame and its lines, in pixels.
constexpr int kScrollingTextMargin = 6;

// A modal window starts with the focus on its default button, so that Enter answers it and the keys
// reach the window (a read-only list of files would otherwise take the focus and show a caret).
void focusDefaultButton(DesktopDialog& dialog) {
    for (const auto& [id, kind] : dialog.kinds) {
        wxWindow* control = dialog.controls[id];
        if (kind == ControlKind::defaultButton && control->IsShown() && control->IsEnabled()) {
            control->SetFocus();
            return;
        }
    }
}

// Shows the text in the scrolling text, its lines indented from the frame on both sides (lines that keep
// clear of the frame read as a list, not as text run into a box).
void showScrollingText(wxTextCtrl* field, const std::string& text) {
    field->ChangeValue(labelOf(text));
    wxTextAttr indented;
    const int tenthsOfMillimetre = std::max(1, field->FromDIP(kScrollingTextMargin) * 254 / 96);
    indented.SetLeftIndent(tenthsOfMillimetre);
    indented.SetRightIndent(tenthsOfMillimetre);
    field->SetStyle(0, field->GetLastPosition(), indented);
    field->ShowPosition(0);
}

void makeControl(wxWindow* surface, const ControlTemplate& form, DesktopDialog* record) {
    const wxPoint place = surface->ConvertDialogToPixels(wxPoint(form.x, form.y));
    const wxSize size = surface->ConvertDialogToPixels(wxSize(form.width, form.height));
    const wxString label = labelOf(form.text);
    wxWindow* control = nullptr;
    switch (form.kind) {
    case ControlKind::text:
    case ControlKind::centredText:
        control = new wxStaticText(surface, wxID_ANY, wxString(), place, size,
                                   wxST_NO_AUTORESIZE | (form.kind == ControlKind::centredText ? wxALIGN_CENTRE_HORIZONTAL : 0));
        showWrapped(static_cast<wxStaticText*>(control), form.text);
        break;
    case ControlKind::button:
    case ControlKind::defaultButton:
        control = new wxButton(surface, wxID_ANY, label, place, size);
        if (form.kind == ControlKind::defaultButton) static_cast<wxButton*>(control)->SetDefault();
        break;
    case ControlKind::checkBox:
        control = new wxCheckBox(surface, wxID_ANY, label, place, size);
        growToItsOwnSize(control);
        break;
    case ControlKind::icon:
        control = new wxStaticBitmap(surface, wxID_ANY, drawIcon(iconNamed(form.text), std::min(size.x, size.y)),
                                     place, size);
        break;
    case ControlKind::picture:
        control = new wxStaticBitmap(surface, wxID_ANY, wxNullBitmap, place, size);
        break;
    case ControlKind::progressBar:
        control = new wxGauge(surface, wxID_ANY, 100, place, size);
        break;
    case ControlKind::comboBox:
        // A layout's combo-box height includes its open list; the closed box takes the toolkit's height.
        control = new wxComboBox(surface, wxID_ANY, wxString(), place, wxSize(size.x, -1), 0, nullptr, wxCB_READONLY);
        break;
    case ControlKind::edit:
        control = new wxTextCtrl(surface, wxID_ANY, label, place, size);
        break;
    case ControlKind::listBox:
        control = new wxListBox(surface, wxID_ANY, place, size, 0, nullptr, wxLB_SINGLE);
        break;
    case ControlKind::groupBox:
        control = makeGroupBox(surface, label, place, size);
        break;
    case ControlKind::tabs:
        // Only the strip of tabs: the controls of each tab are the window's own, shown and hidden by it.
        control = new TabStrip(surface, place, size);
        break;
    case ControlKind::scrollingText:
        control = new wxTextCtrl(surface, wxID_ANY, label, place, size, wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
        break;
    }
    record->controls[form.id] = control;
    record->kinds[form.id] = form.kind;
    if (form.kind == ControlKind::icon) {
        record->icons[form.id] = iconNamed(form.text);
    } else {
        record->texts[form.id] = form.text;
    }
}

// What a scrolling text keeps around its lines: its frame, the text's own margins and the scroll bar
// beside them. Its text is measured in what is left, so that a text measured to fit shows whole.
wxSize scrollingTextInset(wxWindow* item) {
    constexpr int kTextViewMargins = 8;  // the text view's own margins, on both sides together, and some
    const wxSize frame = item->GetSize() - item->GetClientSize();
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, item);
    const int margins = 2 * kScrollingTextMargin + kTextViewMargins;
    return {frame.x + margins + std::max(scrollBar, 0), frame.y + margins};
}

// A layout gives a combo box its place by the top of its closed box, a little taller than a line.
constexpr int kClosedComboHeight = 14;  // dialog units, the toolkit's closed box and then some
constexpr int kOneLineHeight = 12;

// How far the middle of a one-line label or check box lies from the middle of the combo box's row, in
// dialog units; -1 when it is no label of that row (not on it, or not to its left).
int distanceFromTheRow(const ControlTemplate& control, const ControlTemplate& combo) {
    if (control.kind != ControlKind::text && control.kind != ControlKind::checkBox) return -1;
    const int middle = control.y + control.height / 2;
    if (control.height > kOneLineHeight || middle < combo.y || middle > combo.y + kClosedComboHeight ||
        control.x + control.width > combo.x) {
        return -1;
    }
    return std::abs(middle - (combo.y + kClosedComboHeight / 2));
}

// The height of the text that a label shows, one line a line, in its font.
int shownTextHeight(wxWindow* label) {
    wxClientDC measure(label);
    measure.SetFont(label->GetFont());
    wxCoord width = 0;
    wxCoord height = 0;
    measure.GetMultiLineTextExtent(label->GetLabel(), &width, &height);
    return height;
}

// The toolkit's closed combo box is taller than a line of text and shows its text in its middle, while a
// label shows its text at its top: a label placed by the layout's units sits above the box's text. Each
// label of a combo box's row is moved so that the middle of its text is the middle of the box (a check
// box shows its box and text in its own middle). Where the controls of several tabs share the window,
// a label belongs to the combo box whose row it is nearest the middle of.
void levelLabelsWithComboBoxes(const DialogTemplate& form, DesktopDialog* record) {
    for (const ControlTemplate& each : form.controls) {
        const ControlTemplate* nearest = nullptr;
        int nearestDistance = 0;
        for (const ControlTemplate& combo : form.controls) {
            if (combo.kind != ControlKind::comboBox) continue;
            const int distance = distanceFromTheRow(each, combo);
            if (distance >= 0 && (nearest == nullptr || distance < nearestDistance)) {
                nearest = &combo;
                nearestDistance = distance;
            }
        }
        if (nearest == nullptr) continue;
        const wxRect box = record->controls[nearest->id]->GetRect();
        wxWindow* label = record->controls[each.id];
        const wxRect rect = label->GetRect();
        const int shown = each.kind == ControlKind::text ? shownTextHeight(label) : rect.height;
        label->Move(rect.x, box.y + box.height / 2 - shown / 2);
    }
}

void makeControls(wxWindow* surface, const DialogTemplate& form, DesktopDialog* record) {
    for (const ControlTemplate& control : form.controls) {
        makeControl(surface, control, record);
        if (outsideTheWindow(control, form)) record->controls[control.id]->DisableFocusFromKeyboard();
    }
    levelLabelsWithComboBoxes(form, record);
}

std::uint16_t idOf(const DesktopDialog* record, wxObject* control) {
    for (const auto& [id, window] : record->controls) {
        if (window == control) return id;
    }
    return 0;
}

void bindEvents(wxTopLevelWindow* window, DesktopDialog* record) {
    const auto send = [record](std::uintptr_t wParam) {
        if (record->procedure != nullptr) record->procedure(record, windowmessage::kCommand, wParam, 0);
    };
    const auto command = [record, send](std::uint16_t code) {
        return [record, send, code](wxCommandEvent& event) {
            const std::uint16_t id = idOf(record, event.GetEventObject());
            if (id != 0) send((static_cast<std::uintptr_t>(code) << 16) | id);
        };
    };
    window->Bind(wxEVT_BUTTON, command(0));
    window->Bind(wxEVT_CHECKBOX, command(0));
    window->Bind(wxEVT_COMBOBOX, command(kComboSelectionChanged));
    window->Bind(wxEVT_LISTBOX, command(kListSelectionChanged));
    window->Bind(wxEVT_LISTBOX_DCLICK, command(kListDoubleClicked));
    window->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [record, send](wxBookCtrlEvent& event) {
        const std::uint16_t id = idOf(record, event.GetEventObject());
        if (id != 0) send(id);
    });
    window->Bind(wxEVT_MENU, [send](wxCommandEvent& event) { send(static_cast<std::uint16_t>(event.GetId())); });
    // The window decides what its close box does; it ends only through endDialog or destroyDialog.
    window->Bind(wxEVT_CLOSE_WINDOW, [record](wxCloseEvent& event) {
        if (record->procedure != nullptr) record->procedure(record, windowmessage::kClose, 0, 0);
        if (event.CanVeto()) event.Veto();
    });
}

// The toolkit's application object: it opens the display; the program's own loop and the dialogs'
// loops do the rest.
class DesktopApplication : public wxApp {
public:
    bool OnInit() override { return true; }
};

class DesktopWindowSystem : public WindowSystem {
public:
    ~DesktopWindowSystem() override {
        pollerTicker.reset();
        for (DesktopDialog* dialog : std::vector<DesktopDialog*>(dialogs.begin(), dialogs.end())) destroyDialog(dialog);
        delete pumpLoop;
        // A toolkit that did not start has cleaned up after itself; cleaning up again would show its
        // pending messages in a box on the display it could not open.
        if (started) wxEntryCleanup();
    }

    bool start() {
        static char name[] = "vostrandimeko";
        static char* arguments[] = {name, nullptr};
        int count = 1;
        wxApp::SetInstance(new DesktopApplication());
        if (!wxEntryStart(count, arguments)) return false;
        if (!wxTheApp->CallOnInit()) {
            wxEntryCleanup();
            return false;
        }
        wxInitAllImageHandlers();
        useProgramIconForEveryWindow();
        pumpLoop = new wxGUIEventLoop();
        // The pollers are serviced from whichever event loop runs: the program's own pumps, the loops of
        // modal dialogs and choosers alike, and the loop of a window that a poller shows itself.
        pollerTicker = std::make_unique<NestableTicker>(std::chrono::milliseconds(kPollerIntervalMilliseconds), [this] {
            lastPollerService = std::chrono::steady_clock::now();
            servicePollers();
            wxWakeUpIdle();
        });
        started = true;
        return true;
    }

    Dialog* createDialog(const DialogTemplate& form, Dialog* owner, DialogProcedure procedure,
                         std::intptr_t parameter) override {
        DesktopDialog* dialog = make(form, owner, procedure, false);
        if (procedure != nullptr) procedure(dialog, windowmessage::kInitDialog, 0, parameter);
        return dialog;
    }

    std::int32_t runModalDialog(const DialogTemplate& form, Dialog* owner, DialogProcedure procedure,
                                std::intptr_t parameter) override {
        DesktopDialog* dialog = make(form, owner, procedure, true);
        if (procedure != nullptr) procedure(dialog, windowmessage::kInitDialog, 0, parameter);
        // Told once the dialog is on the screen and its own loop runs.
        dialog->window->CallAfter([this, dialog] {
            // The dialog may have ended (a signal ends every waiting window) before its turn came.
            if (find(dialog) == nullptr) return;
            focusDefaultButton(*dialog);
            if (observer != nullptr) observer->dialogShown(dialog, dialog->name);
        });
        const ModalScope modal(*this);
        const int result = dialog->dialogWindow != nullptr ? showModalUntilEnd(*dialog->dialogWindow, 0) : -1;
        destroyDialog(dialog);
        return result;
    }

    void endDialog(Dialog* dialog, std::int32_t result) override {
        DesktopDialog* d = find(dialog);
        if (d == nullptr) return;
        if (d->modal && d->dialogWindow->IsModal()) {
            d->dialogWindow->EndModal(result);
        } else if (d->modal) {
            d->dialogWindow->SetReturnCode(result);
        }
    }

    void destroyDialog(Dialog* dialog) override {
        DesktopDialog* d = find(dialog);
        if (d == nullptr) return;
        std::erase(dialogs, d);
        // The toolkit deletes the window later, at its idle time: hidden now, it is gone for the user.
        d->window->Hide();
        d->window->Destroy();
        idleTimeDue = true;
        delete d;
    }

    void setUserData(Dialog* dialog, std::intptr_t data) override {
        if (DesktopDialog* d = find(dialog)) d->data = data;
    }
    std::intptr_t userData(Dialog* dialog) override {
        DesktopDialog* d = find(dialog);
        return d != nullptr ? d->data : 0;
    }
    // An owner that has gone (the main window closed while its message waited) is none: measured, it
    // would place the dialog around the screen's corner.
    Dialog* parentOf(Dialog* dialog) override {
        DesktopDialog* d = find(dialog);
        return d != nullptr ? find(d->owner) : nullptr;
    }

    void pumpOne() override {
        servicePollersWhenDue();
        // The toolkit's loop dispatches one pending event; posted events (a click) follow.
        wxEventLoopBase* active = wxEventLoopBase::GetActive();
        wxEventLoopBase* loop = active != nullptr ? active : pumpLoop;
        wxEventLoopActivator activate(static_cast<wxEventLoopBase*>(loop));
        if (loop->Pending()) {
            loop->Dispatch();
            idleTimeDue = true;
        }
        if (wxTheApp != nullptr) wxTheApp->ProcessPendingEvents();
    }

    // Without a round through the toolkit's main context, which costs more than a text run.
    void pumpQueued() override {
        servicePollersWhenDue();
        if (wxTheApp != nullptr && wxTheApp->HasPendingEvents()) wxTheApp->ProcessPendingEvents();
    }

    bool hasItem(Dialog* dialog, std::uint16_t id) override { return control(dialog, id) != nullptr; }

    void setItemText(Dialog* dialog, std::uint16_t id, const std::string& text) override {
        wxWindow* item = control(dialog, id);
        if (item == nullptr) return;
        DesktopDialog* d = find(dialog);
        d->texts[id] = text;
        if (auto* label = dynamic_cast<wxStaticText*>(item)) {
            showWrapped(label, text);
        } else if (auto* field = dynamic_cast<wxTextCtrl*>(item)) {
            // A scrolling text shows its lines as a label does; an edit field takes the text as it is.
            if (d->kinds[id] == ControlKind::scrollingText) {
                showScrollingText(field, text);
            } else {
                field->ChangeValue(wxString::FromUTF8(text));
            }
        } else {
            item->SetLabel(labelOf(text));
        }
        if (observer != nullptr) observer->itemTextChanged(dialog, d->name, id, text);
    }

    std::string itemText(Dialog* dialog, std::uint16_t id) override {
        wxWindow* item = control(dialog, id);
        if (item == nullptr) return {};
        DesktopDialog* d = find(dialog);
        // What a person typed in a field; what a scrolling text was given, its line breaks as they came.
        auto* field = dynamic_cast<wxTextCtrl*>(item);
        if (field != nullptr && d->kinds[id] != ControlKind::scrollingText) return field->GetValue().ToStdString(wxConvUTF8);
        return d->texts[id];
    }

    void setCheck(Dialog* dialog, std::uint16_t id, std::int32_t state) override {
        if (auto* box = dynamic_cast<wxCheckBox*>(control(dialog, id))) box->SetValue(state != 0);
    }
    std::int32_t check(Dialog* dialog, std::uint16_t id) override {
        auto* box = dynamic_cast<wxCheckBox*>(control(dialog, id));
        return box != nullptr && box->GetValue() ? 1 : 0;
    }

    std::int32_t addComboText(Dialog* dialog, std::uint16_t id, const std::string& text) override {
        auto* combo = dynamic_cast<wxComboBox*>(control(dialog, id));
        return combo != nullptr ? combo->Append(wxString::FromUTF8(text)) : -1;
    }
    std::vector<std::string> comboTexts(Dialog* dialog, std::uint16_t id) override {
        std::vector<std::string> entries;
        if (auto* combo = dynamic_cast<wxComboBox*>(control(dialog, id))) {
            for (unsigned i = 0; i < combo->GetCount(); ++i) entries.push_back(combo->GetString(i).ToStdString(wxConvUTF8));
        }
        return entries;
    }
    void setComboSelection(Dialog* dialog, std::uint16_t id, std::int32_t index) override {
        auto* combo = dynamic_cast<wxComboBox*>(control(dialog, id));
        if (combo != nullptr) combo->SetSelection(index >= 0 && index < static_cast<int>(combo->GetCount()) ? index : wxNOT_FOUND);
    }
    std::int32_t comboSelection(Dialog* dialog, std::uint16_t id) override {
        auto* combo = dynamic_cast<wxComboBox*>(control(dialog, id));
        return combo != nullptr ? combo->GetSelection() : -1;
    }

    void setItemIcon(Dialog* dialog, std::uint16_t id, IconName icon) override {
        if (auto* picture = dynamic_cast<wxStaticBitmap*>(control(dialog, id))) {
            const wxSize size = picture->GetSize();
            picture->SetBitmap(drawIcon(icon, std::min(size.x, size.y)));
            find(dialog)->icons[id] = icon;
        }
    }
    IconName itemIcon(Dialog* dialog, std::uint16_t id) override {
        DesktopDialog* d = find(dialog);
        if (d == nullptr) return IconName::none;
        const auto icon = d->icons.find(id);
        return icon != d->icons.end() ? icon->second : IconName::none;
    }

    void setItemBitmap(Dialog* dialog, std::uint16_t id, const Bitmap& bitmap) override {
        auto* picture = dynamic_cast<wxStaticBitmap*>(control(dialog, id));
        if (picture == nullptr || bitmap.width == 0 || bitmap.height == 0) return;
        wxImage image(static_cast<int>(bitmap.width), static_cast<int>(bitmap.height));
        image.InitAlpha();
        unsigned char* rgb = image.GetData();
        unsigned char* alpha = image.GetAlpha();
        const std::size_t pixels = static_cast<std::size_t>(bitmap.width) * bitmap.height;
        for (std::size_t i = 0; i < pixels && 4 * i + 3 < bitmap.rgba.size(); ++i) {
            rgb[3 * i] = bitmap.rgba[4 * i];
            rgb[3 * i + 1] = bitmap.rgba[4 * i + 1];
            rgb[3 * i + 2] = bitmap.rgba[4 * i + 2];
            alpha[i] = bitmap.rgba[4 * i + 3];
        }
        picture->SetBitmap(wxBitmap(image));
    }

    void setItemBold(Dialog* dialog, std::uint16_t id, std::int32_t pointsLarger) override {
        wxWindow* item = control(dialog, id);
        if (item == nullptr) return;
        wxFont font = item->GetFont().Bold();
        font.SetPointSize(font.GetPointSize() + pointsLarger);
        item->SetFont(font);
    }

    void setProgress(Dialog* dialog, std::uint16_t id, std::int32_t position, std::int32_t range) override {
        if (auto* gauge = dynamic_cast<wxGauge*>(control(dialog, id))) {
            gauge->SetRange(std::max(range, 1));
            gauge->SetValue(std::clamp(position, 0, std::max(range, 1)));
        }
    }

    void enableItem(Dialog* dialog, std::uint16_t id, bool enable) override {
        if (wxWindow* item = control(dialog, id)) item->Enable(enable);
    }
    void showItem(Dialog* dialog, std::uint16_t id, bool visible) override {
        if (wxWindow* item = control(dialog, id)) item->Show(visible);
    }
    bool itemVisible(Dialog* dialog, std::uint16_t id) override {
        wxWindow* item = control(dialog, id);
        return item != nullptr && item->IsShown();
    }

    PixelRect itemRect(Dialog* dialog, std::uint16_t id) override {
        wxWindow* item = control(dialog, id);
        if (item == nullptr) return {};
        const wxRect rect = item->GetRect();
        return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    }
    void setItemRect(Dialog* dialog, std::uint16_t id, const PixelRect& rect) override {
        wxWindow* item = control(dialog, id);
        if (item == nullptr) return;
        item->SetSize(rect.left, rect.top, rect.width(), rect.height());
        if (auto* label = dynamic_cast<wxStaticText*>(item)) showWrapped(label, find(dialog)->texts[id]);
    }

    std::int32_t measureWrappedText(Dialog* dialog, std::uint16_t id, const std::string& text, std::int32_t width) override {
        wxWindow* item = control(dialog, id);
        if (item == nullptr) return 0;
        // A scrolling text answers the height it needs to show the text whole, its frame included.
        const bool scrolling = find(dialog)->kinds[id] == ControlKind::scrollingText;
        const wxSize inset = scrolling ? scrollingTextInset(item) : wxSize(0, 0);
        // Measured as the toolkit lays the wrapped lines out, line spacing included.
        wxClientDC measure(item);
        measure.SetFont(item->GetFont());
        wxCoord lineWidth = 0;
        wxCoord height = 0;
        measure.GetMultiLineTextExtent(wrappedText(item, labelOf(text), width - inset.x), &lineWidth, &height);
        return height + inset.y;
    }

    void showDialog(Dialog* dialog, bool visible) override {
        if (DesktopDialog* d = find(dialog)) d->window->Show(visible);
    }
    void setTitle(Dialog* dialog, const std::string& title) override {
        if (DesktopDialog* d = find(dialog)) d->window->SetTitle(wxString::FromUTF8(title));
    }
    std::string title(Dialog* dialog) override {
        DesktopDialog* d = find(dialog);
        return d != nullptr ? d->window->GetTitle().ToStdString(wxConvUTF8) : std::string();
    }
    PixelRect clientRect(Dialog* dialog) override {
        DesktopDialog* d = find(dialog);
        if (d == nullptr) return {};
        const wxSize size = d->window->GetClientSize();
        return {0, 0, size.x, size.y};
    }
    void setClientSize(Dialog* dialog, std::int32_t width, std::int32_t height) override {
        if (DesktopDialog* d = find(dialog)) d->window->SetClientSize(width, height);
    }
    PixelRect windowRect(Dialog* dialog) override {
        DesktopDialog* d = find(dialog);
        if (d == nullptr) return {};
        const wxRect rect = d->window->GetScreenRect();
        return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    }
    void moveDialog(Dialog* dialog, std::int32_t left, std::int32_t top) override {
        if (DesktopDialog* d = find(dialog)) d->window->Move(left, top);
    }
    // The screen a window without an owner is centred on: where the pointer is (NativeWindowFit.h).
    PixelRect screenRect() override {
        const wxRect rect = wxDisplay(screenForNewWindow()).GetGeometry();
        return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    }
    // A dialog about to show belongs on its owner's screen, or else on the pointer's.
    PixelRect workArea(Dialog* nearDialog) override {
        DesktopDialog* d = find(nearDialog);
        DesktopDialog* owner = d != nullptr ? find(d->owner) : nullptr;
        const unsigned screen = screenOfWindow(d != nullptr ? d->window : nullptr, owner != nullptr ? owner->window : nullptr);
        const wxRect rect = wxDisplay(screen).GetClientArea();
        return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    }
    // Raises the dialog. The toolkit's request for attention is not used: on a display without a
    // window manager it fails inside the toolkit.
    void bringToFront(Dialog* dialog) override {
        DesktopDialog* d = find(dialog);
        if (d != nullptr && d->window->IsShown()) d->window->Raise();
    }
    // The modal dialogs that show are presented after it, oldest first, so the one that waits for the
    // person stays on top; without a dialog (none made yet) they alone come forward.
    void presentWithActivationToken(Dialog* dialog, const std::string& activationToken) override {
        DesktopDialog* d = find(dialog);
        const bool presented = d != nullptr && d->window->IsShown();
        if (presented) platform::desktop::presentWithActivationToken(*d->window, activationToken);
        for (DesktopDialog* shown : dialogs) {
            if (shown == d || !shown->modal || !shown->window->IsShown()) continue;
            platform::desktop::presentWithActivationToken(*shown->window, presented ? std::string() : activationToken);
        }
    }
    void repaint(Dialog* dialog) override {
        DesktopDialog* d = find(dialog);
        if (d == nullptr) return;
        // A window shown a moment ago is drawn only once the toolkit has handled the display's answer to
        // its showing: for its first repaints the drawing events are handled first (the person's input
        // waits for the next poll). Later ones only draw what changed: handling the events at each would
        // cost a long conversion a fifth of its time.
        if (d->repaints < kRepaintsThatLetTheToolkitDraw) {
            ++d->repaints;
            wxEventLoopBase* active = wxEventLoopBase::GetActive();
            wxEventLoopBase* loop = active != nullptr ? active : pumpLoop;
            wxEventLoopActivator activate(loop);
            loop->YieldFor(wxEVT_CATEGORY_UI);
        }
        d->window->Update();
        if (observer != nullptr) observer->dialogRepainted(dialog, d->name);
    }

    void postClick(Dialog* dialog, std::uint16_t id) override {
        wxWindow* item = control(dialog, id);
        if (item == nullptr || !item->IsShown() || !item->IsEnabled()) return;
        wxEventType type = wxEVT_BUTTON;
        if (auto* box = dynamic_cast<wxCheckBox*>(item)) {
            box->SetValue(!box->GetValue());
            type = wxEVT_CHECKBOX;
        }
        auto* click = new wxCommandEvent(type, item->GetId());
        click->SetEventObject(item);
        item->GetEventHandler()->QueueEvent(click);
    }

    void waitForEvent(std::int32_t milliseconds) override {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        wxEventLoopBase* active = wxEventLoopBase::GetActive();
        wxEventLoopBase* loop = active != nullptr ? active : pumpLoop;
        wxEventLoopActivator activate(loop);
        giveIdleTimeWhenDue(*loop);
        // A request to end the program is an event too: the loop that waits hears it at once.
        while (!loop->Pending() && !(wxTheApp != nullptr && wxTheApp->HasPendingEvents()) && !endRequested() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void enableMenuItem(Dialog* dialog, std::uint16_t command, bool enable) override {
        if (wxMenuItem* item = menuItem(dialog, command)) item->Enable(enable);
    }
    bool menuItemEnabled(Dialog* dialog, std::uint16_t command) override {
        wxMenuItem* item = menuItem(dialog, command);
        return item != nullptr && item->IsEnabled();
    }
    void checkMenuItem(Dialog* dialog, std::uint16_t command, bool checked) override {
        wxMenuItem* item = menuItem(dialog, command);
        if (item == nullptr) return;
        if (!item->IsCheckable()) {
            if (!checked) return;
            // The toolkit fixes an item's kind when it is made: it is made again as a check item.
            wxMenu* menu = item->GetMenu();
            const std::size_t position = positionOf(menu, item);
            const wxString text = item->GetItemLabel();
            const bool enabled = item->IsEnabled();
            menu->Destroy(item);
            item = menu->Insert(position, command, text, wxString(), wxITEM_CHECK);
            item->Enable(enabled);
        }
        item->Check(checked);
    }
    bool menuItemChecked(Dialog* dialog, std::uint16_t command) override {
        wxMenuItem* item = menuItem(dialog, command);
        return item != nullptr && item->IsCheckable() && item->IsChecked();
    }
    void insertMenuItem(Dialog* dialog, std::size_t menu, std::size_t position, const MenuItemTemplate& item) override {
        wxMenu* target = menuAt(dialog, menu);
        if (target == nullptr) return;
        position = std::min(position, target->GetMenuItemCount());
        if (item.id == 0) {
            target->InsertSeparator(position);
        } else {
            target->Insert(position, item.id, wxString::FromUTF8(item.text));
        }
    }
    void removeMenuItem(Dialog* dialog, std::size_t menu, std::size_t position) override {
        wxMenu* target = menuAt(dialog, menu);
        if (target != nullptr && position < target->GetMenuItemCount()) {
            target->Destroy(target->FindItemByPosition(position));
        }
    }
    void removeMenu(Dialog* dialog, std::size_t menu) override {
        DesktopDialog* d = find(dialog);
        if (d == nullptr || d->frame == nullptr || menu >= d->frame->GetMenuBar()->GetMenuCount()) return;
        delete d->frame->GetMenuBar()->Remove(menu);
    }
    std::vector<MenuTemplate> menuBar(Dialog* dialog) override {
        std::vector<MenuTemplate> menus;
        DesktopDialog* d = find(dialog);
        if (d == nullptr || d->frame == nullptr) return menus;
        wxMenuBar* bar = d->frame->GetMenuBar();
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
            MenuTemplate menu;
            menu.title = bar->GetMenuLabel(i).ToStdString(wxConvUTF8);
            for (const wxMenuItem* item : bar->GetMenu(i)->GetMenuItems()) {
                if (item->IsSeparator()) {
                    menu.items.push_back({});
                } else {
                    menu.items.push_back({static_cast<std::uint16_t>(item->GetId()),
                                          item->GetItemLabel().ToStdString(wxConvUTF8)});
                }
            }
            menus.push_back(std::move(menu));
        }
        return menus;
    }
    void postCommand(Dialog* dialog, std::uint16_t command) override {
        DesktopDialog* d = find(dialog);
        if (d == nullptr || d->frame == nullptr || !menuItemEnabled(dialog, command)) return;
        auto* choice = new wxCommandEvent(wxEVT_MENU, command);
        choice->SetEventObject(d->frame);
        d->frame->GetEventHandler()->QueueEvent(choice);
    }
    // As the toolkit delivers a drop: through the window's own drop target, from the event loop.
    void postDrop(Dialog* dialog, const DroppedPaths& paths) override {
        DesktopDialog* d = find(dialog);
        if (d == nullptr || d->frame == nullptr) return;
        wxArrayString names;
        for (const std::string& path : paths) names.Add(wxString(path.c_str(), *wxConvFileName));
        PathDropTarget* target = d->frame->drops();
        d->frame->CallAfter([target, names] { target->OnDropFiles(0, 0, names); });
    }

    void clearList(Dialog* dialog, std::uint16_t id) override {
        if (auto* list = dynamic_cast<wxListBox*>(control(dialog, id))) list->Clear();
    }
    void addListText(Dialog* dialog, std::uint16_t id, const std::string& text) override {
        if (auto* list = dynamic_cast<wxListBox*>(control(dialog, id))) list->Append(wxString::FromUTF8(text));
    }
    std::vector<std::string> listTexts(Dialog* dialog, std::uint16_t id) override {
        std::vector<std::string> rows;
        if (auto* list = dynamic_cast<wxListBox*>(control(dialog, id))) {
            for (unsigned i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetString(i).ToStdString(wxConvUTF8));
        }
        return rows;
    }
    std::int32_t listSelection(Dialog* dialog, std::uint16_t id) override {
        auto* list = dynamic_cast<wxListBox*>(control(dialog, id));
        return list != nullptr ? list->GetSelection() : -1;
    }
    void setListSelection(Dialog* dialog, std::uint16_t id, std::int32_t row) override {
        auto* list = dynamic_cast<wxListBox*>(control(dialog, id));
        if (list == nullptr) return;
        if (row >= 0 && row < static_cast<int>(list->GetCount())) {
            list->SetSelection(row);
        } else {
            list->SetSelection(wxNOT_FOUND);
        }
    }
    void addTab(Dialog* dialog, std::uint16_t id, const std::string& title) override {
        if (auto* tabs = dynamic_cast<TabStrip*>(control(dialog, id))) tabs->addTab(wxString::FromUTF8(title));
    }
    std::int32_t tabSelection(Dialog* dialog, std::uint16_t id) override {
        auto* tabs = dynamic_cast<TabStrip*>(control(dialog, id));
        return tabs != nullptr ? tabs->GetSelection() : -1;
    }
    void setTabSelection(Dialog* dialog, std::uint16_t id, std::int32_t tab) override {
        auto* tabs = dynamic_cast<TabStrip*>(control(dialog, id));
        if (tabs != nullptr && tab >= 0 && tab < static_cast<int>(tabs->GetPageCount())) tabs->ChangeSelection(tab);
    }
    void postComboChoice(Dialog* dialog, std::uint16_t id, std::int32_t index) override {
        wxWindow* item = control(dialog, id);
        if (item == nullptr || !item->IsShown() || !item->IsEnabled()) return;
        if (auto* tabs = dynamic_cast<TabStrip*>(item)) {
            // Changing the page through the toolkit sends its page-changed event.
            item->CallAfter([tabs, index] { tabs->SetSelection(index); });
            return;
        }
        wxEventType type = wxEVT_COMBOBOX;
        if (auto* combo = dynamic_cast<wxComboBox*>(item)) {
            combo->SetSelection(index);
        } else if (auto* list = dynamic_cast<wxListBox*>(item)) {
            list->SetSelection(index);
            type = wxEVT_LISTBOX;
        } else {
            return;
        }
        auto* choice = new wxCommandEvent(type, item->GetId());
        choice->SetEventObject(item);
        choice->SetInt(index);
        item->GetEventHandler()->QueueEvent(choice);
    }

    bool browse(BrowseKind kind, const std::string& title, const std::vector<FileTypeFilter>& filters,
                const std::string& startFolder, std::string& chosenPath) override {
        const ModalScope modal(*this);
        // Shown in a loop that a request to end the program reaches, as every dialog of ours is.
        return runDesktopChooser(kind, title, filters, startFolder, chosenPath,
                                 [this](wxDialog& chooser) { return showModalUntilEnd(chooser, wxID_CANCEL); });
    }

    DesktopDialog* find(Dialog* dialog) {
        const auto found = std::find(dialogs.begin(), dialogs.end(), dialog);
        return found != dialogs.end() ? *found : nullptr;
    }

private:
    // Shows the dialog until it ends, or until the program is told to end: a dialog about to show then
    // does not, and one that shows ends within a moment (the toolkit's native choosers alike), with
    // endedAnswer. A dialog that the toolkit opened on its own inside it (a chooser's message) runs a
    // loop of its own, inside this dialog's: it is answered, so that its loop returns and this one ends.
    // The watch is a source of its own, so it ticks inside the toolkit's loop too.
    int showModalUntilEnd(wxDialog& window, int endedAnswer) {
        if (endRequested()) return endedAnswer;
        wxTimer endWatch;
        endWatch.Bind(wxEVT_TIMER, [this, &window, endedAnswer](wxTimerEvent&) {
            if (!endRequested()) return;
            if (window.IsModal()) window.EndModal(endedAnswer);
            answerToolkitDialogs();
        });
        endWatch.Start(kEndWatchMilliseconds);
        const int answer = window.ShowModal();
        endWatch.Stop();
        return answer;
    }

    DesktopDialog* make(const DialogTemplate& form, Dialog* owner, DialogProcedure procedure, bool modal) {
        auto* dialog = new DesktopDialog;
        dialog->name = form.name;
        dialog->procedure = procedure;
        dialog->owner = owner;
        dialog->modal = modal;
        DesktopDialog* ownerRecord = find(owner);
        if (form.menus.empty() || modal) {
            dialog->dialogWindow = new TemplateDialog(ownerRecord != nullptr ? ownerRecord->window : nullptr, form, dialog);
            dialog->window = dialog->dialogWindow;
        } else {
            dialog->frame = new TemplateFrame(form, dialog);
            dialog->window = dialog->frame;
        }
        dialogs.push_back(dialog);
        return dialog;
    }

    wxMenu* menuAt(Dialog* dialog, std::size_t menu) {
        DesktopDialog* d = find(dialog);
        if (d == nullptr || d->frame == nullptr || menu >= d->frame->GetMenuBar()->GetMenuCount()) return nullptr;
        return d->frame->GetMenuBar()->GetMenu(menu);
    }
    wxMenuItem* menuItem(Dialog* dialog, std::uint16_t command) {
        DesktopDialog* d = find(dialog);
        if (d == nullptr || d->frame == nullptr || command == 0) return nullptr;
        return d->frame->GetMenuBar()->FindItem(command);
    }
    static std::size_t positionOf(wxMenu* menu, const wxMenuItem* item) {
        std::size_t position = 0;
        for (const wxMenuItem* each : menu->GetMenuItems()) {
            if (each == item) return position;
            ++position;
        }
        return position;
    }

    wxWindow* control(Dialog* dialog, std::uint16_t id) {
        DesktopDialog* d = find(dialog);
        if (d == nullptr) return nullptr;
        const auto found = d->controls.find(id);
        return found != d->controls.end() ? found->second : nullptr;
    }

    // The toolkit's idle time, as its own loop gives it once the events in hand are handled: the windows
    // destroyed since are deleted (destroyDialog only hides them) and the windows get their idle events.
    // Asking the toolkit whether events are pending takes its idle callback away, and this program's
    // loops ask at every turn, so the idle time would never come on its own: every batch's progress
    // window and every message would stay, hidden, until the program's end, which would then delete
    // them all at once. Given only from the loop that waits for the person (no window of the toolkit is
    // then in the middle of its own event), and only after something happened since the last time.
    void giveIdleTimeWhenDue(wxEventLoopBase& loop) {
        if (!idleTimeDue || wxTheApp == nullptr || loop.Pending() || wxTheApp->HasPendingEvents()) return;
        idleTimeDue = wxTheApp->ProcessIdle();
    }

    // A progress window pumps for every text run of a conversion: the pollers are serviced once per
    // interval, not at every pump.
    void servicePollersWhenDue() {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastPollerService < std::chrono::milliseconds(kPollerIntervalMilliseconds)) return;
        lastPollerService = now;
        servicePollers();
    }

    std::vector<DesktopDialog*> dialogs;
    wxEventLoopBase* pumpLoop = nullptr;
    std::unique_ptr<NestableTicker> pollerTicker;
    std::chrono::steady_clock::time_point lastPollerService{};
    bool idleTimeDue = false;  // an event was handled or a window destroyed since the toolkit's idle time
    bool started = false;      // the toolkit started and must be cleaned up
};

DesktopWindowSystem* gDesktop = nullptr;

}  // namespace

std::unique_ptr<WindowSystem> makeDesktopWindowSystem() {
    auto system = std::make_unique<DesktopWindowSystem>();
    if (!system->start()) return nullptr;
    gDesktop = system.get();
    return system;
}

bool saveDialogPicture(Dialog* dialog, const std::string& pngPath) {
    DesktopDialog* d = gDesktop != nullptr ? gDesktop->find(dialog) : nullptr;
    if (d == nullptr) return false;
    // A main window's controls are drawn on its panel.
    wxWindow* surface = d->frame != nullptr ? d->frame->surface() : d->window;
    surface->Update();
    const wxSize size = surface->GetClientSize();
    wxBitmap picture(size);
    {
        wxClientDC screen(surface);
        wxMemoryDC memory(picture);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    return picture.SaveFile(wxString::FromUTF8(pngPath), wxBITMAP_TYPE_PNG);
}

bool scrollTextToEnd(Dialog* dialog, std::uint16_t id) {
    DesktopDialog* d = gDesktop != nullptr ? gDesktop->find(dialog) : nullptr;
    if (d == nullptr || d->controls.count(id) == 0) return false;
    auto* field = dynamic_cast<wxTextCtrl*>(d->controls[id]);
    if (field == nullptr) return false;
    return scrollFieldToEnd(*field);
}

}  // namespace platform::desktop
