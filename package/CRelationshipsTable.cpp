#include "package/CRelationshipsTable.h"

#include <libxml/parser.h>

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/CFile.h"
#include "foundation/files/Paths.h"
#include "foundation/files/RecordFolder.h"
#include "foundation/memory/CountedBlocks.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/NameCompare.h"
#include "foundation/text/TextFormat.h"
#include "foundation/text/TextCompare.h"
#include "package/HeldPartBytes.h"
#include "package/PartName.h"
#include "package/PartRefusal.h"
#include "package/PartState.h"
#include "package/xml/RootElementParse.h"
#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "package/xml/XmlTreeMemory.h"
#include "resources/UIStringIds.h"

namespace {

constexpr const char* kZipSeparator = "/";
constexpr char kFolderSeparator[] = {static_cast<char>(pathSeparator), '\0'};
// No messages on the standard error: a broken part is reported by its code. The parts' trees are only read
// (a fallback is at most unlinked): short texts, most of a document's, are kept inside their nodes instead
// of in an allocation of their own. No network, no entities and no DTD are the read's own rules
// (StoppableXmlRead.h), whatever is asked here.
constexpr int kParseOptions = XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using OwnedDocument = std::unique_ptr<xmlDoc, DocumentFree>;

// How much of a zipped main part the look at its root reads first. A root's start tag, with all its
// namespace declarations, lies well within it in every document seen; a part whose root starts further on
// is read whole for the look.
constexpr std::uint64_t kRootLookHeadBytes = 64 * 1024;

// A PascalWString from UTF-8, or 206 when it would not fit whole (a cut path names another file).
PascalWString pathString(const std::string& utf8) {
    if (!fitsInPascal(static_cast<std::int32_t>(utf8ToUtf16String(utf8).size()))) {
        throwFail(result::kNameTooLong, __LINE__, unit::kRelationship);
    }
    PascalWString text{};
    assignCString(text, utf8.c_str());
    return text;
}

void xmlFreeText(xmlChar* text) {
    xmlFree(text);
}

}  // namespace

CRelationshipsTable::CRelationshipsTable(CUnzipper* reader)
    : CArray(0, kPointerItemSize),
      packagePath{},
      sharedReader(reader ? 1 : 0),
      separator(kZipSeparator) {
    // A reader given here belongs to the caller: held without being disposed.
    if (reader) zipReader = raisingOutOfMemory(__LINE__, unit::kRelationship, [reader] {
        return std::shared_ptr<CUnzipper>(reader, [](CUnzipper*) {});
    });
}

CRelationshipsTable::~CRelationshipsTable() {
    CRelationshipsTable::removeAll();
}

void CRelationshipsTable::removeAll() {
    for (std::int32_t i = 1; i <= getCount(); ++i) {
        CRelationship* relationship = pointerAt<CRelationship>(i);
        disposeObject(relationship);
    }
    relationshipsById.clear();
    CArray::removeAll();
}

std::int16_t CRelationshipsTable::addRelationship(CRelationship* relationship) {
    if (!relationship) return 0;
    // A relationship without an id is kept, though no look-up can find it.
    if (!relationship->id) {
        append(&relationship);
        return 1;
    }
    const std::string id = raisingOutOfMemory(__LINE__, unit::kRelationship, [relationship] { return std::string(relationship->id); });
    const bool added = raisingOutOfMemory(__LINE__, unit::kRelationship, [&] { return relationshipsById.try_emplace(id, relationship).second; });
    if (!added) return 0;
    try {
        append(&relationship);
    } catch (...) {
        relationshipsById.erase(id);
        throw;
    }
    return 1;
}

CRelationship* CRelationshipsTable::findById(const char* id) const {
    if (!id) return nullptr;
    const auto found = raisingOutOfMemory(__LINE__, unit::kRelationship, [&] { return relationshipsById.find(id); });
    return found != relationshipsById.end() ? found->second : nullptr;
}

