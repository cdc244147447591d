#include "package/xml/XmlPieceParses.h"

#include <libxml/dict.h>
#include <libxml/parser.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <latch>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/memory/ThreadMemoryBudget.h"
#include "platform/process/HeapReturnBetweenFiles.h"

namespace {

std::atomic<bool> oneThreadOnly{false};
// Whether pieces were read on threads since the heap was last given back.
std::atomic<bool> piecesHeld{false};

// How often the join asks Stop while it waits for the pieces: as often as a parse asks between blocks.
constexpr std::chrono::milliseconds kStopAskInterval{5};

// The split element of a piece's own document: its root, or the root's one child (the opening holds nothing
// else).
xmlNode* splitElementOf(xmlDoc* piece, bool rootSplit) {
    xmlNode* root = piece != nullptr ? xmlDocGetRootElement(piece) : nullptr;
    if (rootSplit || root == nullptr) return root;
    xmlNode* split = root->children;
    if (split == nullptr || split != root->last || split->type != XML_ELEMENT_NODE) return nullptr;
    return split;
}

}  // namespace

// Named, not file-local: the pieces the class holds keep one.
namespace xmlpieces {

// Pointers of a piece taken to those of the caller's tree: a few dozen names and namespaces stand for
// millions of nodes, so each is looked for first in a small table chosen by its place, then in a map.
template <typename T>
class PointerMap {
public:
    // The pointer known for from, or null when none is known yet.
    T* find(const T* from) {
        Slot& slot = slots[slotOf(from)];
        if (slot.from == from) return slot.to;
        const auto found = others.find(from);
        if (found == others.end()) return nullptr;
        slot = Slot{from, found->second};
        return found->second;
    }
    void add(const T* from, T* to) {
        slots[slotOf(from)] = Slot{from, to};
        others[from] = to;
    }

private:
    struct Slot {
        const T* from = nullptr;
        T* to = nullptr;
    };
    static std::size_t slotOf(const T* pointer) {
        const auto mixed = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer)) * 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>(mixed >> 56);
    }
    std::array<Slot, 256> slots{};
    std::unordered_map<const T*, T*> others;
};

}  // namespace xmlpieces

using xmlpieces::PointerMap;

struct XmlPieceParses::Shared {
    struct Piece {
        XmlPieceText text;
        std::size_t lineShift = 0;
        xmlDoc* document = nullptr;
        bool adoptionFailed = false;
        // The caller's namespace for each one the piece's copied ancestors declared.
        PointerMap<xmlNs> namespaces;
        ElementNameCensus census;
        std::vector<xmlNode*> gatheredEnds;
        std::thread thread;
    };

    XmlPieceParser parse;
    XmlPieceGathering gathering;
    xmlNode* firstJoined = nullptr;
    std::vector<xmlNode*> gatheredEnds;
    bool rootSplit = false;
    std::vector<Piece> pieces;
    std::shared_ptr<ConversionMemoryBudget> budget = conversionBudgetOfThisThread();
    std::atomic<bool> abandoned{false};

    std::mutex parsedMutex;
    std::condition_variable parsedChanged;
    std::size_t stillParsing = 0;

    // Counted down once: the pieces then join (joining) or end.
    std::latch joinTold{1};
    bool joinToldYet = false;
    bool joining = false;
    xmlDoc* target = nullptr;
    std::mutex dictionaryMutex;  // the caller's dictionary, while the pieces join

    void run(Piece& piece);
    void tellJoin(bool join);
    void endAll();
    void adopt(Piece& piece);
    bool mapNamespaces(Piece& piece, xmlNode* element);
};

void XmlPieceParses::Shared::run(Piece& piece) {
    const AdoptedMemoryBudget adopted(budget);
    try {
        piece.document = parse(piece.text);
    } catch (...) {
        piece.document = nullptr;
    }
    {
        const std::lock_guard lock(parsedMutex);
        --stillParsing;
    }
    parsedChanged.notify_all();
    joinTold.wait();
    if (joining) adopt(piece);
}

