#include "platform/files/InstallFolders.h"

#include "platform/files/BuiltInstallFolders.h"

namespace platform {

const InstallFolders& builtInstallFolders() {
    static const InstallFolders folders{built::kProgramFolder, built::kDataFolder, built::kModuleFolder, built::kIconFolder};
    return folders;
}

}  // namespace platform
