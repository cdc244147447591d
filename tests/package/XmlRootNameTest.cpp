// The root a message names for a part of the wrong kind: the name as written and the namespace that tells
// it apart, or nothing when the first bytes do not show the root whole.
#include <gtest/gtest.h>

#include <string>

#include "package/xml/XmlRootName.h"

namespace {

TEST(XmlRootNameTest, TheRootIsNamedWithItsPrefixAndNamespace) {
    const struct {
        const char* title;
        std::string firstBytes;
        std::string shown;
    } cases[] = {
        {"a prefix bound", "<a:theme xmlns:a=\"urn:d\" name=\"T\"/>", "a:theme in the namespace urn:d"},
        {"a default namespace", "<?xml version=\"1.0\"?>\n<!-- x --><sst xmlns=\"urn:s\">", "sst in the namespace urn:s"},
        {"no namespace", "<notes><sheetData/></notes>", "notes in no namespace"},
        {"after a document type with markup in its subset",
         "<!DOCTYPE x:r [<!ENTITY e '<y:q xmlns:y=\"v\">'><!-- ]> --><?pi ]>?>]><x:r xmlns:x=\"u\"/>",
         "x:r in the namespace u"},
        {"UTF-16 without a mark", std::string("<\0r\0 \0x\0m\0l\0n\0s\0=\0\"\0u\0\"\0/\0>\0", 26),
         "r in the namespace u"},
        {"cut before the root's tag ends", "<worksheet xmlns=\"urn:s", ""},
        {"no XML", "PK\x03\x04", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(shownRootName(xmlRootStartOf(c.firstBytes)), c.shown);
    }
}

}  // namespace
