#include "import/spreadsheet/sheets/SheetScanner.h"

#include <optional>
#include <string>
#include <string_view>

#include "foundation/text/NameCompare.h"
#include "import/spreadsheet/sheets/PlainXmlScanner.h"
#include "import/spreadsheet/sheets/SheetByteWindow.h"
#include "import/spreadsheet/sheets/SheetExtentTracker.h"
#include "import/spreadsheet/sheets/SheetNames.h"

namespace {

// Hands the scanner's elements and texts to the extent tracker as the parser's pass would.
class ExtentEvents {
public:
    ExtentEvents(SheetExtent* extent, const SharedStringBytes* sharedStringBytes, PlacedSharedStrings* placed)
        : tracker(extent, sharedStringBytes, placed) {}

    void start(const PlainXmlName& name, const PlainXmlAttribute* attributes, int count) {
        using plainxml::same;
        if (!rootSeen) {
            startRoot(name, attributes, count);
            return;
        }
        char reference[32];
        bool hasReference = false;
        std::string_view type;
        for (int index = 0; index < count; ++index) {
            const PlainXmlAttribute& attribute = attributes[index];
            if (attribute.name.local.size() != 1) continue;
            const char letter = attribute.name.local[0];
            if (letter == 'r') {
                if (attribute.name.prefix.empty()) {
                    if (!attribute.simple) throw PlainXmlUnsure{};
                    hasReference = attribute.value.size() < sizeof reference;
                    if (hasReference) plainxml::copyName(attribute.value, reference);
                } else if (!same(attribute.name.prefix, "xmlns")) {
                    throw PlainXmlUnsure{};
                }
            } else if (letter == 't' && !same(attribute.name.prefix, "xmlns")) {
                // A type of any namespace, as the parser's pass takes it (no two attributes here share a
                // local name). One the parser would rewrite is left to it.
                if (!attribute.simple) throw PlainXmlUnsure{};
                type = attribute.value;
            }
        }
        char local[plainxml::kLongestName + 1];
        plainxml::copyName(name.local, local);
        // A prefixed element is in whatever namespace its prefix names: only for the names the pass looks
        // at does that matter, and those are left to the parser.
        if (!name.prefix.empty()) {
            for (const char* watched : {"worksheet", "sheetData", "row", "c", "f", "v"})
                if (compareNames(local, watched) == 0) throw PlainXmlUnsure{};
        }
        tracker.start(local, name.prefix.empty() && rootIsSheet, hasReference ? reference : nullptr, type);
    }
    void end() { tracker.end(); }
    void text(const char* start, const char* stop, bool plain) {
        tracker.text(std::string_view(start, static_cast<std::size_t>(stop - start)), plain);
    }

    bool isWorksheet() const { return tracker.isWorksheet(); }

private:
    // The scanner takes a root without a prefix only: it is in the default namespace it declares, or in none.
    void startRoot(const PlainXmlName& name, const PlainXmlAttribute* attributes, int count) {
        rootSeen = true;
        std::optional<std::string> uri;
        for (int index = 0; index < count && !uri; ++index)
            if (plainxml::same(attributes[index].name.whole, "xmlns")) uri = std::string(attributes[index].value);
        const char* uriText = uri ? uri->c_str() : nullptr;
        rootIsSheet = isSheetElement("", uriText, nullptr);
        char local[plainxml::kLongestName + 1];
        plainxml::copyName(name.local, local);
        tracker.startRoot(isCellSheetRoot(local, uriText));
    }

    SheetExtentTracker tracker;
    bool rootSeen = false;
    bool rootIsSheet = true;
};

}  // namespace

SheetScan scanSheetExtent(SheetByteWindow& window, SheetExtent* extent, bool* isWorksheet,
                          const SharedStringBytes* sharedStringBytes, PlacedSharedStrings* placed) {
    *extent = SheetExtent{};
    *isWorksheet = false;
    if (window.size() <= 0) return SheetScan::kUnsure;
    try {
        ExtentEvents events(extent, sharedStringBytes, placed);
        PlainXmlScanner<ExtentEvents> scanner(window.bytes(), window.size(), events);
        scanner.begin();
        for (;;) {
            window.keepAhead(scanner);
            if (!scanner.step()) break;
        }
        // The root closed, but more than blanks may follow beyond the window.
        if (!window.holdsEnd()) throw PlainXmlUnsure{};
        *isWorksheet = events.isWorksheet();
        return SheetScan::kMeasured;
    } catch (const PlainXmlUnsure&) {
        *extent = SheetExtent{};
        return SheetScan::kUnsure;
    }
}

SheetScan scanSheetExtent(const char* bytes, std::int32_t size, SheetExtent* extent, bool* isWorksheet,
                          SheetWindowSize windowSize) {
    SheetByteWindow window(std::make_unique<MemoryByteStream>(bytes, size), windowSize);
    return scanSheetExtent(window, extent, isWorksheet);
}
