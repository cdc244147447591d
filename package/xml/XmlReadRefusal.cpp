#include "package/xml/XmlReadRefusal.h"

#include "foundation/text/TextFormat.h"

namespace {

// The texts, whole document first, then the same for a part.
struct RefusalTexts {
    std::uint16_t usesDeclared;
    std::uint16_t usesUndeclared;
    std::uint16_t nests;
    std::uint16_t attributes;
};
constexpr RefusalTexts kDocumentTexts{30513, 30514, 30515, 30517};  // "it uses the entity '%s' (line %d) ..."
constexpr RefusalTexts kPartTexts{30510, 30511, 30512, 30516};      // "the part '%s' of the document uses ..."

template <typename... Part>
std::u16string reasonText(const RefusalTexts& texts, const XmlReadRefusal& refusal, const Part&... part) {
    switch (refusal.kind) {
    case XmlReadRefusal::Kind::none:
        return {};
    case XmlReadRefusal::Kind::usesDeclaredEntity:
        return formatUniResourceToString(texts.usesDeclared, part..., refusal.entity.c_str(), refusal.line);
    case XmlReadRefusal::Kind::usesEntity:
        return formatUniResourceToString(texts.usesUndeclared, part..., refusal.entity.c_str(), refusal.line);
    case XmlReadRefusal::Kind::nestsTooDeep:
        return formatUniResourceToString(texts.nests, part..., kDeepestXmlNesting, refusal.line);
    case XmlReadRefusal::Kind::hasTooManyAttributes:
        return formatUniResourceToString(texts.attributes, part..., kMostXmlAttributes, refusal.line);
    }
    return {};
}

}  // namespace

std::u16string xmlRefusalReason(const XmlReadRefusal& refusal) {
    return reasonText(kDocumentTexts, refusal);
}

std::u16string xmlPartRefusalReason(const std::string& part, const XmlReadRefusal& refusal) {
    return reasonText(kPartTexts, refusal, part.c_str());
}