std::optional<std::string> CRelationshipsTable::partOfKind(PartKind kind) const {
    for (std::int32_t i = 1; i <= getCount(); ++i) {
        const CRelationship* relationship = pointerAt<CRelationship>(i);
        if (relationship == nullptr || relationship->mode != CRelationship::kInternal) continue;
        if (!isRelationshipOfKind(relationship->type, kind)) continue;
        if (std::optional<std::string> part = resolvePartName(sourceFolder, relationship->target)) return part;
    }
    return std::nullopt;
}

void CRelationshipsTable::setBaseFolder(std::string_view folder) {
    raisingOutOfMemory(__LINE__, unit::kRelationship, [&] {
        baseFolder = folder.empty() ? std::string() : std::string(folder) + separator;
        sourceFolder = baseFolder;
    });
}

void CRelationshipsTable::releaseReader() {
    zipReader.reset();  // disposes the reader when no other table holds it
    sharedReader = 0;
}

void CRelationshipsTable::closePackage() {
    releaseReader();
    CRelationshipsTable::removeAll();
}

void CRelationshipsTable::openPackage(const PascalWString* name, const PascalWString* folder, const char* base,
                                      std::int16_t isFolder) {
    releaseReader();
    if (!name || !folder) return;
    const std::u16string path = raisingOutOfMemory(__LINE__, unit::kRelationship, [&] {
        return std::u16string(folder->view()) + std::u16string(name->view()) + u"/";
    });
    if (isFolder == 1) {
        separator = kFolderSeparator;
    } else {
        CUnzipper* reader = new (std::nothrow) CUnzipper(*name, *folder);
        throwIfNull(reader, __LINE__, unit::kRelationship);
        zipReader = raisingOutOfMemory(__LINE__, unit::kRelationship, [reader] { return std::shared_ptr<CUnzipper>(reader); });
        separator = kZipSeparator;
    }
    raisingOutOfMemory(__LINE__, unit::kRelationship, [&] { packagePath = path; });
    raisingOutOfMemory(__LINE__, unit::kRelationship, [&] {
        baseFolder = std::string(base ? base : "") + separator;
        sourceFolder = baseFolder;
    });
}

void CRelationshipsTable::loadRelationships(const char* partName, std::int16_t nameMode) {
    CRelationshipsTable::removeAll();
    relsPart.clear();
    relsCode = 0;
    if (!partName) return;
    raisingOutOfMemory(__LINE__, unit::kRelationship, [&] { loadRelationshipsOf(partName, nameMode); });
}

void CRelationshipsTable::loadRelationshipsOf(const char* partName, std::int16_t nameMode) {
    std::string relsPath;
    if (nameMode == 1) {
        // The part lies in the base folder; its relationships in "_rels" beside it.
        const std::string part = baseFolder + partName;
        const std::size_t slash = part.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
        relsPath = folder + "_rels/" + part.substr(folder.size()) + ".rels";
        sourceFolder = folder;
    } else {
        relsPath = partName;
        sourceFolder = sourceFolderOfRels(relsPath);
    }
    xmlDoc* parsed = nullptr;
    xmlNode* root = nullptr;
    relsCode = parsePart(relsPath.c_str(), &parsed, &root);
    relsPart = std::move(relsPath);
    if (relsCode != 0) return;
    OwnedDocument document(parsed);
    addRelationshipsOf(root);
}

