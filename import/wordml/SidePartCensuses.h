#pragma once
// The censuses of element names (ElementNameCensus.h) of the side parts an importer keeps whole for their
// stories: the notes and the comments. The walks over such a part that look for a few kinds of element
// (references to a part the package lacks, tables, text boxes, and each story's pictures) are spared for
// a part that holds none of them: a document of thirty thousand notes walked its notes part whole four
// times, and each note's tree once more for its pictures.
//
// A census answers only for an element of the part it noted (ElementNameCensus::answers), so asking for
// the census of any element is safe: an element of another document (the main part, a header) has none.
// The censuses go with the parts: clear them when the parts' trees are freed.
#include <libxml/tree.h>

#include <optional>
#include <vector>

#include "package/xml/ElementNameCensus.h"

class SidePartCensuses {
public:
    // Keeps the census of a part read whole, noted as the parser ended each of its elements, for the
    // part's document.
    void keep(ElementNameCensus census, const xmlDoc* document);
    // The census of the part that holds `inside`; null when none is kept for its document.
    const ElementNameCensus* of(const xmlNode* inside) const;
    // Whether the census of the part that holds `inside` shows the part has no picture container. Asked
    // for each story of the part, and answered once per part.
    bool rulesOutPictures(const xmlNode* inside) const;
    // Forgets every census.
    void clear() { parts.clear(); }

private:
    struct Part {
        ElementNameCensus census;
        const xmlDoc* document;
        mutable std::optional<bool> noPictures;
    };
    const Part* partOf(const xmlNode* inside) const;

    std::vector<Part> parts;
};
