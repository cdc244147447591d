#include "package/ZipShiftedView.h"

namespace {

ZipShiftedView* zipShiftedViewOf(voidpf opaque) {
    return static_cast<ZipShiftedView*>(opaque);
}

voidpf ZCALLBACK zipShiftedOpen(voidpf opaque, const char* path, int mode) {
    const zlib_filefunc_def& file = zipShiftedViewOf(opaque)->file;
    return file.zopen_file(file.opaque, path, mode);
}

uLong ZCALLBACK zipShiftedRead(voidpf opaque, voidpf stream, void* buffer, uLong size) {
    const zlib_filefunc_def& file = zipShiftedViewOf(opaque)->file;
    return file.zread_file(file.opaque, stream, buffer, size);
}

uLong ZCALLBACK zipShiftedWrite(voidpf opaque, voidpf stream, const void* buffer, uLong size) {
    const zlib_filefunc_def& file = zipShiftedViewOf(opaque)->file;
    return file.zwrite_file(file.opaque, stream, buffer, size);
}

long ZCALLBACK zipShiftedTell(voidpf opaque, voidpf stream) {
    const ZipShiftedView& view = *zipShiftedViewOf(opaque);
    const long position = view.file.ztell_file(view.file.opaque, stream);
    // A position inside the leading bytes is none the archive has.
    if (position < 0 || static_cast<std::uint64_t>(position) < view.bytesBefore) return -1;
    return static_cast<long>(static_cast<std::uint64_t>(position) - view.bytesBefore);
}

long ZCALLBACK zipShiftedSeek(voidpf opaque, voidpf stream, uLong offset, int origin) {
    const ZipShiftedView& view = *zipShiftedViewOf(opaque);
    if (origin == ZLIB_FILEFUNC_SEEK_SET) {
        if (offset > ~uLong{0} - view.bytesBefore) return -1;
        offset += view.bytesBefore;
    }
    return view.file.zseek_file(view.file.opaque, stream, offset, origin);
}

int ZCALLBACK zipShiftedClose(voidpf opaque, voidpf stream) {
    const zlib_filefunc_def& file = zipShiftedViewOf(opaque)->file;
    return file.zclose_file(file.opaque, stream);
}

int ZCALLBACK zipShiftedError(voidpf opaque, voidpf stream) {
    const zlib_filefunc_def& file = zipShiftedViewOf(opaque)->file;
    return file.zerror_file(file.opaque, stream);
}

}  // namespace

zlib_filefunc_def shiftedZipCallbacks(ZipShiftedView* view) {
    zlib_filefunc_def table{};
    table.zopen_file = zipShiftedOpen;
    table.zread_file = zipShiftedRead;
    table.zwrite_file = zipShiftedWrite;
    table.ztell_file = zipShiftedTell;
    table.zseek_file = zipShiftedSeek;
    table.zclose_file = zipShiftedClose;
    table.zerror_file = zipShiftedError;
    table.opaque = view;
    return table;
}
