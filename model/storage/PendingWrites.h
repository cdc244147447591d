#pragma once
// Writers that keep part of what they wrote outside their document until they store it: a story keeps its
// appended text and its run counts, and stores them when it ends or is read (CStory.h), since storing
// them at every chunk cost more than the text itself. A storage saved meanwhile would write the document
// without them and lose them silently; so each such writer is listed under its document for as long as
// it is open, and saving the document (CStorage::save) has every writer listed under it store what it
// keeps first. The writer goes on as before: what it appends later is kept and stored in its turn.
//
// The list is one for the process, under a lock, since conversions may run in several threads; a writer
// is listed and unlisted without allocating, and so without a failure.
#include <libxml/tree.h>

class PendingWriter {
public:
    // Stores what the writer keeps in its document; raises what the storage raises.
    virtual void storePending() = 0;

protected:
    PendingWriter() = default;
    ~PendingWriter() = default;
    PendingWriter(const PendingWriter&) = default;
    PendingWriter& operator=(const PendingWriter&) = default;
};

// A writer's place in the list: listed under one document at a time, unlisted when it goes.
class PendingWriterListing {
public:
    explicit PendingWriterListing(PendingWriter& writer) noexcept : writer(writer) {}
    ~PendingWriterListing() { unlist(); }
    PendingWriterListing(const PendingWriterListing&) = delete;
    PendingWriterListing& operator=(const PendingWriterListing&) = delete;

    // Lists the writer under the document (null: under none), in place of the document it was listed under.
    void listUnder(const xmlDoc* document) noexcept;
    void unlist() noexcept { listUnder(nullptr); }

private:
    friend void storePendingWrites(const xmlDoc* document);

    PendingWriter& writer;
    const xmlDoc* document = nullptr;
    PendingWriterListing* previous = nullptr;
    PendingWriterListing* next = nullptr;
};

// Has every writer listed under the document store what it keeps, in the order they were listed. Raises
// what the first store that fails raises; the writers after it store nothing then.
void storePendingWrites(const xmlDoc* document);
