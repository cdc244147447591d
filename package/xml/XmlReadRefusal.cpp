#include "package/xml/XmlReadRefusal.h"

#include "foundation/text/TextFormat.h"

namespace {

constexpr std::int32_t kReasonUnits = 1024;

// The texts, whole document first, then the same for a part.
struct RefusalTexts {
    std::uint16_t declares;
    std::uint16_t uses;
    std::uint16_t nests;
};
constexpr RefusalTexts kDocumentTexts{30513, 30514, 30515};  // "it declares the entity '%s' (line %d), ..."
constexpr RefusalTexts kPartTexts{30510, 30511, 30512};      // "the part '%s' of the document declares ..."

template <typename... Part>
std::u16string reasonText(const RefusalTexts& texts, const XmlReadRefusal& refusal, const Part&... part) {
    char16_t text[kReasonUnits];
    switch (refusal.kind) {
    case XmlReadRefusal::Kind::none:
        return {};
    case XmlReadRefusal::Kind::declaresEntity:
        formatUniResource(text, texts.declares, part..., refusal.entity.c_str(), refusal.line);
        return text;
    case XmlReadRefusal::Kind::usesEntity:
        formatUniResource(text, texts.uses, part..., refusal.entity.c_str(), refusal.line);
        return text;
    case XmlReadRefusal::Kind::nestsTooDeep:
        formatUniResource(text, texts.nests, part..., kDeepestXmlNesting, refusal.line);
        return text;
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
