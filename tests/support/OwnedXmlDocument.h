#pragma once
// A parsed XML document a test owns: freed when it goes out of scope.
#include <libxml/parser.h>

#include <memory>

namespace testsupport {

struct XmlDocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using OwnedXmlDocument = std::unique_ptr<xmlDoc, XmlDocumentFree>;

// The options of a quiet read: nothing fetched from the network, and none of the library's complaints on
// the test's output.
inline constexpr int kQuietXmlOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

}  // namespace testsupport
