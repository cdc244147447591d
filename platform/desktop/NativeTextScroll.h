#pragma once
// Scrolling a multi-line text field that the desktop's toolkit draws.
class wxTextCtrl;

namespace platform::desktop {

// Scrolls the field so that its last line shows, at once: answers whether the field is one the toolkit
// scrolls (a multi-line field).
bool scrollFieldToEnd(wxTextCtrl& field);

}  // namespace platform::desktop
