#pragma once
// The program's own icons, drawn at the size asked for: neutral round and triangular signs, and the
// program's picture (a page with a turning arrow).
#include <wx/bitmap.h>
#include <wx/iconbndl.h>

#include "platform/windows/WindowSystem.h"

namespace platform::desktop {

wxBitmap drawIcon(IconName icon, int size);

// The program's picture at each of the icon sizes (ProgramIconSizes.h), for a window's title bar and the
// desktop's task list, which pick the size they show.
wxIconBundle programIcons();
// Makes the program's picture the icon of every window the toolkit opens that sets none of its own: the
// native choosers and message boxes too.
void useProgramIconForEveryWindow();

}  // namespace platform::desktop
