#include "import/PartContentTypes.h"

#include <algorithm>
#include <cctype>

#include "import/docx/PartDocument.h"
#include "package/CRelationshipsTable.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

constexpr const char* kContentTypesPart = "[Content_Types].xml";

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The text of an attribute, copied: the attribute reader's buffer is shared.
std::optional<std::string> attributeOf(const xmlNode* element, const char* name) {
    std::int16_t present = 0;
    const char* value = xmlGetAttrString(element, nullptr, name, &present);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

PartContentTypes PartContentTypes::readFrom(CRelationshipsTable& package) {
    PartContentTypes types;
    xmlDoc* parsed = nullptr;
    xmlNode* root = nullptr;
    if (package.parsePart(kContentTypesPart, &parsed, &root) != 0) return types;
    const PartDocument document(parsed);
    for (const xmlNode* child = root != nullptr ? root->children : nullptr; child != nullptr; child = child->next) {
        const bool isOverride = xmlIsElement(child, nullptr, "Override") != 0;
        if (!isOverride && xmlIsElement(child, nullptr, "Default") == 0) continue;
        std::optional<std::string> key = attributeOf(child, isOverride ? "PartName" : "Extension");
        std::optional<std::string> type = attributeOf(child, "ContentType");
        if (!key || !type) continue;
        if (isOverride && key->starts_with('/')) key->erase(0, 1);
        // The first entry of a name is the one taken, as a lookup walking the part would take it.
        (isOverride ? types.overrides : types.defaults).emplace(lowerCase(*key), std::move(*type));
    }
    return types;
}

std::optional<std::string> PartContentTypes::overrideFor(const std::string& part) const {
    const auto found = overrides.find(lowerCase(part));
    if (found == overrides.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> PartContentTypes::typeOf(const std::string& part) const {
    if (std::optional<std::string> type = overrideFor(part)) return type;
    const std::size_t dot = part.rfind('.');
    if (dot == std::string::npos || part.find('/', dot) != std::string::npos) return std::nullopt;
    const auto found = defaults.find(lowerCase(part.substr(dot + 1)));
    if (found == defaults.end()) return std::nullopt;
    return found->second;
}

std::string mediaTypeOf(const std::string& contentType) {
    return lowerCase(trimmed(contentType.substr(0, contentType.find(';'))));
}

std::string contentTypeParameter(const std::string& contentType, const std::string& name) {
    const std::string wanted = lowerCase(name);
    std::size_t start = contentType.find(';');
    while (start != std::string::npos) {
        const std::size_t end = contentType.find(';', start + 1);
        const std::string parameter = contentType.substr(start + 1, end == std::string::npos ? end : end - start - 1);
        const std::size_t equals = parameter.find('=');
        if (equals != std::string::npos && lowerCase(trimmed(parameter.substr(0, equals))) == wanted) {
            std::string value = trimmed(parameter.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            return value;
        }
        start = end;
    }
    return {};
}
