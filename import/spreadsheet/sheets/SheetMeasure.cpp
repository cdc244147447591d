/*
 * Measures one sheet part into a SheetExtent, by a scan first and by libxml2 when the scan gives
 * up. On the parser's way the callbacks reach the tracker through their context and hand it the
 * root, then element starts, ends and text in document order; the tracker writes into the caller's
 * extent as they come. After the read, its outcome and what the tracker saw of the root decide the
 * result, so the extent describes the sheet only when that result is not kMalformed. One measure
 * may call the opener twice, and each call has to give the part from its first byte.
 */
#include "import/spreadsheet/sheets/SheetMeasure.h"

#include <libxml/parser.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <string_view>

#include "foundation/encoding/Utf8Codec.h"
#include "foundation/text/NameCompare.h"
#include "import/spreadsheet/sheets/PlacedSharedStrings.h"
#include "import/spreadsheet/sheets/SheetExtentTracker.h"
#include "import/spreadsheet/sheets/SheetScanner.h"
#include "import/spreadsheet/sheets/SheetNames.h"
#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlReadGuard.h"

namespace {

struct MeasureState {
    SheetExtentTracker tracker;
};

// The context is the read guard's own, so the state is asked of the guard; a direct cast of the
// context would take one object for another.
MeasureState& stateOf(void* context) {
    return *static_cast<MeasureState*>(XmlReadGuard::callerStateOf(context));
}

// The value of the attribute of no namespace, NUL-terminated in the buffer; null when absent or too long
// to be a number or a reference.
const char* attributeValue(const xmlChar** attributes, int count, const char* name, char (&buffer)[32]) {
    for (int index = 0; index < count; ++index) {
        // libxml2 gives five pointers for each attribute: local name, prefix, namespace URI, start
        // of the value and its end. The value has no NUL of its own, so its length comes from the
        // last two.
        const xmlChar** attribute = attributes + index * 5;
        if (attribute[2] != nullptr || std::strcmp(reinterpret_cast<const char*>(attribute[0]), name) != 0) continue;
        const std::ptrdiff_t length = attribute[4] - attribute[3];
        // At most 31 bytes fit beside the NUL: "XFD1048576" takes 10. A longer value is given up
        // rather than cut, since a cut reference could name another cell.
        if (length < 0 || length >= static_cast<std::ptrdiff_t>(sizeof buffer)) return nullptr;
        std::memcpy(buffer, attribute[3], static_cast<std::size_t>(length));
        buffer[length] = '\0';
        return buffer;
    }
    return nullptr;
}

// The value of the first attribute of the name in any namespace, as the walk takes a cell's type; empty
// when there is none.
std::string_view anyNamespaceValue(const xmlChar** attributes, int count, const char* name) {
    // The first match decides, even when its value is empty. The view points into the parser's
    // memory, which holds only during the callback; the tracker keeps flags drawn from the type,
    // not the view.
    for (int index = 0; index < count; ++index) {
        const xmlChar** attribute = attributes + index * 5;
        if (std::strcmp(reinterpret_cast<const char*>(attribute[0]), name) != 0) continue;
        const std::ptrdiff_t length = attribute[4] - attribute[3];
        if (length <= 0) return {};
        return {reinterpret_cast<const char*>(attribute[3]), static_cast<std::size_t>(length)};
    }
    return {};
}

void startElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar* uri, int, const xmlChar**,
                  int attributeCount, int, const xmlChar** attributes) {
    MeasureState* state = &stateOf(context);
    const char* name = reinterpret_cast<const char*>(localName);
    // The root goes to startRoot alone, which counts its depth as start does for the others, so
    // that each endElement has one level to take back.
    if (!state->tracker.rootSeen()) {
        state->tracker.startRoot(isCellSheetRoot(name, reinterpret_cast<const char*>(uri)));
        return;
    }
    const bool inSheetNamespace = isSheetElement(name, reinterpret_cast<const char*>(uri), nullptr);
    char buffer[32];
    const bool isCell = compareNames(name, "c") == 0;
    // Attributes are looked up for rows and cells only. For <c r="B2" t="s"> the tracker gets "B2"
    // from the buffer and "s" as the type; for the "v" inside, null and an empty type.
    const bool placesCells = isCell || compareNames(name, "row") == 0;
    state->tracker.start(name, inSheetNamespace,
                         placesCells ? attributeValue(attributes, attributeCount, "r", buffer) : nullptr,
                         isCell ? anyNamespaceValue(attributes, attributeCount, "t") : std::string_view());
}

void endElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    stateOf(context).tracker.end();
}

void characters(void* context, const xmlChar* text, int length) {
    // An empty run is dropped because the tracker takes any text call in a cell, outside its
    // formula, as a value, without looking at its length.
    if (length > 0) stateOf(context).tracker.text(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
}

}  // namespace

