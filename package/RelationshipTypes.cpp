/*
 * Decides whether a relationship type is of a given kind by comparing the end of its URI with a
 * table of tails, with regard to case.
 */
#include "package/RelationshipTypes.h"

#include <array>

namespace {

struct KindTails {
    PartKind kind;
    // The type's last segments for the kind, with their leading '/'; the strict vocabulary spells a few
    // names differently ("extendedProperties" for "extended-properties").
    std::array<std::string_view, 2> tails;
};

// A kind without an entry here matches no type. The leading '/' makes a tail match a whole
// segment, so "/theme" does not accept a last segment that merely ends in "theme".
constexpr KindTails kKindTails[] = {
    {PartKind::officeDocument, {"/officeDocument", ""}},
    {PartKind::coreProperties, {"/metadata/core-properties", ""}},
    {PartKind::extendedProperties, {"/extended-properties", "/extendedProperties"}},
    {PartKind::theme, {"/theme", ""}},
    {PartKind::fontTable, {"/fontTable", ""}},
    {PartKind::settings, {"/settings", ""}},
    {PartKind::webSettings, {"/webSettings", ""}},
    {PartKind::styles, {"/styles", ""}},
    {PartKind::numbering, {"/numbering", ""}},
    {PartKind::footnotes, {"/footnotes", ""}},
    {PartKind::endnotes, {"/endnotes", ""}},
    {PartKind::comments, {"/comments", ""}},
    {PartKind::sharedStrings, {"/sharedStrings", ""}},
    {PartKind::chartsheet, {"/chartsheet", ""}},
    {PartKind::dialogsheet, {"/dialogsheet", ""}},
    {PartKind::macrosheet, {"/xlMacrosheet", "/xlIntlMacrosheet"}},
};

}  // namespace

bool isRelationshipOfKind(std::string_view type, PartKind kind) {
    for (const KindTails& entry : kKindTails) {
        if (entry.kind != kind) continue;
        for (std::string_view tail : entry.tails) {
            // The empty second tail must be skipped, as every string ends with it. Only the end
            // counts: a type ending in "/officeDocument/2006/relationships/styles" is styles, not
            // officeDocument.
            if (!tail.empty() && type.size() > tail.size() && type.ends_with(tail)) return true;
        }
    }
    return false;
}
