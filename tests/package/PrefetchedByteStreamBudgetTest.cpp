// The thread that reads a part ahead works for the conversion that made the stream: what it takes counts
// against that conversion's memory budget, as it would if the part were read in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/memory/ConversionBudgetScope.h"
#include "foundation/memory/ThreadMemoryBudget.h"
#include "package/PartByteStream.h"
#include "package/PrefetchedByteStream.h"

namespace {

// Bytes handed out a few at a time, each read noting the budget the reading thread counts against.
class BudgetNotingStream : public PartByteStream {
public:
    BudgetNotingStream(std::string bytes, std::vector<const ConversionMemoryBudget*>& noted)
        : bytes(std::move(bytes)), noted(noted) {}
    std::int32_t read(char* into, std::int32_t room) override {
        noted.push_back(&memoryBudgetOfThisThread());
        const std::size_t count = std::min<std::size_t>({static_cast<std::size_t>(room), bytes.size() - offset, 4096});
        bytes.copy(into, count, offset);
        offset += count;
        return static_cast<std::int32_t>(count);
    }

private:
    std::string bytes;
    std::size_t offset = 0;
    std::vector<const ConversionMemoryBudget*>& noted;
};

TEST(PrefetchedByteStream, ReadsAheadAgainstTheBudgetOfTheConversionThatMadeIt) {
    const ConversionBudgetScope conversion([] { return std::uint64_t{1} << 40; });
    const ConversionMemoryBudget* ours = &memoryBudgetOfThisThread();
    const std::string part(3 * PrefetchedByteStream::kBlockBytes + 100, 'p');
    // Written by the reading thread, and read here only once the stream has joined it.
    std::vector<const ConversionMemoryBudget*> noted;
    {
        PrefetchedByteStream stream(std::make_unique<BudgetNotingStream>(part, noted));
        EXPECT_EQ(readWholeStream(stream), part);
    }
    ASSERT_FALSE(noted.empty());
    for (const ConversionMemoryBudget* budget : noted) EXPECT_EQ(budget, ours);
}

}  // namespace
