#pragma once
// A part's bytes that ask the progress sink for Stop before each piece: a pass that reads a large part
// through on the program's thread (the measure pass over every worksheet) stays stoppable. A Stop raises
// CFail -9999 from read, which the reader lets through. Read it on the thread that polls the sink only.
#include <memory>

#include "model/story/ProgressSink.h"
#include "package/PartByteStream.h"

class StoppableByteStream : public PartByteStream {
public:
    // Without a sink the bytes pass as they are.
    StoppableByteStream(std::unique_ptr<PartByteStream> source, ProgressSink* sink, const char* unit);

    std::int32_t read(char* into, std::int32_t room) override;

private:
    std::unique_ptr<PartByteStream> source;
    ProgressSink* sink;
    const char* unit;
};

// An opener whose streams are stoppable through the sink; the opener itself, without a sink.
PartStreamOpener stoppableOpener(PartStreamOpener opener, ProgressSink* sink, const char* unit);