void CRelationshipsTable::addRelationshipsOf(const xmlNode* root) {
    if (!xmlIsElement(root, nullptr, "Relationships")) return;
    for (const xmlNode* child = root->children; child; child = child->next) {
        // A part of many thousands of relationships takes a while: Stop is heard between two.
        raiseIfStopRequested(__LINE__, unit::kRelationship);
        if (!xmlIsElement(child, nullptr, "Relationship")) continue;
        std::int16_t present = 0;
        const char* mode = xmlGetAttrString(child, nullptr, "TargetMode", &present);
        const bool saysExternal = mode != nullptr && compareNames(mode, "External") == 0;
        const char* idText = xmlGetAttrString(child, nullptr, "Id", &present);
        if (!idText) continue;
        const std::string id = raisingOutOfMemory(__LINE__, unit::kRelationship, [idText] { return std::string(idText); });
        // The target is read whole: a part's name may take up to 65,535 bytes, more than the shared
        // attribute buffer holds, and a relationship dropped for its length would take its part with it.
        const std::unique_ptr<xmlChar, decltype(&xmlFreeText)> target(xmlGetAttr(child, "Target"), xmlFreeText);
        if (!target) continue;
        const std::string targetText = raisingOutOfMemory(
            __LINE__, unit::kRelationship, [&target] { return std::string(reinterpret_cast<const char*>(target.get())); });
        const std::int16_t targetMode =
            raisingOutOfMemory(__LINE__, unit::kRelationship, [&] { return targetModeOf(saysExternal, sourceFolder, targetText); });
        const char* type = xmlGetAttrString(child, nullptr, "Type", &present);
        auto* relationship = new (std::nothrow) CRelationship(id.c_str(), targetText.c_str(), targetMode, type);
        throwIfNull(relationship, __LINE__, unit::kRelationship);
        try {
            if (addRelationship(relationship) == 0) disposeObject(relationship);
        } catch (...) {
            disposeObject(relationship);
            throw;
        }
    }
}

std::int16_t CRelationshipsTable::getTarget(const char* id, std::int16_t* mode, const char** target) const {
    const CRelationship* relationship = findById(id);
    if (!relationship) return 0;
    if (mode) *mode = relationship->mode;
    if (target) *target = relationship->target;
    return 1;
}

std::int16_t CRelationshipsTable::targetPartName(const char* id, std::int16_t* mode, const char** target,
                                                 std::string& partName) const {
    std::int16_t foundMode = 0;
    const char* foundTarget = nullptr;
    if (!getTarget(id, &foundMode, &foundTarget)) return 0;
    if (mode) *mode = foundMode;
    if (target) *target = foundTarget;
    // An external target lies outside the package: it is never read as a part.
    if (foundMode != CRelationship::kInternal) return 0;
    std::optional<std::string> resolved = resolvePartName(sourceFolder, foundTarget);
    if (!resolved) return 0;
    partName = std::move(*resolved);
    return 1;
}

std::optional<std::string> CRelationshipsTable::targetPart(const char* id) const {
    std::string partName;
    const std::int16_t named = failureCode([&] { return targetPartName(id, nullptr, nullptr, partName); });
    if (named != 1) return std::nullopt;
    return partName;
}

std::int16_t CRelationshipsTable::readTargetPart(const char* id, std::int16_t* mode, const char** target, void** buffer,
                                                 std::int32_t* size) {
    *buffer = nullptr;
    *size = 0;
    std::string partName;
    const std::int16_t named = failureCode([&] { return targetPartName(id, mode, target, partName); });
    if (named != 1) return 0;
    return readPartData(partName.c_str(), buffer, size) == 0 ? 1 : 0;
}

std::unique_ptr<PartByteStream> CRelationshipsTable::openTargetPartStream(const char* id, std::int16_t* mode,
                                                                         const char** target) {
    std::string partName;
    const std::int16_t named = failureCode([&] { return targetPartName(id, mode, target, partName); });
    if (named != 1) return nullptr;
    try {
        return raisingOutOfMemory(__LINE__, unit::kRelationship, [&] { return openPartStream(partName); });
    } catch (const CFail& failure) {
        // A part that is there but cannot be opened (refused for its size, or behind a damaged directory
        // entry) is damaged, never missing: passed over, it would take its content with it.
        if (partStateOf(failure.error) == PartState::missing) return nullptr;
        throw;
    }
}

