// What counting attributes ahead of the parser costs beside the parse itself: the counter over WordprocessingML
// text of 1x and 10x the paragraphs (its cost per byte stays flat), against the event read of the same text
// with handlers that do nothing. Bytes per second are the text's bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlAttributeCounter.h"
#include "package/xml/XmlReadLimits.h"

namespace {

// Paragraphs as a word processor writes them: properties with attributes, runs of short text.
std::string wordText(int paragraphs) {
    std::string text = "<w:document xmlns:w=\"urn:w\"><w:body>";
    for (int n = 0; n < paragraphs; ++n)
        text += "<w:p w:rsidR=\"00A1B2C3\" w:rsidRDefault=\"00D4E5F6\"><w:pPr><w:spacing w:after=\"120\" w:line=\"276\" "
                "w:lineRule=\"auto\"/></w:pPr><w:r><w:rPr><w:b/><w:sz w:val=\"24\"/></w:rPr><w:t xml:space=\"preserve\">"
                "Paragraph " + std::to_string(n) + " of the document, with some words in it. </w:t></w:r></w:p>";
    return text + "</w:body></w:document>";
}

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
