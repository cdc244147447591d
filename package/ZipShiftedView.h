#pragma once
// A package's file seen from where its zip archive begins: the zip library is given file callbacks that
// add the bytes before the archive to every position it seeks to and take them off every position it is
// told. The library finds an archive behind leading bytes (a self-extracting stub) by itself from the
// classic end record, but a zip64 end record's locator states where that record stands counting from the
// archive's start, and the library looks for it there in the file: through this view it finds it.
#include <minizip/ioapi.h>

#include <cstdint>

struct ZipShiftedView {
    zlib_filefunc_def file{};     // the callbacks that read the whole file
    std::uint64_t bytesBefore = 0;
};

// Callbacks that read `view->file` as if it began bytesBefore bytes in; `view` must outlive every stream
// opened through them.
zlib_filefunc_def shiftedZipCallbacks(ZipShiftedView* view);