std::unique_ptr<PartByteStream> CRelationshipsTable::openPartStream(const std::string& partName) {
    if (!isPlainPartName(partName.c_str())) throwFail(result::kNullObject, __LINE__, unit::kRelationship);
    if (zipReader) {
        forgetFailureFound(partName.c_str());
        try {
            return zipReader->openMemberStream(partName.c_str());
        } catch (const CFail& failure) {
            keepFailureFound(partName.c_str(), failure);
            throw;
        }
    }
    // An unpacked part is a file read whole: there is nothing to inflate.
    void* block = nullptr;
    std::int32_t size = 0;
    throwIfError(readPart(partName.c_str(), &block, &size), __LINE__, unit::kRelationship);
    return MemoryByteStream::owning(block, size);
}

std::int16_t CRelationshipsTable::parseTargetPart(const char* id, std::int16_t* mode, const char** target,
                                                  xmlDoc** document, xmlNode** root) {
    *document = nullptr;
    *root = nullptr;
    std::string partName;
    const std::int16_t named = failureCode([&] { return targetPartName(id, mode, target, partName); });
    if (named != 1) return 0;
    return parsePart(partName.c_str(), document, root) == 0 ? 1 : 0;
}

std::int16_t CRelationshipsTable::readPart(const char* partPath, void** buffer, std::int32_t* size) {
    *buffer = nullptr;
    *size = 0;
    const std::int16_t code = failureCode([&] {
        if (!partPath || !isPlainPartName(partPath)) throwFail(result::kNullObject, __LINE__, unit::kRelationship);
        forgetFailureFound(partPath);
        try {
            // A large part a look at its root read whole is not read again (HeldPartBytes.h).
            if (anyPartBytesHeld()) {
                const std::optional<std::string> identity = partIdentity(partPath);
                if (identity && takeHeldPartBytes(*identity, buffer, size)) return;
            }
            if (zipReader) {
                zipReader->takeMember(partPath, buffer, size);
            } else {
                readFolderPart(partPath, buffer, size);
            }
        } catch (const CFail& failure) {
            keepFailureFound(partPath, failure);
            throw;
        }
    });
    if (code != 0) {
        freeMemory(*buffer);
        *size = 0;
    }
    // A read ended for Stop is no answer about the part: told as a code, it would read as damage.
    if (code == result::kStopQuietly) throwFail(code, __LINE__, unit::kRelationship);
    return code;
}

std::unique_ptr<CFile> CRelationshipsTable::openFolderPart(const std::string& partPath) const {
    if (packagePath.empty()) throwFail(result::kNullObject, __LINE__, unit::kRelationship);
    const std::size_t slash = partPath.rfind('/');
    const std::string folderPart = slash == std::string::npos ? "" : partPath.substr(0, slash + 1);
    const std::string namePart = partPath.substr(folderPart.size());
    // The package's folder may be deeper than the record holds: it is reached by its handle.
    PascalWString folder{};
    throwIfError(recordFolderOf(packagePath + utf8ToUtf16String(folderPart), folder), __LINE__, unit::kRelationship);
    const PascalWString name = pathString(namePart);
    std::unique_ptr<CFile> file(new (std::nothrow) CFile(name, folder, kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead,
                                                         kGenericRead));
    throwIfNull(file.get(), __LINE__, unit::kRelationship);
    throwIfError(file->open(), __LINE__, unit::kRelationship);
    return file;
}

