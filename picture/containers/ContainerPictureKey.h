#pragma once
// The key by which the text finds a container's picture in the importer's picture table (w:pict, w:object,
// w:drawing): for a container holding a text box, the key its box's name gives it (TextBoxNames.h), since
// each box's picture marks its own box; else the source of its shape's image data (vmlImageSource), since
// two shapes of one document may share an id and a later shape may show a picture again without its bytes;
// else the container's name (vmlContainerKind, ContainerName.h). No value when the container names nothing.
#include <libxml/tree.h>

#include <optional>
#include <string>

class TextBoxNames;

std::optional<std::string> containerPictureKey(const xmlNode* container, const TextBoxNames& textBoxes);
