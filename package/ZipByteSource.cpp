#include "package/ZipByteSource.h"

#include <algorithm>
#include <climits>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"

namespace {
// One call of the read callback takes at most this many bytes (its count is a uLong, its answer too).
constexpr std::size_t kLargestSourceRead = std::size_t{1} << 30;
}  // namespace

ZipByteSource::ZipByteSource(const ZipPackageOpener& opener) : callbacks(opener.callbacks) {
    stream = callbacks.zopen_file(callbacks.opaque, opener.path, ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
    if (stream == nullptr) throwFail(result::kOutOfMemory, __LINE__, unit::kUnzip);
    long end = -1;
    if (callbacks.zseek_file(callbacks.opaque, stream, 0, ZLIB_FILEFUNC_SEEK_END) == 0)
        end = callbacks.ztell_file(callbacks.opaque, stream);
    if (end < 0) {
        callbacks.zclose_file(callbacks.opaque, stream);
        throwFail(result::kOutOfMemory, __LINE__, unit::kUnzip);
    }
    bytes = static_cast<std::uint64_t>(end);
}

ZipByteSource::~ZipByteSource() { callbacks.zclose_file(callbacks.opaque, stream); }

std::size_t ZipByteSource::readAt(std::uint64_t offset, void* into, std::size_t count) {
    if (offset >= bytes || offset > LONG_MAX) return 0;
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes - offset));
    if (callbacks.zseek_file(callbacks.opaque, stream, static_cast<uLong>(offset), ZLIB_FILEFUNC_SEEK_SET) != 0) return 0;
    std::size_t read = 0;
    auto* at = static_cast<char*>(into);
    while (read < count) {
        const auto wanted = static_cast<uLong>(std::min(count - read, kLargestSourceRead));
        const uLong got = callbacks.zread_file(callbacks.opaque, stream, at + read, wanted);
        if (got == 0 || got > wanted) break;
        read += got;
    }
    return read;
}