// A part in a folder is held to a zipped part's cap, judged from its size before anything is reserved: a
// file of gigabytes would otherwise be read whole into memory.
void CRelationshipsTable::readFolderPart(const std::string& partPath, void** buffer, std::int32_t* size) const {
    const std::unique_ptr<CFile> file = openFolderPart(partPath);
    std::uint64_t length = 0;
    throwIfError(file->getFullSize(length), __LINE__, unit::kRelationship);
    if (length > kLargestPart)
        raisePartRefusal(CUnzipper::kRefusedForSize, FailureKind::tooLarge, __LINE__, unit::kRelationship,
                         [&] { return folderPartSizeReason(partPath, length); });
    void* block = allocMemory(static_cast<std::int32_t>(length));
    throwIfNull(block, __LINE__, unit::kRelationship);
    *buffer = block;
    throwIfError(file->read(block, static_cast<std::int32_t>(length), 0, 0), __LINE__, unit::kRelationship);
    *size = static_cast<std::int32_t>(length);
}

std::int16_t CRelationshipsTable::readPartData(const char* partPath, void** buffer, std::int32_t* size) {
    return readPart(partPath, buffer, size);
}

std::int16_t CRelationshipsTable::parsePart(const char* partPath, xmlDoc** document, xmlNode** root) {
    return readAndParsePart(partPath, document, root, readXmlStoppably);
}

std::int16_t CRelationshipsTable::parsePartRoot(const char* partPath, xmlDoc** document, xmlNode** root) {
    return readAndParsePart(partPath, document, root, readRootElementOnly);
}

std::int16_t CRelationshipsTable::parsePartRootStart(const char* partPath, xmlDoc** document, xmlNode** root) {
    if (rootStartFromHead(partPath, document, root)) return result::kSuccess;
    return readAndParsePart(partPath, document, root, readRootStartTag, true);
}

std::optional<std::string> CRelationshipsTable::partIdentity(const char* partPath) const {
    if (!zipReader || partPath == nullptr || !isPlainPartName(partPath)) return std::nullopt;
    std::optional<std::string> member = zipReader->memberIdentity(partPath);
    if (!member) return std::nullopt;
    return utf16ToUtf8String(packagePath) + '\0' + *member;
}

// The look from the part's head alone, where that answers: a zipped part whose tree could not pass the
// budget whatever it holds, and whose root's start tag lies in its head. Anything else (a refusal, a read
// or parse that fails, a root further on) is left to the read of the whole part, which tells it as
// before. Inflating a main part of megabytes whole to see its first element cost as much as a tenth of a
// conversion, twice over when two importers look at it.
bool CRelationshipsTable::rootStartFromHead(const char* partPath, xmlDoc** document, xmlNode** root) {
    if (!zipReader || partPath == nullptr || !isPlainPartName(partPath)) return false;
    const std::optional<StatedPartSize> stated = zipReader->statedSize(partPath);
    if (!stated || stated->unpacked <= kRootLookHeadBytes || !anyXmlTreeOfSizeFitsBudget(stated->unpacked))
        return false;
    void* block = nullptr;
    std::int32_t size = 0;
    if (zipReader->extractMemberHead(partPath, kRootLookHeadBytes, &block, &size) != 0) return false;
    const std::unique_ptr<void, decltype(&heapFreeRaw)> bytes(block, &heapFreeRaw);
    XmlReadRefusal refusal;
    OwnedDocument parsed(readRootStartTag(static_cast<const char*>(block), size, partPath, kParseOptions, &refusal));
    xmlNode* top = parsed && !refusal.refused() ? xmlDocGetRootElement(parsed.get()) : nullptr;
    if (top == nullptr) return false;
    *root = top;
    *document = parsed.release();
    return true;
}

std::int16_t CRelationshipsTable::parsePartChildByChild(const char* partPath, xmlDoc** document, xmlNode** root,
                                                        const XmlChildrenHandOver& handOver, XmlAttributeSkip skip) {
    return readAndParsePart(partPath, document, root,
                            [&handOver, skip](const char* bytes, int size, const char* url, int options,
                                              XmlReadRefusal* refusal) {
                                return readXmlChildByChild(bytes, size, url, options, refusal, handOver, skip);
                            });
}

