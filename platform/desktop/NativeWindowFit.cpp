#include "platform/desktop/NativeWindowFit.h"

#include <gtk/gtk.h>

#include <algorithm>

#include <wx/display.h>
#include <wx/toplevel.h>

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
