#include "platform/desktop/NativeWindowActivation.h"

#include <gtk/gtk.h>

#include <wx/toplevel.h>

namespace platform::desktop {

// wxWidgets has no call for the startup id: the toolkit's window takes it directly, before it is
// presented, so that the present carries the time the token names.
void presentWithActivationToken(wxTopLevelWindow& window, const std::string& activationToken) {
    if (window.IsIconized()) window.Iconize(false);
    auto* native = reinterpret_cast<GtkWindow*>(window.GetHandle());
    if (native != nullptr && !activationToken.empty()) gtk_window_set_startup_id(native, activationToken.c_str());
    if (native != nullptr) {
        gtk_window_present(native);
    } else {
        window.Raise();
    }
}

}  // namespace platform::desktop
