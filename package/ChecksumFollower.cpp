#include "package/ChecksumFollower.h"

#include <zlib.h>

#include <algorithm>
#include <system_error>

namespace {
// zlib's checksum takes its length as an unsigned int: longer stretches go in parts.
constexpr std::uint64_t kLongestStretch = std::uint64_t{1} << 30;

std::uint32_t extendChecksum(std::uint32_t checksum, const std::uint8_t* from, std::uint64_t length) {
    while (length > 0) {
        const auto part = static_cast<uInt>(std::min(length, kLongestStretch));
        checksum = static_cast<std::uint32_t>(crc32(checksum, from, part));
        from += part;
        length -= part;
    }
    return checksum;
}
}  // namespace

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
        checksum = extendChecksum(checksum, block + checkedBytes, written - checkedBytes);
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
        checksum = extendChecksum(checksum, block + checkedBytes, until - checkedBytes);
        checkedBytes = until;
        if (last) return;
    }
}
