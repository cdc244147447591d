#pragma once
// Fitting a window that the desktop draws itself (the toolkit's native choosers) to the screen.
class wxTopLevelWindow;

namespace platform::desktop {

// Once the window shows: when it is larger than the work area of its screen, shrinks it to nine tenths
// of that area; either way centres it there, so that all of it shows.
void fitShownWindowToWorkArea(wxTopLevelWindow& window);

}  // namespace platform::desktop
