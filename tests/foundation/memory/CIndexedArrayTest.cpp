// The indexes of an indexed array answer what a walk over its items in order answers, whatever changed
// the items: appends, an insert before the end, a store over an item, removals.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/memory/CIndexedArray.h"

namespace {

// Names (string literals the test keeps) indexed by their text: the first index of each.
class NameTable : public CIndexedArray {
public:
    NameTable() : CIndexedArray("Test") {}
    void add(const char* name) { append(&name); }
    std::int32_t find(const std::string& name) const {
        ensureIndexed();
        const auto found = firstIndex.find(name);
        return found != firstIndex.end() ? found->second : -1;
    }
    // What a walk in order finds.
    std::int32_t walk(const std::string& name) const {
        for (std::int32_t i = 1; i <= count; ++i)
            if (const char* item = pointerAt<const char>(i); item != nullptr && name == item) return i;
        return -1;
    }

protected:
    void indexItem(void* item, std::int32_t index) const override {
        firstIndex.try_emplace(static_cast<const char*>(item), index);
    }
    void clearIndexes() const override { firstIndex.clear(); }

private:
    mutable std::map<std::string, std::int32_t> firstIndex;
};

TEST(CIndexedArray, LookUpsAgreeWithAWalkInOrderAfterEveryKindOfChange) {
    const char* kAlpha = "alpha";
    const char* kBeta = "beta";
    const char* kGamma = "gamma";
    const struct {
        const char* change;
        std::function<void(NameTable&)> apply;
    } cases[] = {
        {"appends, with a repeat", [](NameTable&) {}},
        {"an insert at the front", [&](NameTable& t) { t.insertAt(1, &kGamma, 1); }},
        {"a store over the first alpha", [&](NameTable& t) { t.storeItems(1, &kGamma, 1); }},
        {"the first alpha removed", [](NameTable& t) { t.removeAt(1, 1); }},
        {"everything removed, then one append", [&](NameTable& t) { t.removeAll(); t.add(kBeta); }},
        {"a change, then appends", [&](NameTable& t) { t.removeAt(1, 1); t.add(kGamma); t.add(kAlpha); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        NameTable table;
        for (const char* name : {kAlpha, kBeta, kAlpha}) table.add(name);
        ASSERT_EQ(table.find("alpha"), 1);  // indexed before the change
        c.apply(table);
        for (const char* name : {"alpha", "beta", "gamma", "delta"}) EXPECT_EQ(table.find(name), table.walk(name)) << name;
    }
}

}  // namespace
