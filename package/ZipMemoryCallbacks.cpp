#include "package/ZipMemoryCallbacks.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

struct MemoryStream {
    const ZipMemoryBytes* source = nullptr;
    std::uint64_t position = 0;
    bool failed = false;
};

MemoryStream* asMemoryStream(voidpf stream) {
    return static_cast<MemoryStream*>(stream);
}

voidpf ZCALLBACK memoryOpen(voidpf, const char* path, int mode) noexcept {
    if (path == nullptr || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    auto* stream = new (std::nothrow) MemoryStream;
    if (stream == nullptr) return nullptr;
    stream->source = reinterpret_cast<const ZipMemoryBytes*>(path);
    return stream;
}

uLong ZCALLBACK memoryRead(voidpf, voidpf stream, void* buffer, uLong size) noexcept {
    MemoryStream* file = asMemoryStream(stream);
    if (file == nullptr) return 0;
    const std::uint64_t end = file->source->size;
    if (file->position >= end) return 0;
    const std::uint64_t count = std::min<std::uint64_t>(size, end - file->position);
    std::memcpy(buffer, file->source->bytes + file->position, static_cast<std::size_t>(count));
    file->position += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf stream, const void*, uLong) noexcept {
    if (MemoryStream* file = asMemoryStream(stream)) file->failed = true;
    return 0;
}

long ZCALLBACK memoryTell(voidpf, voidpf stream) noexcept {
    MemoryStream* file = asMemoryStream(stream);
    if (file == nullptr || file->position > LONG_MAX) return -1;
    return static_cast<long>(file->position);
}

// A position before the start is refused, as on disk; one past the end reads nothing.
long ZCALLBACK memorySeek(voidpf, voidpf stream, uLong offset, int origin) noexcept {
    MemoryStream* file = asMemoryStream(stream);
    if (file == nullptr) return -1;
    // Backward moves come as an unsigned wrapped value; read as signed they are the distance meant.
    const auto distance = static_cast<std::int64_t>(offset);
    std::int64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = static_cast<std::int64_t>(file->position);
    else if (origin == ZLIB_FILEFUNC_SEEK_END) base = static_cast<std::int64_t>(file->source->size);
    else if (origin != ZLIB_FILEFUNC_SEEK_SET) return -1;
    if (origin == ZLIB_FILEFUNC_SEEK_SET && distance < 0) return -1;
    const std::int64_t target = base + distance;
    if (target < 0) {
        file->failed = true;
        return -1;
    }
    file->position = static_cast<std::uint64_t>(target);
    return 0;
}

int ZCALLBACK memoryClose(voidpf, voidpf stream) noexcept {
    delete asMemoryStream(stream);
    return 0;
}

int ZCALLBACK memoryError(voidpf, voidpf stream) noexcept {
    MemoryStream* file = asMemoryStream(stream);
    return file == nullptr || file->failed ? 1 : 0;
}

}  // namespace

void fillZipMemoryFuncs(zlib_filefunc_def* table) {
    table->zopen_file = memoryOpen;
    table->zread_file = memoryRead;
    table->zwrite_file = memoryWrite;
    table->ztell_file = memoryTell;
    table->zseek_file = memorySeek;
    table->zclose_file = memoryClose;
    table->zerror_file = memoryError;
    table->opaque = nullptr;
}
