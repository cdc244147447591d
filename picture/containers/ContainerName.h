#pragma once
// The name of the picture a container holds, by which the text finds it again (the picture table of
// the importer is keyed by it):
//   w:pict, w:object   a leading v:group's "id" and nothing else; otherwise the "id" of the first
//                      v:shape, v:line, v:polyline, v:curve, v:rect, v:roundrect, v:oval, v:arc or
//                      v:image child that has one; else of the first w:binData child that has one
//   w:drawing          the "id" of the wp:docPr of its wp:anchor or wp:inline child
// No value when the container names nothing.
#include <libxml/tree.h>

#include <optional>
#include <string>

std::optional<std::string> vmlContainerKind(const xmlNode* container);

// The source of the image data of the container's first VML shape that has one (a v:imagedata "src", as
// Word 2003 names a picture's bytes); no value for a w:drawing or a container without one.
std::optional<std::string> vmlImageSource(const xmlNode* container);

// 1 for the VML elements that draw a shape of their own (v:shape, v:line ... v:image, as above).
bool isVmlShapeElement(const xmlNode* node);

// The text box (wps:txbx) of a drawing's shape that stands alone in its graphic (a:graphicData/wps:wsp),
// or null: a shape inside a group is not drawn as a shape of its own.
const xmlNode* drawingTextBox(const xmlNode* graphicData);
// The w:drawing whose graphic is the text box's shape standing alone (wps:txbx < wps:wsp < a:graphicData <
// a:graphic < wp:anchor or wp:inline < w:drawing, as drawingTextBox finds it), or null.
const xmlNode* drawingOfTextBox(const xmlNode* textBox);
// The id of the wp:docPr of the drawing's wp:anchor or wp:inline child; no value when it names none.
std::optional<std::string> drawingId(const xmlNode* drawing);
