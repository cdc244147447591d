#pragma once
// Where an install puts the program's parts: the folders this build's install rules use
// (cmake/InstallFolders.cmake, from GNUInstallDirs), handed to the code here and nowhere else. Each is
// relative to the install's prefix ("share/vostrandimeko"), or a path from the root when the build was
// configured with one. The layout (InstalledLayout.h) takes them as a value, so that a test can hand it
// the folders of another build.
#include <string>

namespace platform {

struct InstallFolders {
    std::string program;  // the program itself ("bin")
    std::string data;     // its read-only data ("share/vostrandimeko")
    std::string module;   // its desktop module ("lib/vostrandimeko")
    std::string icons;    // the icon themes its icon is installed in ("share/icons")
};

// The folders of this build's install rules.
const InstallFolders& builtInstallFolders();

}  // namespace platform
