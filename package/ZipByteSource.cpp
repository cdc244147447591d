#include "package/ZipByteSource.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/WideApiFlag.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/text/UniText.h"

namespace {

constexpr std::size_t kWindowBytes = std::size_t{64} << 10;
// One read of the file takes at most this many bytes (its count is 32-bit).
constexpr std::size_t kLargestFileRead = std::size_t{1} << 30;

// The path as the file layer takes it: the UTF-16 text itself on the wide path; on the 8-bit path its
// UTF-8 form, cut to the 511 bytes the 8-bit calls take.
platform::NativePath nativePathOf(const std::u16string& path) {
    if (useWideApi == 1) return platform::NativePath::fromWide(path);
    char utf8[platform::kNarrowPathLimit + 1];
    uniToUtf8(path.c_str(), utf8, sizeof utf8);
    return platform::NativePath::fromNarrow(utf8);
}

// The package's file cannot be opened or measured: told by the cause the system gave (it does not exist,
// it is not open to this user...), under the code the package's opening has always failed with.
[[noreturn]] void raiseUnreadable(std::int16_t code, std::int32_t line) {
    throwFailOfKind(result::kOutOfMemory, FailureKind::unreadable, line, unit::kUnzip,
                    fileFailureCause(code, FileAccess::reading));
}

}  // namespace

ZipByteSource::ZipByteSource(const ZipPackagePlace& place) : memory(place.memory) {
    if (place.inMemory()) {
        bytes = memory.size();
        return;
    }
    const std::int16_t opened =
        platform::openFile(place.reached ? *place.reached : nativePathOf(place.path), true, false, file);
    if (opened != result::kSuccess) {
        file = platform::kNoFile;
        raiseUnreadable(opened, __LINE__);
    }
    std::int64_t end = -1;
    const std::int16_t sought = platform::seekFile(file, platform::kFromEnd, 0, &end);
    if (sought != result::kSuccess || end < 0) {
        platform::closeFile(file);
        raiseUnreadable(sought, __LINE__);
    }
    bytes = static_cast<std::uint64_t>(end);
    // Without memory for a window the package is still read, a read a call.
    window.reset(new (std::nothrow) std::uint8_t[kWindowBytes]);
}

ZipByteSource::~ZipByteSource() {
    if (file != platform::kNoFile) platform::closeFile(file);
}

std::size_t ZipByteSource::readAt(std::uint64_t offset, void* into, std::size_t count) {
    if (count == 0 || offset >= bytes) return 0;
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes - offset));
    if (memory.data() != nullptr) {
        std::memcpy(into, memory.data() + offset, count);
        return count;
    }
    if (window == nullptr || count > kWindowBytes) return readFromFile(offset, into, count);
    const bool inWindow = offset >= windowStart && offset - windowStart + count <= windowLength;
    if (!inWindow && !fillWindow(offset)) return 0;
    const std::size_t held = std::min(count, windowLength - static_cast<std::size_t>(offset - windowStart));
    std::memcpy(into, window.get() + (offset - windowStart), held);
    return held;
}

bool ZipByteSource::fillWindow(std::uint64_t offset) {
    windowLength = 0;
    windowStart = offset;
    windowLength = readFromFile(offset, window.get(), kWindowBytes);
    return windowLength > 0;
}

std::size_t ZipByteSource::readFromFile(std::uint64_t offset, void* into, std::size_t count) {
    if (offset > static_cast<std::uint64_t>(INT64_MAX) ||
        platform::seekFile(file, platform::kFromStart, static_cast<std::int64_t>(offset), nullptr) != result::kSuccess)
        return 0;
    std::size_t read = 0;
    auto* at = static_cast<std::uint8_t*>(into);
    while (read < count) {
        const auto wanted = static_cast<std::int32_t>(std::min(count - read, kLargestFileRead));
        std::int32_t got = 0;
        const std::int16_t code = platform::readFile(file, at + read, wanted, got);
        if (got > 0) read += static_cast<std::size_t>(got);
        if (code != result::kSuccess || got < wanted) break;
    }
    return read;
}
