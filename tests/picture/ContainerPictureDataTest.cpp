// Fetching the bytes of a container's picture: w:binData text, v:imagedata and a:blip relationships.
#include <gtest/gtest.h>

#include <string>

#include "foundation/CFail.h"
#include "picture/PictureDetection.h"
#include "picture/containers/ContainerName.h"
#include "picture/containers/ContainerPictureData.h"
#include "tests/picture/ContainerTestSupport.h"

namespace {

using containertest::base64Of;
using containertest::bytesOf;
using containertest::Container;
using containertest::FolderPackage;
using picturefixtures::Bytes;

// An empty name leaves the w:name attribute out altogether rather than writing it empty, which is
// how the test of an unnamed picture gets its element.
std::string binData(const Bytes& bytes, const std::string& name = "wordml://1.png") {
    const std::string attribute = name.empty() ? "" : " w:name=\"" + name + "\"";
    return "<w:binData" + attribute + ">" + base64Of(bytes) + "</w:binData>";
}

// The three pictures differ in size, and so in their bytes, but share one name. Only the bytes can
// show which of them was fetched: index 0 must give the 2 by 2 picture and index 2 the 5 by 5 one.
TEST(ContainerPictureData, BinDataByIndexAndTheFirstMatchEndsTheSearch) {
    const Bytes first = picturefixtures::pngPicture(2, 2);
    const Bytes second = picturefixtures::pngPicture(3, 3);
    const Bytes third = picturefixtures::pngPicture(5, 5);
    const Container container("<w:pict>" + binData(first) + binData(second) + binData(third) + "</w:pict>");
    const struct {
        std::int16_t index;
        const Bytes& expected;
    } cases[] = {{0, first}, {1, second}, {2, third}};
    for (const auto& c : cases) {
        FetchedPicture fetched;
        // The null stands for no package: the bytes lie in the element's own text, so no
        // relationships are needed.
        fetchContainerPicture(container.element(), nullptr, fetched, c.index);
        EXPECT_EQ(bytesOf(fetched.data, fetched.length), c.expected) << "index " << c.index;
        EXPECT_EQ(fetched.info.type, picturetype::kPng);
        EXPECT_EQ(fetched.name, "wordml://1.png");
    }
}

// The data is found at either depth, directly in the shape or in a shape within a group. In the
// first case a v:imagedata follows that names the same picture by src.
TEST(ContainerPictureData, BinDataInsideTheShapeOrThroughAGroup) {
    const Bytes png = picturefixtures::pngPicture(6, 4);
    for (const std::string& pict :
         {"<w:pict><v:shape id=\"s\">" + binData(png) + "<v:imagedata src=\"wordml://1.png\"/></v:shape></w:pict>",
          "<w:pict><v:group id=\"g\"><v:shape id=\"s\">" + binData(png) + "</v:shape></v:group></w:pict>"}) {
        FetchedPicture fetched;
        // The Container is a temporary that lives until the end of this statement, so its element
        // is used only within the call.
        fetchContainerPicture(Container(pict).element(), nullptr, fetched, 0);
        EXPECT_EQ(bytesOf(fetched.data, fetched.length), png) << pict;
    }
}

// The bytes are those of a valid 6 by 4 PNG, yet type and width stay 0: without a name the data is
// delivered but not examined.
TEST(ContainerPictureData, BinDataWithoutANameIsDecodedButNotTyped) {
    const Bytes png = picturefixtures::pngPicture(6, 4);
    FetchedPicture fetched;
    fetchContainerPicture(Container("<w:pict>" + binData(png, "") + "</w:pict>").element(), nullptr, fetched, 0);
    EXPECT_EQ(bytesOf(fetched.data, fetched.length), png);
    EXPECT_EQ(fetched.info.type, 0);
    EXPECT_EQ(fetched.info.width, 0);
}

// The name is 413 characters long: 9 for the prefix, 400 times the letter n and 4 for the
// extension.
TEST(ContainerPictureData, LongBinDataNameIsKeptWhole) {
    const std::string name = "wordml://" + std::string(400, 'n') + ".png";
    FetchedPicture fetched;
    fetchContainerPicture(Container("<w:pict>" + binData(picturefixtures::pngPicture(2, 2), name) + "</w:pict>").element(),
                          nullptr, fetched, 0);
    EXPECT_EQ(fetched.name, name);
}

// The name comes from the relationship's target. Its extension .bin says nothing about the format,
// so the JPEG type has to be found from the bytes.
TEST(ContainerPictureData, ImageDataRelationshipIsUsedWithoutBinData) {
    const Bytes jpeg = picturefixtures::jpegPicture(8, 8);
    FolderPackage package({{"rId3", jpeg}});
    FetchedPicture fetched;
    fetchContainerPicture(Container("<w:pict><v:shape id=\"s\"><v:imagedata r:id=\"rId3\"/></v:shape></w:pict>").element(),
                          package.relationships(), fetched, 0);
    EXPECT_EQ(bytesOf(fetched.data, fetched.length), jpeg);
    EXPECT_EQ(fetched.info.type, picturetype::kJpeg);
    EXPECT_EQ(fetched.name, "media/image1.bin");
}

// Eight bytes that are no picture give no measured size, so the w:dxaOrig and w:dyaOrig values are
// taken over as they stand, 1440 and 720.
TEST(ContainerPictureData, ObjectWithoutMeasuredSizeTakesItsOriginalSize) {
    FolderPackage package({{"rId3", Bytes{1, 2, 3, 4, 5, 6, 7, 8}}});
    FetchedPicture fetched;
    fetchContainerPicture(Container("<w:object w:dxaOrig=\"1440\" w:dyaOrig=\"720\"><v:shape id=\"s\">"
                                    "<v:imagedata r:id=\"rId3\"/></v:shape></w:object>")
                              .element(),
                          package.relationships(), fetched, 0);
    EXPECT_EQ(fetched.info.width, 1440);
    EXPECT_EQ(fetched.info.height, 720);
}

// A picture is content: an id that names no relationship and a part the package lacks each fail, with
// the reason naming them; a target outside the package is a linked picture and leaves the picture as it
// was, as does any id without a package.
TEST(ContainerPictureData, AMissingPictureFailsAndALinkedOneIsPassedOver) {
    // Targets are resolved from the word folder: "media/gone.png" becomes word/media/gone.png,
    // which has no file here, while the first ".." of "../../out.png" reaches the package's root
    // and the second leaves it.
    FolderPackage package({{"rId3", picturefixtures::pngPicture(2, 2)}},
                          "<Relationship Id=\"rIdGone\" Type=\"t\" Target=\"media/gone.png\"/>"
                          "<Relationship Id=\"rIdOut\" Type=\"t\" Target=\"../../out.png\"/>"
                          "<Relationship Id=\"rIdWeb\" Type=\"t\" Target=\"https://example.com/p.png\"/>");
    const auto blip = [](const std::string& id) {
        return Container("<w:drawing><wp:inline><pic:pic><pic:blipFill><a:blip r:embed=\"" + id +
                         "\"/></pic:blipFill></pic:pic></wp:inline></w:drawing>");
    };
    const struct {
        const char* id;
        const char16_t* reason;  // null: passed over
    } cases[] = {
        {"rId99", u"the relationship 'rId99' that the part '' of the document refers to is missing"},
        {"rIdGone", u"the part 'word/media/gone.png' of the document is missing: the document refers to it as a picture"},
        {"rIdOut", nullptr},
        {"rIdWeb", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const Container container = blip(c.id);
        FetchedPicture fetched;
        // Each case must end in just one way. A return without a failure requires a null reason,
        // and a caught CFail requires a reason to compare with.
        try {
            fetchContainerPicture(container.element(), package.relationships(), fetched, 0);
            EXPECT_EQ(c.reason, nullptr) << "passed over";
        } catch (const CFail& failure) {
            ASSERT_NE(c.reason, nullptr);
            // Checked with ASSERT because the next line reads through the pointer.
            ASSERT_NE(failure.reason, nullptr);
            EXPECT_EQ(*failure.reason, c.reason);
        }
        // Holds on both paths: neither a failure nor a picture passed over leaves data or a type
        // behind.
        EXPECT_EQ(fetched.data, nullptr);
        EXPECT_EQ(fetched.info.type, 0);
        // Without a package nothing resolves, and nothing fails.
        fetchContainerPicture(container.element(), nullptr, fetched, 0);
        EXPECT_EQ(fetched.data, nullptr);
    }
}

// The name is an id, never a name attribute. A group without an id gives none, even though the
// shape within it has one, while a v:shapetype and a shape without an id are passed over for the
// v:oval beside them. A w:binData gives its id when no shape stands there, and a drawing gives the
// id of its wp:docPr.
TEST(ContainerName, NameOfEachContainerKind) {
    const struct {
        const char* container;
        const char* name;  // null: none
    } cases[] = {
        {"<w:pict><v:group id=\"g\"><v:shape id=\"s\"/></v:group></w:pict>", "g"},
        {"<w:pict><v:group><v:shape id=\"s\"/></v:group></w:pict>", nullptr},
        {"<w:pict><v:shapetype id=\"t\"/><v:shape/><v:oval id=\"o\"/></w:pict>", "o"},
        {"<w:pict><w:binData w:name=\"n\" id=\"b\"/></w:pict>", "b"},
        {"<w:object><v:line id=\"l\"/><w:binData id=\"b\"/></w:object>", "l"},
        {"<w:drawing><wp:anchor><wp:docPr id=\"12\"/></wp:anchor></w:drawing>", "12"},
        {"<w:drawing><wp:inline><wp:docPr name=\"x\"/></wp:inline></w:drawing>", nullptr},
        {"<w:pict/>", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> name = vmlContainerKind(Container(c.container).element());
        if (c.name == nullptr) {
            EXPECT_FALSE(name.has_value()) << c.container;
        } else {
            EXPECT_EQ(name.value_or("(none)"), c.name) << c.container;
        }
    }
}

}  // namespace