std::int16_t CRelationshipsTable::parsePartTellingElementEnds(const char* partPath, xmlDoc** document, xmlNode** root,
                                                              const XmlElementEnd& elementEnd, XmlAttributeSkip skip) {
    return readAndParsePart(partPath, document, root,
                            [&elementEnd, skip](const char* bytes, int size, const char* url, int options,
                                                XmlReadRefusal* refusal) {
                                return readXmlTellingElementEnds(bytes, size, url, options, refusal, elementEnd, skip);
                            });
}

std::int16_t CRelationshipsTable::parseMainPartTellingElementEnds(const char* partPath, xmlDoc** document,
                                                                  xmlNode** root, const XmlElementEnd& elementEnd,
                                                                  XmlAttributeSkip skip) {
    return readAndParsePart(partPath, document, root,
                            [&elementEnd, skip](const char* bytes, int size, const char* url, int options,
                                                XmlReadRefusal* refusal) {
                                return readXmlTellingElementEndsOnThreads(bytes, size, url, options, refusal,
                                                                          elementEnd, skip);
                            });
}

std::int16_t CRelationshipsTable::readAndParsePart(const char* partPath, xmlDoc** document, xmlNode** root,
                                                   const XmlReader& parse, bool holdBytes) {
    *document = nullptr;
    *root = nullptr;
    void* block = nullptr;
    std::int32_t size = 0;
    const std::int16_t read = readPart(partPath, &block, &size);
    if (read != 0) return read;
    std::unique_ptr<void, decltype(&heapFreeRaw)> bytes(block, &heapFreeRaw);
    // A zipped part read whole was checked against its entry's checksum: the markup of one large enough
    // to be counted is counted once, however many looks and reads it takes, and a look at its root leaves
    // its bytes to the next read (HeldPartBytes.h), once it is done with them.
    std::optional<std::string> identity;
    if (!anyXmlTreeOfSizeFitsBudget(static_cast<std::size_t>(size))) identity = partIdentity(partPath);
    std::optional<KnownMarkupText> known;
    if (identity) known.emplace(static_cast<const char*>(block), static_cast<std::size_t>(size), *identity);
    struct HoldAfterLook {
        std::unique_ptr<void, decltype(&heapFreeRaw)>& bytes;
        std::int32_t size;
        std::optional<std::string>& identity;
        bool wanted;
        ~HoldAfterLook() {
            if (wanted && identity && holdPartBytes(std::move(*identity), bytes.get(), size)) (void)bytes.release();
        }
    } holdAfterLook{bytes, size, identity, holdBytes};
    XmlReadRefusal refusal;
    const std::uint64_t refusedBefore = countedAllocationsRefused();
    OwnedDocument parsed(parse(static_cast<const char*>(block), size, partPath, kParseOptions, &refusal));
    if (refusal.refused()) {
        // Kept in the words a part's refused XML is told with, and as what was refused, for a warning that
        // names the part in a sentence of its own (xmlRefusalOf).
        recordFailure(partPath, failureOfKind(kXmlRefusedCode, FailureKind::damaged, __LINE__, unit::kRelationship,
                                              raisingOutOfMemory(__LINE__, unit::kRelationship, [&] {
                                                  return xmlPartRefusalReason(partPath, refusal);
                                              })));
        recordRefusal(partPath, std::move(refusal));
        return kXmlRefusedCode;
    }
    if (!parsed) {
        // A read that memory ended, or a text whose tree the budget could not hold and was never begun, is
        // no fault of the part: only text that does not parse is kept as the part's failure.
        const bool lackedMemory = countedAllocationsRefused() != refusedBefore ||
                                  !xmlTreeFitsBudget(static_cast<const char*>(block), static_cast<std::size_t>(size));
        if (!lackedMemory)
            recordFailure(partPath,
                          failureOfKind(result::kOutOfMemory, FailureKind::notWellFormed, __LINE__, unit::kRelationship,
                                        formatUniResourceToString(uistring::kNotWellFormedPartReason, partPath)));
        return result::kOutOfMemory;
    }
    xmlNode* top = xmlDocGetRootElement(parsed.get());
    if (!top) return result::kOutOfMemory;
    *root = top;
    *document = parsed.release();
    return result::kSuccess;
}

