// The AppleWorks walker over a main text full of anchors: every other byte anchors a table (byte 3 with
// its anchor entry naming the table zone), and a page-number field follows each tenth anchor. The walker
// looks up the variable entry at every such byte and the table story of every anchor, so the cost per
// anchor must not grow with the number of anchors: 3,000 and 30,000 anchors show how it scales.
//
// Counter: anchors_per_second.
//
//     build/bench/appleworks_anchors_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "import/appleworks/AppleWorksWalker.h"
#include "model/params/XParamBlock.h"
#include "tests/import/appleworks/AppleWorksFileBuilder.h"
#include "tests/import/appleworks/AppleWorksTableFixture.h"

namespace {

std::string anchoredDocument(std::int32_t anchors) {
    using namespace awfixture;
    FileBuilder file{appleworks::kAppleWorks6};
    TextZoneParts main;
    for (std::int32_t a = 0; a < anchors; ++a) {
        const auto position = static_cast<std::int32_t>(main.text.size());
        main.text += a % 10 == 9 ? "\x03\x06" : "\x03 ";
        main.entries.push_back({position, 1, 2});
        if (a % 10 == 9) main.entries.push_back({position + 1, 2, 0});
    }
    main.text += "\r";
    main.blockBytes = 4096;
    file.zones.push_back(textZone(appleworks::kAppleWorks6, main));
    file.zones.push_back(tableZone({{0, 0, 20, 100, 3}}, {}));
    file.zones.push_back(textZone("cell"));
    file.sections = styleSection(appleworks::kAppleWorks6, {{0, "Helvetica"}});
    return file.build();
}

void walkAnchors(benchmark::State& state) {
    const auto anchors = static_cast<std::int32_t>(state.range(0));
    const std::string file = anchoredDocument(anchors);
    char16_t buffer[appleworks::kRunUnits];
    for (auto _ : state) {
        XParamBlock block{};
        initXParamBlock(nullptr, &block);
        block.textBuffer = buffer;
        {
            appleworks::AppleWorksWalker walker(appleworks::kAppleWorks6, &block);
            walker.openBytes(reinterpret_cast<const std::uint8_t*>(file.data()), static_cast<std::int32_t>(file.size()));
            walker.beginMainStory();
            do {
                block.textLength = 0;
                walker.readTextRun();
            } while (block.textLength != 0);
        }
        block.textBuffer = nullptr;
        disposeXParamBlock(&block);
    }
    state.counters["anchors_per_second"] =
        benchmark::Counter(static_cast<double>(anchors) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(walkAnchors)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
