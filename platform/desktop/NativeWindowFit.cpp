#include "platform/desktop/NativeWindowFit.h"

#include <gtk/gtk.h>

#include <algorithm>

#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace platform::desktop {

namespace {
unsigned primaryScreen() {
    for (unsigned index = 0; index < wxDisplay::GetCount(); ++index) {
        if (wxDisplay(index).IsPrimary()) return index;
    }
    return 0;
}

unsigned shownScreenOf(const wxWindow* window, unsigned otherwise) {
    if (window == nullptr || !window->IsShown()) return otherwise;
    const int index = wxDisplay::GetFromWindow(window);
    return index != wxNOT_FOUND ? static_cast<unsigned>(index) : otherwise;
}
}  // namespace

unsigned screenForNewWindow() {
    const int index = wxDisplay::GetFromPoint(wxGetMousePosition());
    return index != wxNOT_FOUND ? static_cast<unsigned>(index) : primaryScreen();
}

unsigned screenOfWindow(const wxWindow* window, const wxWindow* owner) {
    if (window != nullptr && window->IsShown()) return shownScreenOf(window, screenForNewWindow());
    return shownScreenOf(owner, screenForNewWindow());
}

// wxWidgets' native choosers ignore SetSize and never learn their size: the desktop's toolkit sizes them
// as it shows them, for a large screen. So the shown window is asked for its size and resized directly.
void fitShownWindowToWorkArea(wxTopLevelWindow& window) {
    auto* shown = reinterpret_cast<GtkWindow*>(window.GetHandle());
    if (shown == nullptr) return;
    const wxRect area = wxDisplay(screenOfWindow(&window, window.GetParent())).GetClientArea();
    int width = 0;
    int height = 0;
    gtk_window_get_size(shown, &width, &height);
    if (width > area.width || height > area.height) {
        width = std::min(width, area.width * 9 / 10);
        height = std::min(height, area.height * 9 / 10);
        gtk_window_resize(shown, width, height);
    }
    gtk_window_move(shown, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
}

}  // namespace platform::desktop
