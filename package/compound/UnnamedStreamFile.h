#pragma once
// A file for a stream copied out of a compound file, which no name in any folder reaches
// (platform/files/UnnamedFile.h): made in the temporary-files folder, open for reading and writing, and
// gone with the object, and with the process however it ends, a SIGKILL included. A protected package's
// encrypted stream is the user's document, so no copy of it may outlive the run.
#include "foundation/files/CFile.h"

class UnnamedStreamFile : public CFile {
public:
    // Raises CFail (unit "BPPS") with the system's code when the file cannot be made or opened.
    UnnamedStreamFile();
    ~UnnamedStreamFile() override;
    UnnamedStreamFile(const UnnamedStreamFile&) = delete;
    UnnamedStreamFile& operator=(const UnnamedStreamFile&) = delete;

private:
    void openByPath();

    int descriptor = -1;  // keeps the file in being while the CFile reads and writes it by its path
};
