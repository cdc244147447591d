// Formatting numeric cells: one ExFormat per cell, made with the cell's code and used once, over a mix
// of ten common formats and varied values (1x and 10x the cells show the cost per cell stays flat); and
// a column of one format as a sheet formats it, through one ExFormat and one buffer, for each of the ten
// formats and for amounts written with three decimals under "#,##0.00" (a tenth of them halfway between
// two cents, where the shown digits come from the shortest decimal). Items per second is cells per second.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "import/spreadsheet/numberformat/ExFormat.h"
#include "import/spreadsheet/numberformat/FormatStrings.h"

namespace {

constexpr std::array<const char16_t*, 10> kCommonFormats = {
    u"",  u"0", u"0.00", u"#,##0", u"#,##0.00", u"0%", u"0.00E+00", u"m/d/yy", u"h:mm:ss",
    u"#,##0.00_);[Red](#,##0.00)",
};

// Values of the kinds these formats meet: amounts, ratios, serial dates with times, negatives.
std::vector<double> cellValues(std::size_t count) {
    std::vector<double> values(count);
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const double unit = static_cast<double>(seed >> 11) / static_cast<double>(1ull << 53);
        switch (i % 4) {
        case 0: values[i] = unit * 100000 - 20000; break;
        case 1: values[i] = unit; break;
        case 2: values[i] = 30000 + unit * 20000; break;
        default: values[i] = static_cast<double>(static_cast<long long>(unit * 1000000)); break;
        }
    }
    return values;
}

void BM_FormatNumericCells(benchmark::State& state) {
    loadFormatStrings();
    const std::vector<double> values = cellValues(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::size_t units = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const ExFormat format(0, kCommonFormats[i % kCommonFormats.size()]);
            units += format.formatCellValue(values[i]).text.size();
        }
        benchmark::DoNotOptimize(units);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormatNumericCells)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

constexpr std::size_t kColumnCells = 100000;

void formatColumn(benchmark::State& state, const ExFormat& format, const std::vector<double>& values) {
    FormatText shown;
    for (auto _ : state) {
        std::size_t units = 0;
        for (const double value : values) units += format.formatCellText(value, shown).size();
        benchmark::DoNotOptimize(units);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

// The column of common format number `range(0)` over the same mix of values.
void BM_FormatColumnOfOneCode(benchmark::State& state) {
    loadFormatStrings();
    const ExFormat format(0, kCommonFormats[static_cast<std::size_t>(state.range(0))]);
    formatColumn(state, format, cellValues(kColumnCells));
}
BENCHMARK(BM_FormatColumnOfOneCode)->DenseRange(0, kCommonFormats.size() - 1)->Unit(benchmark::kMicrosecond);

void BM_FormatMoneyColumnWithHalfCents(benchmark::State& state) {
    loadFormatStrings();
    std::vector<double> values(kColumnCells);
    std::uint64_t seed = 0x2545F4914F6CDD1Dull;
    for (std::size_t i = 0; i < values.size(); ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const auto mills = static_cast<long long>(seed >> 40) - (1ll << 22);  // about -4 to 12 thousand
        values[i] = static_cast<double>(i % 10 == 0 ? mills / 10 * 10 + 5 : mills) / 1000;
    }
    const ExFormat format(0, u"#,##0.00");
    formatColumn(state, format, values);
}
BENCHMARK(BM_FormatMoneyColumnWithHalfCents)->Unit(benchmark::kMicrosecond);

}  // namespace
