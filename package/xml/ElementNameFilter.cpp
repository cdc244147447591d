#include "package/xml/ElementNameFilter.h"

#include <algorithm>

#include "foundation/text/NameCompare.h"

ElementNameFilter::ElementNameFilter(std::span<const char* const> names, bool namesFromDictionary)
    : names(names), namesFromDictionary(namesFromDictionary) {
    if (!names.empty() && namesFromDictionary) answers.resize(kAnswers);
}

bool ElementNameFilter::named(const xmlChar* name) const {
    const auto* spelled = reinterpret_cast<const char*>(name);
    return std::any_of(names.begin(), names.end(), [spelled](const char* wanted) { return sameName(spelled, wanted); });
}
