#pragma once
// An XML text's bytes taken from a part's stream for the parser, never held whole: the guard
// (XmlReadGuard.h, made for a streamed text) looks at each piece as it is read, and the parser is handed
// bytes only once every construct that starts before their end has been counted whole. So the guard refuses
// a streamed text where it would refuse it whole, before the parser has seen the start tag it refuses.
// What is held is the pieces read and not yet taken: a few of them, or more while a start tag runs on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "package/PartByteStream.h"
#include "package/xml/XmlReadGuard.h"

class XmlStreamFeed {
public:
    // Both stay the caller's and must outlive the feed; the guard must be made for a streamed text.
    XmlStreamFeed(PartByteStream& stream, XmlReadGuard& guard);

    // The text's first bytes, up to count (fewer only for a shorter text), read but not taken.
    std::string_view firstBytes(std::size_t count);
    // Copies up to room of the next bytes: how many (0 once every byte is taken), or -1 once the guard has
    // refused the text. What reading the stream raises is let through.
    std::int64_t take(char* into, std::size_t room);
    // Every byte of the text has been taken.
    bool ended() const { return streamEnded && available() == 0; }
    std::uint64_t taken() const { return takenBytes; }

private:
    std::size_t available() const { return ahead.size() - aheadBegin; }
    void pull();

    PartByteStream& stream;
    XmlReadGuard& guard;
    std::string ahead;           // read, and from aheadBegin on not yet taken
    std::size_t aheadBegin = 0;
    std::uint64_t takenBytes = 0;
    bool streamEnded = false;
    bool refused = false;
};
