/*
 * Makes a file without a name in the temporary-files folder and opens it again through the CFile
 * base by a path taken from its descriptor. That path serves only while the descriptor is open, so
 * the object holds both until it is destroyed.
 */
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

void UnnamedStreamFile::openByPath() {
    nameByOpenDescriptor(descriptor);
    throwIfError(open(), __LINE__, unit::kPPS);
}

UnnamedStreamFile::~UnnamedStreamFile() {
    // CFile's handle goes first, since its path depends on the descriptor closed next.
    close();
    if (descriptor >= 0) ::close(descriptor);
}