void CRelationshipsTable::recordRefusal(const char* partPath, XmlReadRefusal refusal) {
    raisingOutOfMemory(__LINE__, unit::kRelationship, [&] {
        if (!refusedParts) refusedParts = std::make_shared<RefusedParts>();
        (*refusedParts)[partPath] = std::move(refusal);
    });
}

void CRelationshipsTable::recordFailure(const char* partPath, const CFail& failure) {
    raisingOutOfMemory(__LINE__, unit::kRelationship, [&] {
        if (!foundFailures) foundFailures = std::make_shared<FoundFailures>();
        foundFailures->insert_or_assign(partPath, failure);
    });
}

// The read answers a code, which the failure shares with others (22 is also a name that leaves the
// package): what was found in the part (damage, or a refusal for its size or its packing method) is kept
// with it, its kind and words, for whoever tells it. Without memory to keep it, the code alone tells the
// failure.
void CRelationshipsTable::keepFailureFound(const char* partPath, const CFail& failure) {
    const bool foundInPart = isDamageKind(failure.kind) || failure.kind == FailureKind::tooLarge;
    if (!foundInPart || failure.reason == nullptr) return;
    failureCode([&] { recordFailure(partPath, failure); });
}

// A part read again is told by what this read finds.
void CRelationshipsTable::forgetFailureFound(const char* partPath) {
    if (!foundFailures) return;
    const auto found = foundFailures->find(partPath);
    if (found != foundFailures->end()) foundFailures->erase(found);
}

const CFail* CRelationshipsTable::failureFoundIn(const std::string& partName) const {
    if (!foundFailures) return nullptr;
    const auto found = foundFailures->find(partName);
    return found != foundFailures->end() ? &found->second : nullptr;
}

const XmlReadRefusal* CRelationshipsTable::xmlRefusalOf(const std::string& partName) const {
    if (!refusedParts) return nullptr;
    const auto found = refusedParts->find(partName);
    return found != refusedParts->end() ? &found->second : nullptr;
}

std::optional<StatedPartSize> CRelationshipsTable::statedPartSize(const std::string& partName) const {
    if (!zipReader || !isPlainPartName(partName)) return std::nullopt;
    return zipReader->statedSize(partName.c_str());
}

std::vector<std::string> CRelationshipsTable::sharedParts() const {
    if (!zipReader) return {};
    return zipReader->sharedParts();
}

bool CRelationshipsTable::holdsPartUnder(std::initializer_list<std::string_view> prefixes) const {
    return !zipReader || zipReader->holdsMemberUnder(prefixes);
}

CRelationshipsTable* CRelationshipsTable::openRelationshipsPart(const char* relsPath) {
    auto* table = new (std::nothrow) CRelationshipsTable(nullptr);
    if (!table) return nullptr;
    const std::int16_t code = failureCode([&] {
        table->zipReader = zipReader;
        table->sharedReader = zipReader ? 1 : 0;
        table->packagePath = packagePath;
        table->separator = separator;
        table->baseFolder = baseFolder;
        if (!refusedParts) refusedParts = raisingOutOfMemory(__LINE__, unit::kRelationship, [] { return std::make_shared<RefusedParts>(); });
        table->refusedParts = refusedParts;
        if (!foundFailures)
            foundFailures = raisingOutOfMemory(__LINE__, unit::kRelationship, [] { return std::make_shared<FoundFailures>(); });
        table->foundFailures = foundFailures;
        table->loadRelationships(relsPath, 0);
    });
    if (code != 0) {
        disposeObject(table);
        return nullptr;
    }
    return table;
}
