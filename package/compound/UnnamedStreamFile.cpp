#include "package/compound/UnnamedStreamFile.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/AppFolders.h"
#include "foundation/text/PascalWString.h"
#include "platform/files/FileSystem.h"
#include "platform/files/UnnamedFile.h"
#include "platform/process/SystemError.h"

UnnamedStreamFile::UnnamedStreamFile()
    : CFile(kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead | kGenericWrite, kGenericRead | kGenericWrite) {
    const std::string folder = platform::NativePath::fromWide(temporaryFilesFolder().view()).bytes();
    descriptor = platform::openUnnamedFile(folder);
    if (descriptor < 0) throwFail(platform::errorFromErrno(errno), __LINE__, unit::kPPS);
    try {
        openByPath();
    } catch (...) {
        // The destructor does not run for a constructor that raises.
        ::close(descriptor);
        throw;
    }
}

// Opens the file by the path through which this process reaches the descriptor, "/proc/self/fd/<n>",
// split into folder and name as any path is.
void UnnamedStreamFile::openByPath() {
    const std::string path = platform::pathOfOpenFile(descriptor);
    const std::size_t slash = path.rfind('/');
    const std::string folderPart = path.substr(0, slash + 1);
    const std::string namePart = path.substr(slash + 1);
    setNameAndFolder(makePascal(std::u16string(namePart.begin(), namePart.end())),
                     makePascal(std::u16string(folderPart.begin(), folderPart.end())));
    throwIfError(open(), __LINE__, unit::kPPS);
}

UnnamedStreamFile::~UnnamedStreamFile() {
    close();
    if (descriptor >= 0) ::close(descriptor);
}