void XmlPieceParses::Shared::tellJoin(bool join) {
    if (joinToldYet) return;
    joinToldYet = true;
    joining = join;
    joinTold.count_down();
}

void XmlPieceParses::Shared::endAll() {
    abandoned = true;
    tellJoin(false);
    for (Piece& piece : pieces) {
        if (piece.thread.joinable()) piece.thread.join();
    }
}

namespace {

// A piece's nodes made the caller's, one at a time, on the piece's own thread.
class PieceAdoption {
public:
    PieceAdoption(xmlDoc* piece, xmlDoc* target, std::mutex& dictionaryMutex, PointerMap<xmlNs>& namespaces,
                  std::size_t lineShift)
        : pieceDictionary(piece->dict),
          target(target),
          dictionaryMutex(dictionaryMutex),
          namespaces(namespaces),
          lineShift(lineShift) {}

    // Adopts every node below split, each before its children; ended is handed each node once it and all
    // below it are adopted, in the order their end tags come.
    template <typename Ended>
    void adoptBelow(xmlNode* split, Ended&& ended) {
        for (xmlNode* node = split->children; node != nullptr;) {
            adoptNode(node);
            if (node->children != nullptr) {
                node = node->children;
                continue;
            }
            ended(node);
            while (node->next == nullptr) {
                node = node->parent;
                if (node == split) return;
                ended(node);
            }
            node = node->next;
        }
    }

private:
    // The line the node's parse gave, in the whole text; the library keeps lines past the highest it can
    // hold at that highest.
    void shiftLine(xmlNode* node) const {
        constexpr std::size_t kHighest = std::numeric_limits<unsigned short>::max();
        if (node->line != 0 && node->line != kHighest)
            node->line = static_cast<unsigned short>(std::min<std::size_t>(node->line + lineShift, kHighest));
    }

    void adoptNode(xmlNode* node) {
        node->doc = target;
        shiftLine(node);
        switch (node->type) {
        case XML_ELEMENT_NODE:
            node->name = namedInTarget(node->name);
            node->ns = namespaceInTarget(node->ns);
            for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next)
                adoptAttribute(attribute);
            break;
        case XML_PI_NODE:
            node->name = namedInTarget(node->name);
            break;
        default:
            adoptContent(node);
            break;
        }
    }

    void adoptAttribute(xmlAttr* attribute) {
        attribute->doc = target;
        attribute->name = namedInTarget(attribute->name);
        attribute->ns = namespaceInTarget(attribute->ns);
        for (xmlNode* value = attribute->children; value != nullptr; value = value->next) {
            value->doc = target;
            shiftLine(value);
            adoptContent(value);
        }
    }

    // A text's content held in the piece's dictionary (a short or blank one) is the caller's dictionary's;
    // one held in the node itself or on its own block stays.
    void adoptContent(xmlNode* node) {
        if (node->content == nullptr || node->content == reinterpret_cast<xmlChar*>(&node->properties)) return;
        node->content = const_cast<xmlChar*>(namedInTarget(node->content));
    }

    const xmlChar* namedInTarget(const xmlChar* name) {
        if (name == nullptr) return nullptr;
        if (const xmlChar* known = names.find(name)) return known;
        if (xmlDictOwns(pieceDictionary, name) != 1) return name;
        const std::lock_guard lock(dictionaryMutex);
        const xmlChar* inTarget = xmlDictLookup(target->dict, name, -1);
        // Without memory for the name the node is left with none, which frees alike from either document,
        // and the join fails: the caller's tree is then freed whole.
        if (inTarget == nullptr) {
            failedName = true;
            return nullptr;
        }
        names.add(name, const_cast<xmlChar*>(inTarget));
        return inTarget;
    }

    xmlNs* namespaceInTarget(xmlNs* space) {
        if (space == nullptr) return nullptr;
        xmlNs* mapped = namespaces.find(space);
        return mapped != nullptr ? mapped : space;
    }

