#include "platform/desktop/NativeWindowFit.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/toplevel.h>

// The few calls of the desktop's own toolkit that wxWidgets does not wrap for these windows (its headers
// are not installed; the library is the one wxWidgets itself runs on).
struct GtkWindow;
extern "C" void gtk_window_get_size(GtkWindow* window, int* width, int* height);
extern "C" void gtk_window_resize(GtkWindow* window, int width, int height);
extern "C" void gtk_window_move(GtkWindow* window, int x, int y);

namespace platform::desktop {

// wxWidgets' native choosers ignore SetSize and never learn their size: the desktop's toolkit sizes them
// as it shows them, for a large screen. So the shown window is asked for its size and resized directly.
void fitShownWindowToWorkArea(wxTopLevelWindow& window) {
    auto* shown = reinterpret_cast<GtkWindow*>(window.GetHandle());
    if (shown == nullptr) return;
    const int display = wxDisplay::GetFromWindow(&window);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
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
