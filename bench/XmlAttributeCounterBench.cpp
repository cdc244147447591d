// What counting attributes ahead of the parser costs beside the parse itself: the counter over WordprocessingML
// text of 1x and 10x the paragraphs (its cost per byte stays flat), against the event read of the same text
// with handlers that do nothing. Bytes per second are the text's bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/WordprocessingText.h"
#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlAttributeCounter.h"
#include "package/xml/XmlReadLimits.h"

namespace {

void BM_CountAttributes(benchmark::State& state) {
    const std::string text = wordText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        XmlAttributeCounter counter(text.data(), text.size(), kMostXmlAttributes, kMostXmlAttributeDefaults);
        benchmark::DoNotOptimize(counter.admitUpTo(text.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CountAttributes)->Arg(2000)->Arg(20000);

void BM_ReadEvents(benchmark::State& state) {
    const std::string text = wordText(static_cast<int>(state.range(0)));
    xmlSAXHandler events{};
    events.initialized = XML_SAX2_MAGIC;
    for (auto _ : state) benchmark::DoNotOptimize(readXmlEvents(text.data(), text.size(), events, nullptr).wellFormed);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadEvents)->Arg(2000)->Arg(20000);

}  // namespace
