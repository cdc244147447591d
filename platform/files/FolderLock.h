#pragma once
// An advisory lock on a folder, held by one program at a time, for a read-change-write of a file in it
// that other programs of the same user do too (the preferences file): without it two saves at once
// could each write back the record as it was before the other's. The lock is the folder's own, so no
// lock file is left behind; it goes with the holder, however the holder ends.
//
// Where the folder's file system takes no such lock (some network file systems), or another program
// holds it past a few seconds (one stopped under a debugger), the work goes on without it: a save
// that could lose another's change is better than one that never comes.
#include "platform/files/FileSystem.h"

namespace platform {

class FolderLock {
public:
    explicit FolderLock(const NativePath& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return handle != kNoFile; }

private:
    int handle = kNoFile;
};

}  // namespace platform
