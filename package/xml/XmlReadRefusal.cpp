#include "package/xml/XmlReadRefusal.h"

#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

namespace {

// The texts, whole document first, then the same for a part.
struct RefusalTexts {
    std::uint16_t usesDeclared;
    std::uint16_t usesUndeclared;
    std::uint16_t nests;
    std::uint16_t attributes;
    std::uint16_t defaults;
    std::uint16_t encoding;
};
constexpr RefusalTexts kDocumentTexts{uistring::kXmlDocumentUsesDeclaredEntity, uistring::kXmlDocumentUsesUndeclaredEntity,
                                      uistring::kXmlDocumentNestsTooDeep, uistring::kXmlDocumentHasTooManyAttributes,
                                      uistring::kXmlDocumentDeclaresTooManyDefaults,
                                      uistring::kXmlDocumentHasForeignEncoding};
constexpr RefusalTexts kPartTexts{uistring::kXmlPartUsesDeclaredEntity, uistring::kXmlPartUsesUndeclaredEntity,
                                  uistring::kXmlPartNestsTooDeep, uistring::kXmlPartHasTooManyAttributes,
                                  uistring::kXmlPartDeclaresTooManyDefaults, uistring::kXmlPartHasForeignEncoding};

template <typename... Part>
std::u16string reasonText(const RefusalTexts& texts, const XmlReadRefusal& refusal, const Part&... part) {
    switch (refusal.kind) {
    case XmlReadRefusal::Kind::none:
        return {};
    case XmlReadRefusal::Kind::usesDeclaredEntity:
        return formatUniResourceToString(texts.usesDeclared, part..., refusal.name.c_str(), refusal.line);
    case XmlReadRefusal::Kind::usesEntity:
        return formatUniResourceToString(texts.usesUndeclared, part..., refusal.name.c_str(), refusal.line);
    case XmlReadRefusal::Kind::nestsTooDeep:
        return formatUniResourceToString(texts.nests, part..., kDeepestXmlNesting, refusal.line);
    case XmlReadRefusal::Kind::hasTooManyAttributes:
        return formatUniResourceToString(texts.attributes, part..., kMostXmlAttributes, refusal.line);
    case XmlReadRefusal::Kind::declaresTooManyDefaults:
        return formatUniResourceToString(texts.defaults, part..., kMostXmlAttributeDefaults, refusal.line);
    case XmlReadRefusal::Kind::hasForeignEncoding:
        return formatUniResourceToString(texts.encoding, part..., refusal.name.c_str());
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
