#pragma once
// The toolkit's choosers of a folder and of a file, with the title the caller gives and, for files, a
// list of kinds to show alone.
#include <functional>
#include <string>
#include <vector>

class wxDialog;

#include "platform/windows/WindowSystem.h"

namespace platform::desktop {

// The toolkit's wildcard text for the filters: "label|patterns" pairs joined by '|', each pattern also
// in capitals, since the desktop's chooser matches names with regard to case. Empty for no filters.
std::string chooserWildcard(const std::vector<FileTypeFilter>& filters);

// Shows a dialog modally and answers how it ended (wxID_OK, wxID_CANCEL).
using ShowModal = std::function<int(wxDialog&)>;

// Runs the chooser through showModal, no larger than the screen's work area; true with the chosen path
// (UTF-8), false when cancelled. A folder chooser opens in startFolder (UTF-8) when one is given: left
// to itself, the desktop's chooser opens on its list of recent files.
bool runDesktopChooser(BrowseKind kind, const std::string& title, const std::vector<FileTypeFilter>& filters,
                       const std::string& startFolder, std::string& chosenPath, const ShowModal& showModal);

}  // namespace platform::desktop
