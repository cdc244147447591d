#include "package/ChecksumFollower.h"

#include <zlib.h>

#include <algorithm>
#include <system_error>

#include "platform/process/FreshHeapPages.h"

ChecksumFollower::ChecksumFollower(std::uint8_t* block, std::uint64_t size, std::uint64_t step)
    : block(block), size(size), step(step) {
    try {
        thread = std::thread([this] {
            populateAheadOf(0);
            follow();
        });
    } catch (const std::system_error&) {
        // No thread: advanceTo works the checksum out as the bytes come, and the reader's own populate
        // makes each piece resident.
    }
}

ChecksumFollower::~ChecksumFollower() {
    if (!thread.joinable()) return;
    {
        const std::lock_guard lock(mutex);
        abandoned = true;
    }
    published.notify_one();
    thread.join();
}

void ChecksumFollower::advanceTo(std::uint64_t written) {
    if (!thread.joinable()) {
        checksum = static_cast<std::uint32_t>(crc32_z(checksum, block + checkedBytes, written - checkedBytes));
        checkedBytes = written;
        return;
    }
    {
        const std::lock_guard lock(mutex);
        publishedBytes = written;
    }
    published.notify_one();
}

std::uint32_t ChecksumFollower::finish() {
    if (thread.joinable()) {
        {
            const std::lock_guard lock(mutex);
            ended = true;
        }
        published.notify_one();
        thread.join();
    }
    return checksum;
}

void ChecksumFollower::follow() {
    for (;;) {
        std::uint64_t until = 0;
        bool last = false;
        {
            std::unique_lock lock(mutex);
            published.wait(lock, [this] { return abandoned || ended || publishedBytes > checkedBytes; });
            if (abandoned) return;
            until = publishedBytes;
            last = ended;
        }
        // The reader unpacks the next piece meanwhile: the one after it is populated before the checksum
        // is taken, so it is resident when the reader comes to it.
        if (!last) populateAheadOf(until);
        checksum = static_cast<std::uint32_t>(crc32_z(checksum, block + checkedBytes, until - checkedBytes));
        checkedBytes = until;
        if (last) return;
    }
}

void ChecksumFollower::populateAheadOf(std::uint64_t written) {
    if (step == 0 || written >= size || size - written <= step) return;
    const std::uint64_t from = std::max(populatedBytes, written + step);
    const std::uint64_t end = written + std::min(size - written, 2 * step);
    if (from >= end) return;
    platform::populateForWriting(block + from, end - from);
    populatedBytes = end;
}
