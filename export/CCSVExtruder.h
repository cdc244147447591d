#pragma once
// The CSV writer's extruder: turns the UTF-8 text of a spreadsheet story into comma-separated fields.
// The spreadsheet import ends each cell's text with a tab and each row with a paragraph end; each cell
// becomes one field in double quotes (a quote inside it doubled), fields are separated by commas and rows
// end with CR LF; a line end inside a cell is a bare LF and a tab the cell holds is a tab. A field stays
// open across runs, so a cell whose text comes in several runs is one field. A control character of the
// cell that the story keeps as an escaped unit (model/story/EscapedUnit.h) is put into its field as it
// stands.
#include <cstdint>

#include "export/PendingChunks.h"
#include "foundation/CBase.h"
#include "foundation/StopPollCounter.h"

class CFile;

class CCSVExtruder : public CBase {
public:
    // file: the output file, borrowed.
    explicit CCSVExtruder(CFile* file);

    // Encodes the bytes into pending output; nothing reaches the file before flush. Stop asked for before
    // the run's bytes are taken raises CFail kStopQuietly (see StopPollCounter).
    void writeRun(const std::uint8_t* bytes, std::int32_t length);
    // Puts a character of the cell that the story keeps as an escaped unit (1 to 31, never the tab, LF
    // or CR) into the cell's field as it stands, never read as one of the story's codes.
    void writeEscapedCharacter(std::uint8_t character);
    // Ends the story: closes a field that its text left open (its last row had no paragraph end), so
    // that the file never ends inside quotes.
    void closeOpenField();
    void flush();
    // Writes the pending output once it fills a block.
    void flushFullBlock();

    bool isInField() const { return inField; }

private:
    // Each writes its bytes at out and answers the end of what it wrote.
    std::uint8_t* writeByte(std::uint8_t byte, std::uint8_t* out);
    std::uint8_t* openField(std::uint8_t* out);
    std::uint8_t* closeField(std::uint8_t* out);
    std::uint8_t* writeEmptyRow(std::uint8_t* out);

    bool inField = false;  // the opening quote of the current field has been put
    PendingChunks<std::uint8_t> pending;
    CFile* file;
    // A sheet's CSV may be hundreds of megabytes, written a run at a time (up to some 100 KB each): Stop is
    // asked for by the bytes taken, before a run, once every 64 KiB of them.
    StopPollCounter stopPolls{1 << 16};
};
