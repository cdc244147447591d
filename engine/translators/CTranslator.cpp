/*
 * Keeps one translator object alive at a time, stored in its table entry and marked by
 * currentIndex. A caller can hold a longer exchange with create, any number of send calls and
 * release, or use request, which runs all three around a private block. Detection uses request for
 * its identify questions, so create may reach itself again through detect and request. Index -1
 * stands for no current translator, and the bounds test in entryAt turns it into null for the
 * other methods.
 */
#include "engine/translators/CTranslator.h"

#include <new>

#include "engine/import/RequestFailure.h"
#include "engine/translators/CBaseTranslator.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextCompare.h"
#include "model/params/XParamBlock.h"

namespace {

// A table ends at its first entry without a factory, which is not counted: two entries with
// factories and then one without give 2. The table must have such an end entry, since nothing else
// stops the loop.
std::int32_t countEntries(const TranslatorEntry* table) {
    std::int32_t count = 0;
    if (table == nullptr) return 0;
    while (table[count].factory != nullptr) ++count;
    return count;
}

// Releases the translator made for one request on every way out.
class RequestTranslatorScope {
public:
    explicit RequestTranslatorScope(CTranslator& registry) : registry(registry) {}
    ~RequestTranslatorScope() { registry.release(); }
    RequestTranslatorScope(const RequestTranslatorScope&) = delete;
    RequestTranslatorScope& operator=(const RequestTranslatorScope&) = delete;

private:
    CTranslator& registry;
};

// Disposes the block of one request on every way out; a block whose set-up failed half-way holds
// exactly the objects made before the failure.
class RequestBlockScope {
public:
    explicit RequestBlockScope(XParamBlock& block) : block(block) {}
    ~RequestBlockScope() { disposeXParamBlock(&block); }
    RequestBlockScope(const RequestBlockScope&) = delete;
    RequestBlockScope& operator=(const RequestBlockScope&) = delete;

private:
    XParamBlock& block;
};

}  // namespace

CTranslator::CTranslator(TranslatorEntry* table, TranslatorDirection direction)
    : table(table), direction(direction), entries(countEntries(table)) {}

// Called from a destructor, the virtual release runs this class's version, even if a derived
// registry overrides it.
CTranslator::~CTranslator() {
    release();
}

TranslatorEntry* CTranslator::entryAt(std::int32_t index) const {
    if (index < 0 || index >= entries) return nullptr;
    return table + index;
}

TranslatorDescriptor* CTranslator::descriptorAt(std::int32_t index) const {
    const TranslatorEntry* entry = entryAt(index);
    return entry != nullptr ? entry->descriptor : nullptr;
}

std::int32_t CTranslator::indexOfName(const char* name) const {
    if (name == nullptr) return -1;
    for (std::int32_t index = 0; index < entries; ++index) {
        // An entry may lack a descriptor; it is passed over here but still takes up an index.
        const TranslatorDescriptor* descriptor = descriptorAt(index);
        if (descriptor != nullptr && compareText(name, descriptor->name, 0) == 0) return index;
    }
    return -1;
}

TranslatorDescriptor* CTranslator::findByName(const char* name, std::int32_t* index) const {
    const std::int32_t found = indexOfName(name);
    if (index != nullptr) *index = found;
    return descriptorAt(found);
}

std::int16_t CTranslator::create(std::int32_t& index, const TranslatorDescriptor** descriptor,
                                 const PascalWString* name, const PascalWString* folder, char16_t** reason) {
    // One live translator per registry: a current one goes before another is made.
    if (currentIndex >= 0) release();
    // The old translator must be gone by now: detection asks importers through request, which
    // refuses while one is current, so importers that have to be asked would be turned down.
    // Detection overwrites the caller's index, and its failures leave create as exceptions,
    // outside failureCode.
    if (name != nullptr && folder != nullptr) index = detect(index, 1, *name, *folder, reason);
    TranslatorEntry* entry = entryAt(index);
    if (entry == nullptr) return result::kNoSuchTranslator;
    if (descriptor != nullptr) *descriptor = entry->descriptor;
    // failureCode runs the factory and turns a raised failure into a code; throwIfNull makes a
    // factory that returns null fail the same way.
    const std::int16_t made = failureCode([entry] {
        entry->object = entry->factory(entry->descriptor);
        throwIfNull(entry->object, __LINE__, unit::kTranslator);
    });
    if (made != 0) {
        disposeObject(entry->object);
        return made;
    }
    // Set only once the object exists, so a failed creation leaves the registry without a current
    // translator.
    currentIndex = index;
    return 0;
}

std::int16_t CTranslator::release() {
    TranslatorEntry* entry = entryAt(currentIndex);
    if (entry == nullptr) return result::kNoSuchTranslator;
    disposeObject(entry->object);
    currentIndex = -1;
    return 0;
}

std::int32_t CTranslator::send(std::int16_t selector, XParamBlock* block) {
    TranslatorEntry* entry = entryAt(currentIndex);
    if (entry == nullptr || entry->object == nullptr) return result::kNoSuchTranslator;
    // Tested after the translator, so with none current the answer is kNoSuchTranslator even for a
    // null block.
    if (block == nullptr) return dispatchResultOf(result::kNullObject);
    block->selector = selector;
    return entry->object->dispatch(block);
}

std::int32_t CTranslator::request(std::int32_t index, std::int16_t selector, FileSpec* item,
                                 std::optional<CFail>* failure) {
    // Making the translator of this request would end the current one.
    if (currentIndex >= 0) return result::kNoSuchTranslator;
    // create takes the index by reference, so it gets a copy. The null name and folder in the next
    // call keep it from starting detection again.
    std::int32_t requestIndex = index;
    if (create(requestIndex, nullptr, nullptr, nullptr, nullptr) != 0) return result::kNoSuchTranslator;
    RequestTranslatorScope translatorScope(*this);

    XParamBlock block{};
    // The scope is in place before the set-up, so a set-up that fails half-way is still cleaned
    // up. Being declared after translatorScope, it also ends first: the block is disposed while
    // the translator is still alive.
    RequestBlockScope blockScope(block);
    initXParamBlock(nullptr, &block);
    block.selector = selector;
    block.identifySpec = item;
    const std::int32_t answer = send(selector, &block);
    // The cast keeps the low 16 bits, so 0x00070002 is judged as 2. The failure is built here
    // because it draws on the block, which is disposed on return.
    if (failure != nullptr && static_cast<std::int16_t>(answer) != result::kSuccess)
        failure->emplace(requestFailure(answer, block, __LINE__, unit::kTranslator));
    return answer;
}
