/*
 * Polls the sink for Stop ahead of each read, and wraps an opener so that its streams do too.
 */
#include "import/spreadsheet/sheets/StoppableByteStream.h"

#include <utility>

#include "model/story/ProgressReporter.h"

StoppableByteStream::StoppableByteStream(std::unique_ptr<PartByteStream> source, ProgressSink* sink, const char* unit)
    : source(std::move(source)), sink(sink), unit(unit) {}

std::int32_t StoppableByteStream::read(char* into, std::int32_t room) {
    ProgressReporter::stopIfRequested(sink, unit);
    return source->read(into, room);
}

PartStreamOpener stoppableOpener(PartStreamOpener opener, ProgressSink* sink, const char* unit) {
    if (sink == nullptr) return opener;
    // The sink and unit are held as bare pointers, so both must outlive the opener and its
    // streams.
    return [open = std::move(opener), sink, unit]() -> std::unique_ptr<PartByteStream> {
        return std::make_unique<StoppableByteStream>(open(), sink, unit);
    };
}
