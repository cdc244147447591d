#pragma once
// Bringing a shown window forward at another start's request, with the desktop's activation token of
// that start: the desktop gives the focus to a window that presents the token it handed out, where it
// would only flash one that asks without it.
#include <string>

class wxTopLevelWindow;

namespace platform::desktop {

// Restores the window when it is minimised, hands the desktop the token (empty: none) and presents it.
void presentWithActivationToken(wxTopLevelWindow& window, const std::string& activationToken);

}  // namespace platform::desktop
