#pragma once
// What an XML text's root is, told from its first bytes alone, for deciding a file's kind without reading it
// whole. The text may start with a byte-order mark and be UTF-8 or UTF-16 either way round, with or without
// one (XmlTextStart.h). What comes before the root is stepped over as XML allows it there, a construct at a
// time (MarkupWalker.h): the optional XML declaration, other processing instructions, comments, a document
// type and white space; the programs that mso-application instructions name there are kept, for a caller to
// decide by when the root is not in sight.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How far the first bytes went.
enum class XmlRootSight : std::uint8_t {
    bound,     // the root's start tag bound its name's prefix: namespace and name are known
    unbound,   // the root's start tag ended without binding its prefix: it has no namespace
    cutShort,  // the bytes ended before the root's prefix was bound
    notXml,    // bytes that are not XML markup stand before the root or in its start tag
};

struct XmlRootStart {
    XmlRootSight sight = XmlRootSight::cutShort;
    std::string prefix;        // as written in the root's name
    std::string localName;
    std::string namespaceUri;  // what the root's prefix is bound to (sight bound)
    std::vector<std::string> programs;  // the progid of each mso-application instruction before the root
};

XmlRootStart xmlRootStartOf(std::string_view firstBytes);
