#pragma once
// The importer's list table: the abstract list definitions with their nine levels, the list instances
// (the numbers paragraphs name) with their level overrides, and the picture bullets, each kept in
// document order with the id the document gives it. Paragraphs and styles resolve an instance number
// to its definition here; at the end of reading, the table is handed to the parameter block
// (ListsReader.cpp). Every paragraph and style resolves its number through one look-up in each kind's
// table of ids, made as the entries are added, never a walk over the entries; an entry's id is therefore
// settled before it is added.
//
// Level texts: the levels of this table point into the importer's LevelTexts, which owns every text
// once; the table never frees one, and the hand-over gives the block copies of its own.
//
// Levels: a definition owns the levels it was given (not their texts, see above), made as each is read,
// until the hand-over gives them to the block: from then on the block owns them, with texts of its own,
// and the definition only reads them there, so a level is held once, not twice.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/CBase.h"
#include "model/tables/ListRecords.h"

struct TListDef : public CBase {
    TListDef();
    ~TListDef() override;
    TListDef(const TListDef&) = delete;
    TListDef& operator=(const TListDef&) = delete;
    XListDef def;
    bool levelsHandedOver = false;  // the block owns the levels def points to
};

// The instance owns its levels (not their texts, see above).
struct TListOvr : public CBase {
    TListOvr();
    ~TListOvr() override;
    TListOvr(const TListOvr&) = delete;
    TListOvr& operator=(const TListOvr&) = delete;
    XListOvr ovr;
};

// A picture bullet; its picture, when it has one, is owned by the bullet.
struct TListPic : public CBase {
    TListPic();
    ~TListPic() override;
    TListPic(const TListPic&) = delete;
    TListPic& operator=(const TListPic&) = delete;
    XListPic pic;
};

class TListDefsArray : public CBase {
public:
    // The block counts each array with 16 bits: no kind holds more entries than that.
    static constexpr std::size_t kMaxEntries = 32767;

    // Each add takes the object over and answers true, or answers false and leaves the table unchanged
    // when an entry of the same id is present (the first wins); the caller then still owns the object.
    // A new entry past kMaxEntries of its kind refuses the document with a reason (CFail 22).
    bool addDef(std::unique_ptr<TListDef>& definition);
    bool addOvr(std::unique_ptr<TListOvr>& instance);
    bool addPic(std::unique_ptr<TListPic>& bullet);

    // The first entry with that id, or null.
    TListDef* findDef(std::int32_t listDefId) const;
    TListOvr* findOvr(std::int32_t ilfo) const;
    TListPic* findPic(std::int32_t bulletId) const;
    // The definition of the instance numbered ilfo; null when the instance or its definition is missing.
    TListDef* findDefForOvr(std::int32_t ilfo) const;

    const std::vector<std::unique_ptr<TListDef>>& definitions() const { return defs.entries; }
    const std::vector<std::unique_ptr<TListOvr>>& instances() const { return ovrs.entries; }
    const std::vector<std::unique_ptr<TListPic>>& bullets() const { return pics.entries; }

    // The entries of one kind in document order, and the first entry of each id.
    template <typename Entry>
    struct EntriesById {
        std::vector<std::unique_ptr<Entry>> entries;
        std::unordered_map<std::int32_t, Entry*> byId;
    };

private:
    EntriesById<TListDef> defs;
    EntriesById<TListOvr> ovrs;
    EntriesById<TListPic> pics;
};
