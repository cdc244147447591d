#pragma once
// The scratch file an RTF document's body is written to before its head: the document's text, so, like a
// decrypted package, a file that no name in any folder reaches (platform/files/UnnamedFile.h), made in the
// temporary-files folder and gone with the object, and with the process however it ends, a SIGKILL
// included. It is held to the output's size limit as the output is (SizeLimitedFile.h).
#include <cstdint>

#include "engine/export/output/SizeLimitedFile.h"

class RTFBodyFile : public SizeLimitedFile {
public:
    RTFBodyFile();
    ~RTFBodyFile() override;
    RTFBodyFile(const RTFBodyFile&) = delete;
    RTFBodyFile& operator=(const RTFBodyFile&) = delete;

    // Makes the unnamed file and opens it; the file's error code when it cannot be made or opened.
    std::int16_t createAndOpen();
    // Nothing names the file: it goes as the object closes it.
    std::int16_t remove() override;

private:
    int descriptor = -1;  // keeps the file in being while the CFile writes and reads it by its path
};
