// Alone in its file, outside the unity batches (CMakeLists.txt): a test program that defines
// replacedFolder itself links its own, and this file is then never taken from the library.
#include "platform/files/Folders.h"

namespace platform {

std::string replacedFolder(Folder) {
    return {};
}

}  // namespace platform