    xmlDictPtr pieceDictionary;
    xmlDoc* target;
    std::mutex& dictionaryMutex;
    PointerMap<xmlNs>& namespaces;
    PointerMap<const xmlChar> names;
    std::size_t lineShift;

public:
    bool failedName = false;
};

}  // namespace

void XmlPieceParses::Shared::adopt(Piece& piece) {
    PieceAdoption adoption(piece.document, target, dictionaryMutex, piece.namespaces, piece.lineShift);
    // Each thread answers with a filter of its own: the filter keeps what it answered.
    std::optional<ElementNameFilter> endsGathered = gathering.ends;
    const bool namesNoted = gathering.namesNoted;
    adoption.adoptBelow(splitElementOf(piece.document, rootSplit), [&](xmlNode* node) {
        if (node->type != XML_ELEMENT_NODE) return;
        if (namesNoted) piece.census.note(node);
        if (endsGathered && endsGathered->admits(node)) piece.gatheredEnds.push_back(node);
    });
    piece.adoptionFailed = adoption.failedName;
}

// The caller's namespace for each one the piece's copied ancestors declare, found as the parse would find
// it from the split element; false when one has none there (the copies are of the same tags: never so).
bool XmlPieceParses::Shared::mapNamespaces(Piece& piece, xmlNode* element) {
    xmlNode* split = splitElementOf(piece.document, rootSplit);
    for (xmlNode* ancestor = split; ancestor != nullptr && ancestor->type == XML_ELEMENT_NODE;
         ancestor = ancestor->parent) {
        for (xmlNs* declared = ancestor->nsDef; declared != nullptr; declared = declared->next) {
            xmlNs* found = xmlSearchNs(element->doc, element, declared->prefix);
            if (found == nullptr || !xmlStrEqual(found->href, declared->href)) {
                // Shadowed by the split element's own declaration of the prefix, no node of the piece names it.
                if (xmlSearchNs(piece.document, split, declared->prefix) == declared) return false;
                continue;
            }
            piece.namespaces.add(declared, found);
        }
    }
    // The xml prefix's namespace is the document's own, made when the parse first meets the prefix.
    if (piece.document->oldNs != nullptr) {
        xmlNs* own = xmlSearchNs(element->doc, element, reinterpret_cast<const xmlChar*>("xml"));
        if (own == nullptr) return false;
        piece.namespaces.add(piece.document->oldNs, own);
    }
    return true;
}

XmlPieceParses::XmlPieceParses(std::string_view text, const XmlPieceSplit& split, XmlPieceParser parse,
                               XmlPieceGathering gathering)
    : shared(std::make_unique<Shared>()) {
    // The library sets its tables up (the character encodings, the parser's own) the first time it is
    // used; two pieces' parsers doing so at once would each set them up, and one set would be lost. It
    // is set up here, on the caller's thread, before any piece starts.
    xmlInitParser();
    shared->parse = std::move(parse);
    shared->gathering = std::move(gathering);
    shared->rootSplit = split.splitChild == 0;
    const std::size_t count = split.pieces();
    shared->pieces.resize(count > 0 ? count - 1 : 0);
    for (std::size_t index = 1; index < count; ++index) {
        Shared::Piece& piece = shared->pieces[index - 1];
        const std::size_t begin = split.bounds[index];
        piece.text.parts = {split.opening, text.substr(begin, split.bounds[index + 1] - begin), split.closing};
        piece.text.abandoned = &shared->abandoned;
        piece.lineShift = split.lineShift[index];
    }
    shared->stillParsing = shared->pieces.size();
    piecesHeld.store(true, std::memory_order_relaxed);
    try {
        for (Shared::Piece& piece : shared->pieces) piece.thread = std::thread([this, &piece] { shared->run(piece); });
    } catch (...) {
        // A thread the system would not start: its piece is told as parsed and failed.
        const std::lock_guard lock(shared->parsedMutex);
        for (const Shared::Piece& piece : shared->pieces)
            if (!piece.thread.joinable()) --shared->stillParsing;
    }
}

