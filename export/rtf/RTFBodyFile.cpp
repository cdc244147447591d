/*
 * Backs a size-limited file with a descriptor to an unnamed temporary file. createAndOpen makes
 * the descriptor first and then opens the base file by the name taken from it, so the descriptor
 * has to stay open beneath that second handle.
 */
#include "export/rtf/RTFBodyFile.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/AppFolders.h"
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
    nameByOpenDescriptor(descriptor);
    return open();
}

std::int16_t RTFBodyFile::remove() {
    close();
    if (descriptor >= 0) ::close(descriptor);
    // Marks the descriptor as closed, or the destructor would close the same number again after it
    // may have been reused.
    descriptor = -1;
    return 0;
}
