#include "platform/desktop/NativeTextScroll.h"

#include <gtk/gtk.h>

#include <wx/textctrl.h>

namespace platform::desktop {

// The toolkit's own "show this position" only marks the position and scrolls at its next idle moment,
// after the lines are laid out, so a picture taken once the window has drawn again may still show the
// top. Moving the scrolled window's adjustment to its end scrolls now: the lines that show were laid out
// when the field was first drawn.
bool scrollFieldToEnd(wxTextCtrl& field) {
    field.ShowPosition(field.GetLastPosition());
    auto* widget = static_cast<GtkWidget*>(field.GetHandle());
    if (widget == nullptr || !GTK_IS_SCROLLED_WINDOW(widget)) return false;
    GtkAdjustment* vertical = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(widget));
    gtk_adjustment_set_value(vertical, gtk_adjustment_get_upper(vertical) - gtk_adjustment_get_page_size(vertical));
    return true;
}

}  // namespace platform::desktop
