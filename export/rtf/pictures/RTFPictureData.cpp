/*
 * Settles in the constructor which bytes a picture contributes: a PNG buffer owned here, or a
 * pointer into the picture's own data, which must then outlive this object.
 */
#include "export/rtf/pictures/RTFPictureData.h"

#include <utility>

#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "model/CPicture.h"
#include "picture/PictureConversion.h"

RTFPictureData::RTFPictureData(const CPicture& picture, const RTFPictureKind& kind) {
    const std::uint8_t* bytes = picture.getPicData();
    const std::int32_t length = bytes != nullptr ? picture.getPicLength() : 0;
    if (kind.convertsToPng) {
        PngPicture png = raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { return convertToPng(bytes, length); });
        if (png.bytes.empty()) return;
        converted = std::move(png.bytes);
        isWritable = true;
        return;
    }
    // With 22 skipped bytes, 100 bytes leave 78; 22 or fewer leave a null source and length 0.
    if (length > kind.skippedBytes) {
        source = bytes + kind.skippedBytes;
        sourceLength = length - kind.skippedBytes;
    }
    isWritable = true;
}
