#include "import/wordml/lists/TListDefsArray.h"

#include <cstring>
#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "model/records/PictureOwnership.h"

namespace {

template <typename Entry>
Entry* findEntry(const TListDefsArray::EntriesById<Entry>& kind, std::int32_t id) {
    const auto found = kind.byId.find(id);
    return found != kind.byId.end() ? found->second : nullptr;
}

// Entries past what the parameter block can number would lose every paragraph that names them its list
// label, so the document is refused with the limit rather than converted without them.
[[noreturn]] void refuseEntryCount(const char* whatIsCounted) {
    const std::string reason = std::string("the document has more than 32,767 ") + whatIsCounted +
                               ", the most one conversion can number";
    throwFailOfKind(result::kNullObject, FailureKind::tooLarge, __LINE__, unit::kWordMLImport, utf8ToUtf16String(reason));
}

template <typename Entry, typename Key>
bool addEntry(TListDefsArray::EntriesById<Entry>& kind, std::unique_ptr<Entry>& entry, Key key,
              const char* whatIsCounted) {
    if (entry == nullptr || kind.byId.contains(key(*entry))) return false;
    if (kind.entries.size() >= TListDefsArray::kMaxEntries) refuseEntryCount(whatIsCounted);
    return raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&] {
        const auto [slot, added] = kind.byId.try_emplace(key(*entry), entry.get());
        if (!added) return false;
        try {
            kind.entries.push_back(std::move(entry));
        } catch (...) {
            kind.byId.erase(slot);  // the caller keeps the entry, and no id names it
            throw;
        }
        return true;
    });
}

std::int32_t defId(const TListDef& entry) { return entry.def.listDefId; }
std::int32_t ovrId(const TListOvr& entry) { return entry.ovr.listIlfo; }
std::int32_t picId(const TListPic& entry) { return entry.pic.listPicBulletId; }

}  // namespace

TListDef::TListDef() { std::memset(static_cast<void*>(&def), 0, sizeof def); }

TListDef::~TListDef() {
    if (levelsHandedOver) return;
    for (int index = 0; index < kListLevels; ++index) dropDefinitionLevel(def, index);
}

TListOvr::TListOvr() { std::memset(static_cast<void*>(&ovr), 0, sizeof ovr); }

TListOvr::~TListOvr() { freeMemory(ovr.levels); }

TListPic::TListPic() : pic{nullptr, 0} {}

TListPic::~TListPic() { disposePicture(pic.picture); }

bool TListDefsArray::addDef(std::unique_ptr<TListDef>& definition) { return addEntry(defs, definition, defId, "list definitions"); }
bool TListDefsArray::addOvr(std::unique_ptr<TListOvr>& instance) { return addEntry(ovrs, instance, ovrId, "lists (w:num)"); }
bool TListDefsArray::addPic(std::unique_ptr<TListPic>& bullet) { return addEntry(pics, bullet, picId, "picture bullets"); }

TListDef* TListDefsArray::findDef(std::int32_t listDefId) const { return findEntry(defs, listDefId); }
TListOvr* TListDefsArray::findOvr(std::int32_t ilfo) const { return findEntry(ovrs, ilfo); }
TListPic* TListDefsArray::findPic(std::int32_t bulletId) const { return findEntry(pics, bulletId); }

TListDef* TListDefsArray::findDefForOvr(std::int32_t ilfo) const {
    const TListOvr* instance = findOvr(ilfo);
    return instance == nullptr ? nullptr : findDef(instance->ovr.listIlst);
}
