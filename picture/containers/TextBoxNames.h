#pragma once
// The names that tie each text box of a document to its story. A text box's story is an element of the
// document: a VML shape that holds a v:textbox, or the wps:txbx of a drawing's shape that stands alone in
// its graphic. The importer lists the stories under these names, the picture built for the box's container
// marks the box by the same name, and the writers look the story up by it: so the name is given once, here,
// and read back by both.
//
// A document may repeat a shape's id (one word processor gives every VML fallback the same one) or leave it
// out, and the writers take the first story of a name; so each box's name is unique within the document:
//   base        the VML shape's "id"; "drawing" and the id of a drawing's wp:docPr; else "textbox" (no
//               id, an empty one, or one holding the marker's end, which would end the marker early)
//   name        the base for its first occurrence, "<base>#2", "<base>#3" ... for the later ones, in the
//               order collect meets them; a name some other box holds already moves on to the next number
// A base is cut, at a character's edge, so that the name fits the story's name field (kStoryNameBytes).
// The same document is always collected in the same order, so it gets the same names on every run.
#include <libxml/tree.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "package/xml/ElementNameCensus.h"

// Whether the census shows the document that holds `inside` has no text box anywhere (no v:textbox, no
// wps:txbx).
bool rulesOutTextBoxes(const ElementNameCensus& census, const xmlNode* inside);

class TextBoxNames {
public:
    using Found = std::function<void(xmlNode* story, const std::string& name)>;

    // Names every text box from `first` along its siblings and below them, in document order (a box inside
    // a box's text after the box around it), and tells `found` of each. A box met again keeps its name.
    void collect(xmlNode* first, const Found& found);
    // Forgets every name, for the next document.
    void clear();

    // The name of the text box whose story is the element; null for an element not collected.
    const std::string* nameOf(const xmlNode* story) const;
    // The key under which the importer keeps the picture of a container (w:pict, w:object, w:drawing)
    // holding a collected text box: its own, whatever ids the container shares with others. None for a
    // container without one.
    std::optional<std::string> pictureKeyOf(const xmlNode* container) const;

private:
    void name(xmlNode* story, const std::string& base);
    std::string unusedName(const std::string& base);

    std::unordered_map<const xmlNode*, std::string> names;
    // The container of each named box (its first, where it holds several) and the box's place in the order.
    std::unordered_map<const xmlNode*, std::size_t> containers;
    std::unordered_set<std::string> taken;
    // The number last given after each base (as first tried, cut to fit), so that a base met often does not
    // count up from 2 every time.
    std::unordered_map<std::string, std::uint64_t> lastNumbers;
};
