#pragma once
// One buffered run of a story on its way to the RTF emitter: the character and paragraph records that
// apply to it, its direction and up to kCapacity UTF-16 units. A buffered run kept after the request
// that delivered its run is over owns its own copy of the run's picture; one replayed during that
// request borrows the request's picture (a picture is copied only for the runs that wait). The paragraph
// record is shared by the buffered runs of one paragraph: it is large and the same for all of them.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/CBase.h"
#include "model/records/PackedRecord.h"
#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"

// A character record kept for buffered runs: a deep copy of source (its picture too), released with the
// last run that shares it.
std::shared_ptr<const XForm> keptFormRecord(const XForm& source);
// A copy of source that points at source's picture without owning it: for a run replayed before the
// request that holds the picture is over.
std::shared_ptr<const XForm> borrowingFormRecord(const XForm& source);

class CRTFBuffer : public CBase {
public:
    static constexpr std::int16_t kCapacity = 256;
    // direction 0: written in stored order; 1: a number run written in reverse order.
    // paragraph: never null.
    // form and paragraph: never null; shared with the buffered runs of the same formatting.
    CRTFBuffer(std::int16_t direction, std::shared_ptr<const XForm> form, std::shared_ptr<const XRule> paragraph);
    ~CRTFBuffer() override;
    CRTFBuffer(const CRTFBuffer&) = delete;
    CRTFBuffer& operator=(const CRTFBuffer&) = delete;

    // The main story's runs are cut and replayed one text run at a time, thousands of them: a replayed
    // buffered run is kept for the next cut, which reuses the room its units took. Releasing drops its
    // records and units (so it holds no record alive while kept); reusing starts it as the constructor does.
    void release();
    void reuse(std::int16_t direction, std::shared_ptr<const XForm> form, std::shared_ptr<const XRule> paragraph);

    std::int16_t count() const { return static_cast<std::int16_t>(units.size()); }
    bool isFull() const { return count() == kCapacity; }
    std::int16_t room() const { return static_cast<std::int16_t>(kCapacity - count()); }
    // The run's character record; a run holding it packed raises CFail 22 (it is unpacked before replay).
    const XForm& form() const;
    const XRule& rule() const { return *runRule; }
    std::int16_t direction() const { return runDirection; }
    CPicture* picture() const { return runForm != nullptr ? runForm->picData : nullptr; }

    // The runs of notes and comments wait until the main story reaches their marks, thousands at once, and
    // a character record is mostly zeros: meanwhile a run without a picture may hold its record packed,
    // shared with the runs of the same record. Unpacking hands the run a record again.
    bool holdsFormPacked() const { return runForm == nullptr; }
    const std::shared_ptr<const XForm>& keptForm() const { return runForm; }
    const std::shared_ptr<const PackedRecord>& packedForm() const { return packedRunForm; }
    void holdFormPacked(std::shared_ptr<const PackedRecord> packed);
    void holdFormUnpacked(std::shared_ptr<const XForm> form);
    // Whether the run's record points at a picture of the request that delivered it (borrowingFormRecord);
    // holding a record of its own (keptFormRecord) ends it.
    bool borrowsPicture() const { return borrowing; }
    void markPictureBorrowed() { borrowing = true; }
    void ownPicture(std::shared_ptr<const XForm> form);
    const char16_t* text() const { return units.data(); }
    // A buffered run that goes on where the one before it was full: the two hold one run's text.
    bool continuesPrevious() const { return continuation; }
    void markContinuation() { continuation = true; }
    // Stores the unit after the last; a full buffered run raises CFail 22 (the extruder starts a new
    // one first), and CFail 12 when memory is lacking.
    void append(char16_t unit);
    // count units (at most room()) after the last; more raises CFail 22.
    void append(const char16_t* more, std::int16_t count);
    void replaceLast(char16_t unit);

private:
    std::shared_ptr<const XForm> runForm;  // null while the record is held packed
    std::shared_ptr<const PackedRecord> packedRunForm;
    std::shared_ptr<const XRule> runRule;
    std::int16_t runDirection;
    bool continuation = false;
    bool borrowing = false;
    // Grows with the run: the runs of notes and comments, all held until the main story reaches them,
    // are mostly a few units long.
    std::u16string units;
};
