#include "picture/containers/ContainerPictureKey.h"

#include "picture/containers/ContainerName.h"
#include "picture/containers/TextBoxNames.h"

std::optional<std::string> containerPictureKey(const xmlNode* container, const TextBoxNames& textBoxes) {
    if (std::optional<std::string> key = textBoxes.pictureKeyOf(container)) return key;
    if (std::optional<std::string> source = vmlImageSource(container)) return source;
    return vmlContainerKind(container);
}
