#include "export/rtf/RTFBodyFile.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/AppFolders.h"
#include "foundation/text/PascalWString.h"
#include "platform/files/FileSystem.h"
#include "platform/files/UnnamedFile.h"
#include "platform/process/SystemError.h"

namespace {

constexpr std::uint32_t kRtfBodyFileType = fourCharCode("temp");
constexpr std::uint32_t kReadWrite = kGenericRead | kGenericWrite;

}  // namespace

RTFBodyFile::RTFBodyFile() : SizeLimitedFile(kRtfBodyFileType, kAnyFileCode, 1, 0, kReadWrite, kReadWrite) {}

RTFBodyFile::~RTFBodyFile() {
    close();
    if (descriptor >= 0) ::close(descriptor);
}

std::int16_t RTFBodyFile::createAndOpen() {
    const std::string folder = platform::NativePath::fromWide(temporaryFilesFolder().view()).bytes();
    descriptor = platform::openUnnamedFile(folder);
    if (descriptor < 0) return platform::errorFromErrno(errno);
    // The file is opened by the path through which this process reaches the descriptor,
    // "/proc/self/fd/<n>", split into folder and name as any path is.
    const std::string path = platform::pathOfOpenFile(descriptor);
    const std::size_t slash = path.rfind('/');
    const std::string folderPart = path.substr(0, slash + 1);
    const std::string namePart = path.substr(slash + 1);
    setNameAndFolder(makePascal(std::u16string(namePart.begin(), namePart.end())),
                     makePascal(std::u16string(folderPart.begin(), folderPart.end())));
    return open();
}

std::int16_t RTFBodyFile::remove() {
    close();
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
    return 0;
}
