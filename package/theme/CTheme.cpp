/*
 * Walks a theme's XML from the root down to its colour and font schemes, then answers lookups from
 * what was stored. The language ids travel down as one value to both font sets, while colours are
 * appended to one table in document order, which the index lookup relies on.
 */
#include "package/theme/CTheme.h"


#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "package/theme/ThemeXml.h"
#include "package/xml/XmlElementSearch.h"

CTheme::CTheme() = default;

CTheme::~CTheme() = default;

std::int32_t CTheme::parse(const xmlNode* root, std::uint32_t latinLanguage, std::uint32_t eastAsianLanguage,
                           std::uint32_t complexScriptLanguage, ScriptOfLanguage scriptOf) {
    if (root == nullptr) return 0;
    const ThemeLanguages languages{latinLanguage, eastAsianLanguage, complexScriptLanguage, scriptOf};
    // One wrapper covers the allocations of the whole walk; a direct call to readFontScheme or
    // readColorScheme goes without it.
    raisingOutOfMemory(__LINE__, unit::kTheme, [&] {
        for (const xmlNode* child = root->children; child != nullptr; child = child->next) {
            if ((xmlIsElement(child, "a", "themeElements") == 1)) readThemeElements(child, languages);
        }
    });
    return 0;
}

void CTheme::readThemeElements(const xmlNode* themeElements, const ThemeLanguages& languages) {
    for (const xmlNode* child = themeElements->children; child != nullptr; child = child->next) {
        if ((xmlIsElement(child, "a", "clrScheme") == 1)) {
            readColorScheme(child);
        } else if ((xmlIsElement(child, "a", "fontScheme") == 1)) {
            readFontScheme(child, languages);
        }
    }
}

std::int32_t CTheme::readFontScheme(const xmlNode* fontScheme, const ThemeLanguages& languages) {
    if (fontScheme == nullptr) return 0;
    for (const xmlNode* child = fontScheme->children; child != nullptr; child = child->next) {
        if ((xmlIsElement(child, "a", "majorFont") == 1)) {
            major.parse(child, languages);
        } else if ((xmlIsElement(child, "a", "minorFont") == 1)) {
            minor.parse(child, languages);
        }
    }
    return 0;
}

std::int32_t CTheme::readColorScheme(const xmlNode* colorScheme) {
    if (colorScheme == nullptr) return 0;
    // An element without a colour child adds no entry, so later ones move up: if dk2 is empty,
    // accent1 lands at position 3 instead of 4.
    for (const xmlNode* child = colorScheme->children; child != nullptr; child = child->next) {
        colorTable.readColorElement(child);
    }
    return 0;
}

// The Ascii and HAnsi codes share the Latin typeface: -99 and -98 both answer major.latin().
const char* CTheme::fontName(std::int16_t code) const {
    switch (code) {
        case themefont::kMajorAscii:
        case themefont::kMajorHAnsi: return major.latin();
        case themefont::kMajorBidi: return major.complexScript();
        case themefont::kMajorEastAsia: return major.eastAsian();
        case themefont::kMinorAscii:
        case themefont::kMinorHAnsi: return minor.latin();
        case themefont::kMinorBidi: return minor.complexScript();
        case themefont::kMinorEastAsia: return minor.eastAsian();
        default: return nullptr;
    }
}

// The table swaps the first two pairs, so index 0 gives the second colour read and 1 the first; an
// index outside the table gives black.
RGBColor CTheme::colorAt(std::int32_t index) const {
    return colorTable.colorAt(index);
}
