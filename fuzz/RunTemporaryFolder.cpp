#include "fuzz/RunTemporaryFolder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/files/AppFolders.h"
#include "platform/files/Folders.h"
#include "tests/support/ReplacedFolders.h"

namespace {

std::string runFolder;

void removeRunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(runFolder, ignored);
}

}  // namespace

void useRunTemporaryFolder(const char* pattern) {
    runFolder = pattern;
    if (mkdtemp(runFolder.data()) == nullptr) std::abort();
    std::atexit(removeRunFolder);
    testsupport::replaceFolder(platform::Folder::TemporaryFiles, runFolder + "/");
    setUpTemporaryFilesFolder();
}