SheetMeasureResult measureSheet(const PartStreamOpener& open, SheetExtent* extent, std::string* error,
                                XmlReadRefusal* refusal, const SharedStringBytes* sharedStringBytes,
                                PlacedSharedStrings* placed) {
    error->clear();
    if (refusal != nullptr) *refusal = XmlReadRefusal{};
    bool isWorksheet = false;
    {
        // The window ends with this block, before the opener is called again for the parser.
        SheetByteWindow window(open());
        // A scan that gives up hands over to the parser, which notes every cell again: the scan's notes go.
        PlacedSharedStrings scanned;
        if (scanSheetExtent(window, extent, &isWorksheet, sharedStringBytes, placed != nullptr ? &scanned : nullptr) ==
            SheetScan::kMeasured) {
            if (placed != nullptr) *placed = std::move(scanned);
            return isWorksheet ? SheetMeasureResult::kWorksheet : SheetMeasureResult::kNotAWorksheet;
        }
    }
    // The parser's read resets the extent, so nothing a broken-off scan wrote there remains. The
    // opened stream is a temporary that lives until this call returns.
    return measureSheetWithParser(*open(), extent, error, refusal, sharedStringBytes, placed);
}

SheetMeasureResult measureSheet(const char* bytes, std::int32_t size, SheetExtent* extent, std::string* error,
                                XmlReadRefusal* refusal, const SharedStringBytes* sharedStringBytes) {
    // Each call makes a new stream over the same bytes, so the parser can start again where a scan
    // gave up.
    return measureSheet([&] { return std::make_unique<MemoryByteStream>(bytes, size); }, extent, error, refusal,
                        sharedStringBytes);
}

namespace {

xmlSAXHandler measureEvents() {
    xmlSAXHandler handler{};
    // libxml2 calls the namespace-aware element handlers only when this mark is set.
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = startElement;
    handler.endElementNs = endElement;
    handler.characters = characters;
    handler.cdataBlock = characters;
    return handler;
}

SheetMeasureResult measured(const XmlEventRead& read, const MeasureState& state, std::string* error,
                            XmlReadRefusal* refusal) {
    if (refusal != nullptr) *refusal = read.refusal;
    // A refusal comes before the test for well-formedness, so that a read stopped by a limit
    // reports that reason and not a syntax error.
    if (read.refusal.refused()) {
        *error = utf16ToUtf8String(xmlRefusalReason(read.refusal));
        return SheetMeasureResult::kMalformed;
    }
    if (!read.wellFormed || !state.tracker.rootSeen()) {
        *error = read.error.empty() ? "the part is not well-formed XML" : read.error;
        return SheetMeasureResult::kMalformed;
    }
    return state.tracker.isWorksheet() ? SheetMeasureResult::kWorksheet : SheetMeasureResult::kNotAWorksheet;
}

}  // namespace

SheetMeasureResult measureSheetWithParser(const char* bytes, std::int32_t size, SheetExtent* extent, std::string* error,
                                          XmlReadRefusal* refusal, const SharedStringBytes* sharedStringBytes,
                                          PlacedSharedStrings* placed) {
    *extent = SheetExtent{};
    error->clear();
    MeasureState state{SheetExtentTracker(extent, sharedStringBytes, placed)};
    // A negative size is read as 0 bytes; with no root seen, the result is then kMalformed.
    const XmlEventRead read =
        readXmlEvents(bytes, static_cast<std::size_t>(std::max(size, 0)), measureEvents(), &state);
    return measured(read, state, error, refusal);
}

SheetMeasureResult measureSheetWithParser(PartByteStream& stream, SheetExtent* extent, std::string* error,
                                          XmlReadRefusal* refusal, const SharedStringBytes* sharedStringBytes,
                                          PlacedSharedStrings* placed) {
    *extent = SheetExtent{};
    error->clear();
    MeasureState state{SheetExtentTracker(extent, sharedStringBytes, placed)};
    const XmlEventRead read = readXmlEventsFromStream(stream, measureEvents(), &state);
    return measured(read, state, error, refusal);
}

// Measures the part again, this time noting the cells by place, so that a place written twice
// counts once. When the measure fails it returns the largest 64-bit value, which a caller must not
// add to another sum: it would wrap around to a small one.
std::uint64_t placedSharedStringBytes(const PartStreamOpener& open, const SharedStringBytes& sizeOf) {
    PlacedSharedStrings placed;
    SheetExtent extent;
    std::string error;
    const SheetMeasureResult measured = measureSheet(open, &extent, &error, nullptr, &sizeOf, &placed);
    // Measured once already, the part cannot have turned malformed; were it so, its sum is not known.
    if (measured == SheetMeasureResult::kMalformed) return std::numeric_limits<std::uint64_t>::max();
    return placed.total();
}
