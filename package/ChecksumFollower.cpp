#include "package/ChecksumFollower.h"

#include <zlib.h>

#include <system_error>

ChecksumFollower::ChecksumFollower(const std::uint8_t* block) : block(block) {
    try {
        thread = std::thread([this] { follow(); });
    } catch (const std::system_error&) {
        // No thread: advanceTo works the checksum out as the bytes come.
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
        checksum = static_cast<std::uint32_t>(crc32_z(checksum, block + checkedBytes, until - checkedBytes));
        checkedBytes = until;
        if (last) return;
    }
}
