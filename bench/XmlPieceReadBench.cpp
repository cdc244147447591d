// A large part's tree built in pieces on several threads against the single parse of the same text: wall
// time (the read waits for its slowest piece), for 1, 2 and 4 pieces of WordprocessingML text of about
// 2 MB. Run with MALLOC_ARENA_MAX=1 beside a plain run to see what the threads' sharing of one heap costs.
#include <benchmark/benchmark.h>
#include <libxml/tree.h>

#include <string>

#include "bench/WordprocessingText.h"
#include "package/xml/StoppableXmlRead.h"

namespace {

void BM_ReadInPieces(benchmark::State& state) {
    const std::string text = wordText(8000);
    const auto pieces = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        const XmlPiecedRead read = readXmlTellingElementEndsInPieces(
            text.data(), static_cast<int>(text.size()), nullptr, XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT,
            nullptr, {}, {}, pieces);
        if (read.document == nullptr || read.inPieces != (pieces > 1)) state.SkipWithError("not read as asked");
        xmlFreeDoc(read.document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadInPieces)->Arg(1)->Arg(2)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
