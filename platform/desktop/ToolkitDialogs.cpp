#include "platform/desktop/ToolkitDialogs.h"

#include <gtk/gtk.h>

#include <algorithm>

#include <wx/toplevel.h>

namespace platform::desktop {
namespace {

// The windows of the program and of the toolkit's window layer end through their own modal loops: only
// the native dialogs that nothing of that layer knows are answered here.
bool knownToTheWindowLayer(GtkWidget* widget) {
    return std::any_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                       [widget](const wxWindow* window) { return window->GetHandle() == widget; });
}

bool waitsForAnAnswer(GtkWidget* widget) {
    return GTK_IS_DIALOG(widget) && gtk_widget_get_visible(widget) && gtk_window_get_modal(GTK_WINDOW(widget)) &&
           !knownToTheWindowLayer(widget);
}

}  // namespace

void answerToolkitDialogs() {
    // An answer may destroy its dialog (and the list holds no references of its own).
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) g_object_ref(item->data);
    for (GList* item = windows; item != nullptr; item = item->next) {
        auto* widget = static_cast<GtkWidget*>(item->data);
        if (waitsForAnAnswer(widget)) gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
    }
    g_list_free_full(windows, g_object_unref);
}

}  // namespace platform::desktop
