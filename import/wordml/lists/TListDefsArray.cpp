#include "import/wordml/lists/TListDefsArray.h"

#include <cstring>

#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "model/records/PictureOwnership.h"

namespace {

template <typename Entry>
Entry* findEntry(const TListDefsArray::EntriesById<Entry>& kind, std::int32_t id) {
    const auto found = kind.byId.find(id);
    return found != kind.byId.end() ? found->second : nullptr;
}

template <typename Entry, typename Key>
bool addEntry(TListDefsArray::EntriesById<Entry>& kind, std::unique_ptr<Entry>& entry, Key key) {
    if (entry == nullptr || kind.entries.size() >= TListDefsArray::kMaxEntries) return false;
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

bool TListDefsArray::addDef(std::unique_ptr<TListDef>& definition) { return addEntry(defs, definition, defId); }
bool TListDefsArray::addOvr(std::unique_ptr<TListOvr>& instance) { return addEntry(ovrs, instance, ovrId); }
bool TListDefsArray::addPic(std::unique_ptr<TListPic>& bullet) { return addEntry(pics, bullet, picId); }

TListDef* TListDefsArray::findDef(std::int32_t listDefId) const { return findEntry(defs, listDefId); }
TListOvr* TListDefsArray::findOvr(std::int32_t ilfo) const { return findEntry(ovrs, ilfo); }
TListPic* TListDefsArray::findPic(std::int32_t bulletId) const { return findEntry(pics, bulletId); }

TListDef* TListDefsArray::findDefForOvr(std::int32_t ilfo) const {
    const TListOvr* instance = findOvr(ilfo);
    return instance == nullptr ? nullptr : findDef(instance->ovr.listIlst);
}
