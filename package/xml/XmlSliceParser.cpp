#include "package/xml/XmlSliceParser.h"

#include <algorithm>
#include <climits>
#include <string>

#include "package/xml/XmlTextStart.h"

namespace {

// The library tells the encoding from the first bytes it is given when it is made (a UTF-16 byte order mark
// or a '<' as a 16-bit unit): they must come with the creation, not the first slice.
constexpr std::size_t kEncodingBytes = 4;

}  // namespace

XmlSliceParser::XmlSliceParser(const char* text, std::size_t size, const xmlSAXHandler& events, void* state)
    : text(text), size(text != nullptr ? size : 0), guard(text, this->size) {
    const std::size_t first = std::min(this->size, kEncodingBytes);
    if (!guard.admitUpTo(first)) {
        ended = true;
        return;
    }
    create(std::string_view(text != nullptr ? text : "", this->size), events, state);
    if (parser != nullptr) handed = first;
}

XmlSliceParser::XmlSliceParser(PartByteStream& stream, const xmlSAXHandler& events, void* state)
    : guard(XmlStreamedText{}), feed(std::make_unique<XmlStreamFeed>(stream, guard)) {
    char first[kEncodingBytes];
    const std::int64_t taken = feed->take(first, kEncodingBytes);
    if (taken < 0) {
        ended = true;
        return;
    }
    create(std::string_view(first, static_cast<std::size_t>(taken)), events, state);
    if (parser != nullptr) handed = static_cast<std::size_t>(taken);
}

// The context, handed the text's first bytes (of `start`, up to kEncodingBytes).
void XmlSliceParser::create(std::string_view start, const xmlSAXHandler& events, void* state) {
    xmlSAXHandler handler = events;
    // A UTF-16 text saved without its byte-order mark gets one ahead of its first bytes (XmlTextStart.h).
    std::string first(byteOrderMarkToAdd(xmlTextStartOf(start)));
    first.append(start.substr(0, kEncodingBytes));
    parser = xmlCreatePushParserCtxt(&handler, nullptr, first.data(), static_cast<int>(first.size()), nullptr);
    if (parser == nullptr) {
        why = "no memory for the parser";
        ended = true;
        return;
    }
    guard.layOn(parser, XML_PARSE_NOERROR | XML_PARSE_NOWARNING, state);
}

XmlSliceParser::~XmlSliceParser() {
    if (parser == nullptr) return;
    // A read that builds no tree may still leave one: the library keeps declared entities in a document of
    // its own when there is none.
    if (parser->myDoc != nullptr) xmlFreeDoc(parser->myDoc);
    parser->myDoc = nullptr;
    xmlFreeParserCtxt(parser);
}

void XmlSliceParser::stop() {
    ended = true;
    if (parser != nullptr) xmlStopParser(parser);
}

bool XmlSliceParser::parseUpTo(std::size_t end) {
    if (ended) return false;
    end = std::clamp(end, handed, size);
    if (!guard.admitUpTo(end)) {
        stop();
        return false;
    }
    // The library takes a slice's length as an int.
    do {
        const std::size_t length = std::min<std::size_t>(end - handed, INT_MAX / 2);
        if (!parseSlice(text + handed, length, handed + length == size)) return false;
    } while (handed < end);
    return true;
}

bool XmlSliceParser::parseNext(std::size_t count) {
    if (!feed) return parseUpTo(handed + count);
    if (ended) return false;
    slice.resize(std::min<std::size_t>(count, INT_MAX / 2));
    const std::int64_t taken = feed->take(slice.data(), slice.size());
    if (taken < 0) {
        stop();
        return false;
    }
    return parseSlice(slice.data(), static_cast<std::size_t>(taken), feed->ended());
}

bool XmlSliceParser::parseSlice(const char* bytes, std::size_t length, bool last) {
    const int code = xmlParseChunk(parser, bytes, static_cast<int>(length), last ? 1 : 0);
    handed += length;
    if (code != 0 || parser->wellFormed == 0 || ended) {
        ended = true;
        if (why.empty() && !guard.refusal().refused())
            why = guard.firstError().empty() ? "the part is not well-formed XML" : guard.firstError();
        return false;
    }
    return true;
}
