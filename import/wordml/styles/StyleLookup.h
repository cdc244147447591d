#pragma once
// What a style's basedOn chain is gathered from (TStyleStack.h) and kept against (StyleChainMemo.h): the
// sheet's styles found by identifier and by index. The style sheet answers it (TStylesArray.h) and keeps
// the chains it gathered: they know the sheet by these questions alone.
#include <cstddef>
#include <cstdint>

struct TStyle;

class StyleLookup {
public:
    // The first style of the identifier; null for a null text or none.
    virtual TStyle* findStyle(const char* styleId) const = 0;
    // The style at a 1-based index; null outside 1 to count.
    virtual TStyle* styleAt(std::int32_t index) const = 0;
    virtual std::size_t count() const = 0;

protected:
    ~StyleLookup() = default;
};
