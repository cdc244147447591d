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
//
// Told the reader's step, the follower also makes the block's pages resident a step ahead of the reader:
// as the reader unpacks one piece, the follower populates the next. Fresh pages are dear on a virtual
// machine (a 2 MB part's took a millisecond of its 4 ms read), and the reader's own populate of each piece
// then finds them resident. Never more than the piece after the one being unpacked is populated, so a
// member whose data ends far short of the size it states has no more of its block made resident than that.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class ChecksumFollower {
public:
    // The block the reader unpacks into, size bytes; a step other than 0 is the piece the reader unpacks at
    // a time, each of which is populated while the reader unpacks the one before.
    ChecksumFollower(std::uint8_t* block, std::uint64_t size, std::uint64_t step = 0);
    ~ChecksumFollower();
    ChecksumFollower(const ChecksumFollower&) = delete;
    ChecksumFollower& operator=(const ChecksumFollower&) = delete;

    // The bytes of the block before `written` are final.
    void advanceTo(std::uint64_t written);
    // The checksum of the bytes published, once the thread has taken them all.
    std::uint32_t finish();

private:
    void follow();
    // Makes resident the piece after the one the reader unpacks from written on.
    void populateAheadOf(std::uint64_t written);

    std::uint8_t* const block;
    const std::uint64_t size;
    const std::uint64_t step;           // 0: nothing populated ahead
    std::uint64_t populatedBytes = 0;  // the follower's: the block is resident before it
    std::mutex mutex;
    std::condition_variable published;
    std::uint64_t publishedBytes = 0;  // guarded by the mutex
    bool ended = false;                // guarded by the mutex: nothing more comes
    bool abandoned = false;            // guarded by the mutex: the checksum is no longer wanted
    std::uint64_t checkedBytes = 0;    // the follower's (or, without a thread, the reader's)
    std::uint32_t checksum = 0;        // of the bytes before checkedBytes
    std::thread thread;
};