XmlPieceParses::~XmlPieceParses() {
    shared->endAll();
    for (Shared::Piece& piece : shared->pieces) {
        if (piece.document != nullptr) xmlFreeDoc(piece.document);
    }
}

XmlPieceParses::Join XmlPieceParses::joinInto(xmlNode* element, const std::function<bool()>& stopAsked) {
    for (;;) {
        {
            std::unique_lock lock(shared->parsedMutex);
            if (shared->parsedChanged.wait_for(lock, kStopAskInterval, [this] { return shared->stillParsing == 0; }))
                break;
        }
        if (stopAsked()) {
            shared->endAll();
            return Join::stopped;
        }
    }
    bool joinable = element != nullptr && element->doc != nullptr && element->doc->dict != nullptr;
    for (Shared::Piece& piece : shared->pieces) {
        // A piece that holds IDs would keep them in its own document's table.
        joinable = joinable && piece.thread.joinable() && splitElementOf(piece.document, shared->rootSplit) != nullptr &&
                   piece.document->ids == nullptr && piece.document->refs == nullptr &&
                   shared->mapNamespaces(piece, element);
    }
    if (!joinable) {
        shared->endAll();
        return Join::failed;
    }
    shared->target = element->doc;
    shared->tellJoin(true);
    for (Shared::Piece& piece : shared->pieces) piece.thread.join();
    // Every node adopted goes to the caller's tree, even from a join that failed: its names are the
    // caller's dictionary's, which only the caller's document frees right.
    std::size_t gathered = 0;
    for (const Shared::Piece& piece : shared->pieces) gathered += piece.gatheredEnds.size();
    shared->gatheredEnds.reserve(gathered);
    bool adopted = true;
    for (Shared::Piece& piece : shared->pieces) {
        adopted = adopted && !piece.adoptionFailed;
        xmlNode* split = splitElementOf(piece.document, shared->rootSplit);
        for (xmlNode* child = split->children; child != nullptr; child = child->next) child->parent = element;
        shared->gatheredEnds.insert(shared->gatheredEnds.end(), piece.gatheredEnds.begin(), piece.gatheredEnds.end());
        if (split->children == nullptr) continue;
        if (shared->firstJoined == nullptr) shared->firstJoined = split->children;
        if (element->last != nullptr) {
            element->last->next = split->children;
            split->children->prev = element->last;
        } else {
            element->children = split->children;
        }
        element->last = split->last;
        split->children = split->last = nullptr;
    }
    return adopted ? Join::joined : Join::failed;
}

xmlNode* XmlPieceParses::firstJoinedNode() const {
    return shared->firstJoined;
}

const std::vector<xmlNode*>& XmlPieceParses::gatheredEnds() const {
    return shared->gatheredEnds;
}

void XmlPieceParses::mergeNamesInto(ElementNameCensus& census) const {
    for (const Shared::Piece& piece : shared->pieces) census.merge(piece.census);
}

namespace {
// The items a walk has freed since it last gave the heap back.
thread_local unsigned itemsFreed = 0;
}  // namespace

void giveBackHeapOfPiecesAsTreeShrinks() {
    // A giving back walks the heap's free blocks: every 2,048 paragraphs it costs little beside their walk
    // (a document of 30,000 notes peaks 0.5% higher than read whole, against 8% when given back after a
    // quarter more paragraphs each time).
    constexpr unsigned kItemsPerGivingBack = 2048;
    if (++itemsFreed < kItemsPerGivingBack) return;
    itemsFreed = 0;
    if (piecesHeld.load(std::memory_order_relaxed)) platform::giveBackFreedHeap();
}

void giveBackHeapOfPieces() {
    itemsFreed = 0;
    if (piecesHeld.exchange(false, std::memory_order_relaxed)) platform::giveBackFreedHeap();
}

std::size_t xmlPieceParseThreads() {
    if (oneThreadOnly.load(std::memory_order_relaxed)) return 1;
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}

void keepXmlReadsOnOneThread() {
    oneThreadOnly.store(true, std::memory_order_relaxed);
}
