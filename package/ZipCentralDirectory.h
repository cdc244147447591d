#pragma once
// A package's central directory, found from its end records and walked entry by entry: the one reading of
// the zip structure every member lookup goes through.
//
// Where the directory stands is read by one rule, the one other readers of the format follow: where a zip64
// locator stands before the end record and the zip64 end record is found (just before the locator, where
// writers put it, or where the locator says), its values hold and the classic record's are passed over,
// whatever they say; otherwise the classic record's values hold. The bytes before the archive (a
// self-extracting stub, or any bytes put before it) are the distance between where the directory ends and
// where the record that states its place begins; every offset of the archive counts from after them.
//
// The directory is walked by its stated size, not its stated count (a writer that counts past 65,535
// entries in a 16-bit field wraps the count). An entry that is not a directory header, or runs past the
// directory's end, ends the walk there: the directory is damaged from it on.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ZipByteSource;

struct ZipDirectoryPlace {
    std::uint64_t bytesBefore = 0;  // before the archive's start
    std::uint64_t start = 0;        // of the first entry, in the file
    std::uint64_t size = 0;
    std::uint64_t statedEntries = 0;  // what the end record counts, a bound for what to make room for
};

// Where the package's directory stands; no value when the file holds no end record that counts, or the
// directory it states does not fit in the file before it.
std::optional<ZipDirectoryPlace> findZipDirectory(ZipByteSource& source);

enum class ZipWalkEnd { whole, damaged };

// Hands each entry's stored name and the offset of its header in the file to visit, in directory order.
// visit may raise (no memory, Stop): the walk ends with it.
ZipWalkEnd walkZipDirectory(ZipByteSource& source, const ZipDirectoryPlace& place,
                            const std::function<void(const std::string& storedName, std::uint64_t headerOffset)>& visit);
