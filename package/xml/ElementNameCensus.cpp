#include "package/xml/ElementNameCensus.h"

#include <algorithm>
#include <cstdint>

#include "foundation/text/NameCompare.h"

namespace {

// More distinct names than any document's vocabularies hold.
constexpr std::size_t kMostDistinctNames = 4096;

}  // namespace

bool ElementNameCensus::Names::add(const xmlChar* name) {
    if (name == nullptr) return true;
    const auto slot = (reinterpret_cast<std::uintptr_t>(name) >> 3) % kRecent;
    if (recent[slot] == name) return true;
    recent[slot] = name;
    if (distinct.size() >= kMostDistinctNames && !distinct.contains(name)) return false;
    distinct.insert(name);
    return true;
}

bool ElementNameCensus::Names::addAll(const Names& other) {
    for (const xmlChar* name : other.distinct) {
        if (distinct.size() >= kMostDistinctNames && !distinct.contains(name)) return false;
        distinct.insert(name);
    }
    return true;
}

bool ElementNameCensus::Names::holds(const char* name) const {
    return std::any_of(distinct.begin(), distinct.end(), [name](const xmlChar* met) {
        return sameName(reinterpret_cast<const char*>(met), name);
    });
}

void ElementNameCensus::note(const xmlNode* element) {
    if (state == State::kForgotten || element == nullptr || element->type != XML_ELEMENT_NODE) return;
    if (state == State::kEmpty) {
        document = element->doc;
        state = State::kNoting;
    }
    bool kept = element->doc == document && elements.add(element->name);
    for (const xmlAttr* attribute = element->properties; kept && attribute != nullptr; attribute = attribute->next)
        kept = attributes.add(attribute->name);
    if (!kept) forget();
}

void ElementNameCensus::merge(const ElementNameCensus& other) {
    if (state == State::kForgotten || other.state == State::kEmpty) return;
    if (other.state == State::kForgotten) return forget();
    if (state == State::kEmpty) {
        document = other.document;
        state = State::kNoting;
    }
    // An element of another document makes the census useless, as note finds.
    const bool kept = other.document == document && elements.addAll(other.elements) &&
                      attributes.addAll(other.attributes);
    if (!kept) forget();
}

void ElementNameCensus::forget() {
    state = State::kForgotten;
    elements = {};
    attributes = {};
}

bool ElementNameCensus::answers(const xmlNode* inside) const {
    return state == State::kNoting && document != nullptr && inside != nullptr && inside->doc == document;
}

bool ElementNameCensus::rulesOutElement(const xmlNode* inside, const char* name) const {
    return answers(inside) && !elements.holds(name);
}

bool ElementNameCensus::rulesOutElements(const xmlNode* inside, std::span<const char* const> names) const {
    return answers(inside) &&
           std::none_of(names.begin(), names.end(), [this](const char* name) { return elements.holds(name); });
}

bool ElementNameCensus::rulesOutAttribute(const xmlNode* inside, const char* name) const {
    return answers(inside) && !attributes.holds(name);
}
