#pragma once
// The style sheet of a WordprocessingML document: its top-level styles in document order, each with
// its 1-based index (which is also its place in the engine's style table and the styleTag that runs
// and paragraphs carry), and the document defaults. Identifiers compare without regard to case: the
// first style of an identifier wins.
//
// Every paragraph and run asks for its style and the default one, and every style read asks whether its
// identifier is taken: each is one look-up in a table made as the styles are added, never a walk over the
// sheet. A style's identifier, type and default mark are therefore settled before it is added, and so is
// its basedOn: the sheet keeps each style's chain once gathered (StyleChainMemo.h) until a style is added.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/CBase.h"
#include "foundation/text/TextCompare.h"
#include "import/wordml/styles/StyleChainMemo.h"
#include "import/wordml/styles/StyleLookup.h"
#include "import/wordml/styles/TStyle.h"

class TStylesArray final : public CBase, public StyleLookup {
public:
    TStylesArray();

    // Adds the style and gives it its index; answers 0 (and drops nothing: the caller keeps the style)
    // when its identifier is empty or already held, 1 when added.
    std::int16_t appendStyle(std::unique_ptr<TStyle>& style);
    // The first style of the identifier; null for a null text or none.
    TStyle* findStyle(const char* styleId) const override;
    // The identifier of the first default style of the type; null when none.
    const char* defaultStyleId(std::int16_t type) const;
    // The index of the style found by findStyle; -1 when none.
    std::int32_t styleIndex(const char* styleId) const;
    // The basedOn chain of the style found by findStyle, gathered at the first question; empty when none.
    StyleChain chainOf(const char* styleId);

    std::size_t count() const override { return styles.size(); }
    // The style at a 1-based index; null outside 1 to count.
    TStyle* styleAt(std::int32_t index) const override;

    TStyle docDefaults;  // the document defaults (w:docDefaults); never a style of the sheet

private:
    // Identifiers as they are spelt, hashed: the look-up of nearly every paragraph and run names its style
    // as the sheet spells it, and is answered without comparing folded text. Any other spelling goes to
    // byId.
    struct SpeltIdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
    };

    std::vector<std::unique_ptr<TStyle>> styles;
    std::map<std::string, TStyle*, CaseFoldedTextLess> byId;
    std::unordered_map<std::string, TStyle*, SpeltIdHash, std::equal_to<>> bySpeltId;
    std::unordered_map<std::int16_t, const TStyle*> firstDefaults;  // by type
    StyleChainMemo chains;
    // The identifiers found last as spelt, each seen through its key in bySpeltId (which never drops a key
    // it answered): a paragraph asks for its style twice, a table's paragraphs for the table's style each
    // time, and comparing the text costs less than hashing it.
    struct FoundAsSpelt {
        std::string_view id;
        TStyle* style = nullptr;
    };
    mutable FoundAsSpelt recentlyFound[2];
    mutable std::size_t nextFound = 0;
};
