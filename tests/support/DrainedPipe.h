#pragma once
// A pipe whose read end a thread of its own drains as the bytes come, so that a writer of any size never
// waits for room, and whose bytes the test takes once every write end is closed. The write end is the
// test's to hand over by its path through the process's open files ("/proc/self/fd/<n>").
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace testsupport {

class DrainedPipe {
public:
    DrainedPipe() {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        readEnd = ends[0];
        writeEnd = ends[1];
        reader = std::thread([this] {
            char piece[4096];
            for (;;) {
                const ssize_t n = ::read(readEnd, piece, sizeof piece);
                if (n <= 0) break;
                received.append(piece, static_cast<std::size_t>(n));
            }
        });
    }
    ~DrainedPipe() { bytes(); }
    DrainedPipe(const DrainedPipe&) = delete;
    DrainedPipe& operator=(const DrainedPipe&) = delete;

    bool isOpen() const { return writeEnd >= 0; }
    int descriptor() const { return writeEnd; }
    std::string path() const { return "/proc/self/fd/" + std::to_string(writeEnd); }

    // Closes the test's write end and answers everything that came through; every other write end (a
    // duplicate a file made) must be closed first, or this waits for it.
    const std::string& bytes() {
        if (writeEnd >= 0) ::close(writeEnd);
        writeEnd = -1;
        if (reader.joinable()) reader.join();
        if (readEnd >= 0) ::close(readEnd);
        readEnd = -1;
        return received;
    }

private:
    int readEnd = -1;
    int writeEnd = -1;
    std::string received;
    std::thread reader;
};

}  // namespace testsupport
