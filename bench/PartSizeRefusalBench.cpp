// What a package can make the reader spend on one part. A member whose entry claims 5 GiB is refused from
// its directory entry, before anything of it is unpacked or reserved: the refusal costs a directory lookup,
// and memory does not grow. The most a package can make it read is a member just under the 256 MiB a part
// may have, packed as tightly as deflate packs (1028 to 1, from 261 KB): that read is timed beside it.
//
// Counters: peak_rss_growth_mb (the process's peak resident size after the runs, less before them; the
// first benchmark runs first, so its figure is its own; with repetitions only the first run's is), and
// packed_kb (the package holding the largest part). Measured on a Release build, on a shared machine:
// the refusal 5.7 us and no growth; the largest part read in 1.1 s, 256 MiB, from 261 KB.
//
//     build/bench/part_size_refusal_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <zlib.h>

#include "foundation/memory/Memory.h"
#include "foundation/text/PascalWString.h"
#include "package/CRelationshipsTable.h"
#include "tests/package/ZipBuilder.h"

namespace {

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// A package in a folder of its own, removed with it.
class BenchPackage {
public:
    explicit BenchPackage(const char* name) {
        folder = std::filesystem::temp_directory_path() / ("part-size-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = folder / name;
        assignCString(packageName, name);
        assignCString(packageFolder, (folder.string() + "/").c_str());
    }
    ~BenchPackage() { std::filesystem::remove_all(folder); }
    BenchPackage(const BenchPackage&) = delete;
    BenchPackage& operator=(const BenchPackage&) = delete;

    std::filesystem::path folder;
    std::filesystem::path path;
    PascalWString packageName{};
    PascalWString packageFolder{};
};

// A run of zero bytes deflated a piece at a time, with its checksum, so that the run itself is never held
// and the peak resident size measured afterwards is the reader's.
struct PackedZeros {
    std::string packed;
    std::uint32_t crc = 0;
};

PackedZeros packZeros(std::uint64_t count) {
    PackedZeros out;
    const std::string piece(1 << 20, '\0');
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::string buffer(1 << 16, '\0');
    uLong crc = crc32(0, nullptr, 0);
    for (std::uint64_t left = count; left > 0 || stream.avail_in > 0;) {
        if (stream.avail_in == 0) {
            const auto take = static_cast<uInt>(std::min<std::uint64_t>(left, piece.size()));
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
            stream.avail_in = take;
            crc = crc32(crc, stream.next_in, take);
            left -= take;
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        deflate(&stream, Z_NO_FLUSH);
        out.packed.append(buffer.data(), buffer.size() - stream.avail_out);
    }
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = deflate(&stream, Z_FINISH);
        out.packed.append(buffer.data(), buffer.size() - stream.avail_out);
    }
    deflateEnd(&stream);
    out.crc = static_cast<std::uint32_t>(crc);
    return out;
}

void readPartOnce(CRelationshipsTable& package, const char* part, std::int16_t expected, benchmark::State& state) {
    void* buffer = nullptr;
    std::int32_t size = 0;
    const std::int16_t code = package.readPart(part, &buffer, &size);
    freeMemory(buffer);
    if (code != expected) state.SkipWithError(("the read answered " + std::to_string(code)).c_str());
}

// The entry claims 5 GiB for a few packed bytes: refused before anything is unpacked.
void refuseAMemberClaimingFiveGiB(benchmark::State& state) {
    const BenchPackage bench("claims-5-GiB.xlsx");
    {
        testsupport::ZipBuilder zip(bench.path.string());
        zip.add("xl/workbook.xml", "<workbook/>");
        const std::string text = "<sst/>";
        zip.addRaw("xl/sharedStrings.xml", Z_DEFLATED, testsupport::deflateRaw(text), std::uint64_t{5} << 30,
                   testsupport::crcOf(text));
        if (!zip.close()) state.SkipWithError("the package was not written");
    }
    CRelationshipsTable package;
    package.openPackage(&bench.packageName, &bench.packageFolder, "xl", 0);
    const double before = peakResidentMegabytes();
    for (auto _ : state) readPartOnce(package, "xl/sharedStrings.xml", CUnzipper::kRefusedForSize, state);
    state.counters["peak_rss_growth_mb"] = peakResidentMegabytes() - before;
}
BENCHMARK(refuseAMemberClaimingFiveGiB)->Unit(benchmark::kMicrosecond);

// A true member just under the largest part, packed as tightly as deflate packs: read whole.
void readTheLargestTightlyPackedMember(benchmark::State& state) {
    const BenchPackage bench("largest-part.xlsx");
    {
        constexpr std::uint64_t kSize = std::uint64_t{256} << 20;
        const PackedZeros zeros = packZeros(kSize);
        testsupport::ZipBuilder zip(bench.path.string());
        zip.addRaw("xl/sharedStrings.xml", Z_DEFLATED, zeros.packed, kSize, zeros.crc);
        if (!zip.close()) state.SkipWithError("the package was not written");
        state.counters["packed_kb"] = static_cast<double>(std::filesystem::file_size(bench.path)) / 1000.0;
    }
    CRelationshipsTable package;
    package.openPackage(&bench.packageName, &bench.packageFolder, "xl", 0);
    const double before = peakResidentMegabytes();
    for (auto _ : state) readPartOnce(package, "xl/sharedStrings.xml", 0, state);
    state.counters["peak_rss_growth_mb"] = peakResidentMegabytes() - before;
}
BENCHMARK(readTheLargestTightlyPackedMember)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
