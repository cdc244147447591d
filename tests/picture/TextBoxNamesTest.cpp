// The names that tie text boxes to their stories: one of its own for every box, whatever ids the shapes
// repeat or leave out, the same on every run, whole characters within the story's name field, and a
// picture key of its own for every container that holds a box.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/encoding/Utf8Codec.h"
#include "model/params/XParamBlock.h"
#include "package/xml/XmlElementSearch.h"
#include "picture/containers/ContainerPictureKey.h"
#include "picture/containers/TextBoxNames.h"
#include "tests/picture/ContainerTestSupport.h"

namespace {

// A body of WordprocessingML parsed with every namespace a container uses.
class Body {
public:
    explicit Body(const std::string& content) {
        const std::string xml = "<w:document" + containertest::namespaces() + "><w:body>" + content + "</w:body></w:document>";
        doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    }
    ~Body() { xmlFreeDoc(doc); }
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;
    xmlNode* root() const { return xmlDocGetRootElement(doc); }

private:
    xmlDoc* doc = nullptr;
};

std::string vmlBox(const std::string& idAttribute, const std::string& content = "<w:p/>") {
    return "<w:p><w:r><w:pict><v:shape" + idAttribute + " style=\"position:absolute;width:90pt;height:30pt\">"
           "<v:textbox><w:txbxContent>" + content + "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
}

std::string withId(const std::string& id) { return " id=\"" + id + "\""; }

std::string drawingBox(const std::string& docPrAttributes) {
    return "<w:p><w:r><w:drawing><wp:anchor><wp:docPr" + docPrAttributes + " name=\"Frame\"/><a:graphic><a:graphicData "
           "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:txbx><w:txbxContent>"
           "<w:p/></w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>";
}

// Every w:pict below the node, in document order.
std::vector<const xmlNode*> containersIn(const xmlNode* node) {
    std::vector<const xmlNode*> found;
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (xmlIsElement(child, "w", "pict")) found.push_back(child);
        for (const xmlNode* inner : containersIn(child)) found.push_back(inner);
    }
    return found;
}

std::vector<std::string> namesOf(const Body& body, TextBoxNames& names) {
    std::vector<std::string> found;
    names.collect(body.root(), [&found](xmlNode*, const std::string& name) { found.push_back(name); });
    return found;
}

std::vector<std::string> namesOf(const std::string& content) {
    const Body body(content);
    TextBoxNames names;
    return namesOf(body, names);
}

TEST(TextBoxNames, EachBoxHasANameOfItsOwnInDocumentOrder) {
    const struct {
        const char* what;
        std::string body;
        std::vector<std::string> names;
    } cases[] = {
        {"three boxes sharing one id", vmlBox(withId("shape_0")) + vmlBox(withId("shape_0")) + vmlBox(withId("shape_0")),
         {"shape_0", "shape_0#2", "shape_0#3"}},
        {"boxes without an id", vmlBox("") + vmlBox(""), {"textbox", "textbox#2"}},
        {"a box inside a box of the same id, after it", vmlBox(withId("a"), vmlBox(withId("a"))), {"a", "a#2"}},
        {"an id that is an earlier box's numbered name", vmlBox(withId("a")) + vmlBox(withId("a#2")) + vmlBox(withId("a")),
         {"a", "a#2", "a#3"}},
        {"an empty id and one holding the marker's end", vmlBox(withId("")) + vmlBox(withId("xVV9WWy")),
         {"textbox", "textbox#2"}},
        {"drawings' boxes with and without an id", drawingBox(" id=\"7\"") + drawingBox("") + drawingBox(" id=\"7\""),
         {"drawing7", "textbox", "drawing7#2"}},
        {"ids in other scripts", vmlBox(withId("рамка")) + vmlBox(withId("πλαίσιο")) + vmlBox(withId("文本框")) +
                                     vmlBox(withId("文本框")),
         {"рамка", "πλαίσιο", "文本框", "文本框#2"}},
        {"a shape without a text box, then a box of the same id",
         "<w:p><w:r><w:pict><v:rect id=\"r\"/></w:pict></w:r></w:p>" + vmlBox(withId("r")), {"r"}},
    };
    for (const auto& c : cases) EXPECT_EQ(namesOf(c.body), c.names) << c.what;
}

// An id longer than the story's name field is cut before a character that would not fit whole, and the
// numbered names of two ids alike up to the cut stay apart.
TEST(TextBoxNames, LongIdsAreCutToWholeCharacters) {
    std::string cyrillic;
    for (int i = 0; i < 100; ++i) cyrillic += "ж";  // 200 bytes
    const std::string latin(300, 'x');
    const std::vector<std::string> names = namesOf(vmlBox(withId(cyrillic)) + vmlBox(withId(cyrillic + "1")) +
                                                   vmlBox(withId(latin)) + vmlBox(withId(latin + "y")));
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "each its own";
    for (const std::string& name : names) {
        EXPECT_LE(name.size(), static_cast<std::size_t>(kStoryNameBytes - 1)) << name;
        EXPECT_EQ(utf16ToUtf8String(utf8ToUtf16String(name)), name) << "whole characters: " << name;
    }
    EXPECT_EQ(names[0], cyrillic.substr(0, 126));
    EXPECT_EQ(names[1], cyrillic.substr(0, 124) + "#2");
    EXPECT_EQ(names[2], latin.substr(0, 127));
    EXPECT_EQ(names[3], latin.substr(0, 125) + "#2");
}

// The names do not hang on where the document's elements happen to lie in memory; and the importer keeps
// each container's picture under a key of its own, which no shape id or picture source can take.
TEST(TextBoxNames, NamesAreStableAndEachContainerKeyedApart) {
    const std::string content = vmlBox(withId("shape_0")) + vmlBox(withId("shape_0")) + vmlBox(withId("a"), vmlBox("")) +
                                "<w:p><w:r><w:pict><v:rect id=\"shape_0\"/></w:pict></w:r></w:p>";
    const std::vector<std::string> first = namesOf(content);
    EXPECT_EQ(namesOf(content), first);
    EXPECT_EQ(first, (std::vector<std::string>{"shape_0", "shape_0#2", "a", "textbox"}));

    const Body body(content);
    TextBoxNames names;
    namesOf(body, names);
    std::vector<std::string> keys;
    for (const xmlNode* container : containersIn(body.root()))
        keys.push_back(containerPictureKey(container, names).value_or("(none)"));
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << "each container its own key";
    EXPECT_EQ(keys.back(), "shape_0") << "a shape without a box keeps the key of its id";
}

}  // namespace
