#pragma once
// The files a conversion has made and not yet finished: temporary files in the cache and staged output
// beside the document. The batch's last resort (platform/process/StopWatchdog.h) removes them when it
// ends a conversion stuck inside a library call, from a thread of its own while the stuck thread may hold
// any lock: so each path is copied when the file is registered, and the removal takes no lock and asks
// for no memory.
//
// A registration lasts as long as its InProgressFile: the owner of the file keeps it until the file is
// deleted or put in place, and a file that outlives its owner is no longer in progress.
#include "platform/files/FileSystem.h"

namespace platform {

class InProgressFile {
public:
    InProgressFile() = default;
    // Registers a copy of the path. Where the registry is full or memory runs short the file is not
    // registered: the conversion goes on, and only the last resort would leave that file.
    explicit InProgressFile(const NativePath& path);
    ~InProgressFile() { forget(); }
    InProgressFile(InProgressFile&& other) noexcept : slot(other.slot) { other.slot = kNone; }
    InProgressFile& operator=(InProgressFile&& other) noexcept;
    InProgressFile(const InProgressFile&) = delete;
    InProgressFile& operator=(const InProgressFile&) = delete;

    // The file is done with (deleted, or in place under its final name): it is no longer removed.
    void forget();

private:
    static constexpr int kNone = -1;
    int slot = kNone;
};

// Deletes every registered file and forgets it. For the last resort only: it takes no lock and asks for
// no memory, and the paths it took are never freed.
void removeInProgressFiles();

}  // namespace platform
