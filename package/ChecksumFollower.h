#pragma once
// A member's checksum worked out on a thread of its own while the member is unpacked into one block: the
// thread follows the bytes as the reader publishes them, so that only the checksum of the last stretch is
// left when the last byte is in. For a large part, checking the checksum after unpacking it costs a
// fifth of its whole read, on the thread everything else waits for.
//
// The reader publishes how far the block is written (advanceTo) and asks for the checksum once it has
// written all it will (finish). The follower never reads past what was published. Where no thread can be
// started, the checksum is worked out in advanceTo instead, on the reader's thread. A follower dropped
// before finish (a failure, Stop) ends its thread in its destructor.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class ChecksumFollower {
public:
    explicit ChecksumFollower(const std::uint8_t* block);
    ~ChecksumFollower();
    ChecksumFollower(const ChecksumFollower&) = delete;
    ChecksumFollower& operator=(const ChecksumFollower&) = delete;

    // The bytes of the block before `written` are final.
    void advanceTo(std::uint64_t written);
    // The checksum of the bytes published, once the thread has taken them all.
    std::uint32_t finish();

private:
    void follow();

    const std::uint8_t* block;
    std::mutex mutex;
    std::condition_variable published;
    std::uint64_t publishedBytes = 0;  // guarded by the mutex
    bool ended = false;                // guarded by the mutex: nothing more comes
    bool abandoned = false;            // guarded by the mutex: the checksum is no longer wanted
    std::uint64_t checkedBytes = 0;    // the follower's (or, without a thread, the reader's)
    std::uint32_t checksum = 0;        // of the bytes before checkedBytes
    std::thread thread;
};
