#include "package/xml/XmlTagScan.h"

#include "package/xml/MarkupWalker.h"

namespace xmltagscan {

// Both read what the scan meets only now and then, with the walker itself, on the text from the '<'.

bool hasTooManyAttributes(MarkupByteUnits units, std::size_t open, std::int64_t most) {
    MarkupWalker<MarkupByteUnits> walker(MarkupByteUnits{units.text + open, units.count - open}, MarkupDialect::xml);
    walker.next();
    std::size_t pastMost = 0;
    return walker.countAttributesInTag(most, pastMost) > most;
}

std::size_t pastOtherMarkup(MarkupByteUnits units, std::size_t open) {
    MarkupWalker<MarkupByteUnits> walker(MarkupByteUnits{units.text + open, units.count - open}, MarkupDialect::xml);
    const MarkupConstruct construct = walker.next();
    if (construct.ambiguous || construct.cutShort || construct.kind == MarkupKind::documentType ||
        construct.kind == MarkupKind::declaration || construct.kind == MarkupKind::rawText)
        return kNoMarkupUnit;
    return open + walker.position();
}

}  // namespace xmltagscan
