#pragma once
// Fitting windows to the screens of the display: which screen (monitor) a window belongs on, and fitting
// a window that the desktop draws itself (the toolkit's native choosers) to it.
#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

namespace platform::desktop {

// The screen a window without a place of its own belongs on: the one under the pointer, where the
// person is looking; the primary screen when the pointer's place is unknown.
unsigned screenForNewWindow();

// The screen the window is on when it shows; otherwise the one its owner shows on; otherwise the
// screen for a new window. A window not yet shown has no place of its own: measured there it would
// always be on the first screen, whatever screen its owner is on.
unsigned screenOfWindow(const wxWindow* window, const wxWindow* owner);

// Once the window shows: when it is larger than the work area of its screen, shrinks it to nine tenths
// of that area; either way centres it there, so that all of it shows.
void fitShownWindowToWorkArea(wxTopLevelWindow& window);

}  // namespace platform::desktop
