#include "model/storage/CStorage.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <climits>
#include <new>
#include <string>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/CFile.h"
#include "foundation/memory/Memory.h"
#include "foundation/memory/ReleaseAfterStop.h"
#include "foundation/text/TextFormat.h"
#include "model/storage/ChildNameIndex.h"
#include "model/storage/PendingWrites.h"
#include "model/storage/XmlErrors.h"
#include "package/xml/DocumentTreeRelease.h"
#include "package/xml/XmlNodeHelpers.h"
#include "platform/files/FileSystem.h"
#include "platform/files/InProgressFiles.h"

namespace {

constexpr const char* kRootName = "Root_Storage";

// Frees a block of the memory layer on every path out.
class HeapBlock {
public:
    explicit HeapBlock(std::int32_t bytes) : block(allocMemory(bytes)) {}
    ~HeapBlock() { freeMemory(block); }
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    char* get() const { return static_cast<char*>(block); }

private:
    void* block;
};

// Frees a text of the XML library on every path out.
class LibraryBytes {
public:
    LibraryBytes() = default;
    ~LibraryBytes() { xmlFree(bytes); }
    LibraryBytes(const LibraryBytes&) = delete;
    LibraryBytes& operator=(const LibraryBytes&) = delete;
    xmlChar* bytes = nullptr;
    int size = 0;
};

std::string& parseProblem() {
    static std::string problem;
    return problem;
}

// A file in the folder of `target` under the first free temporary name, created empty, and in progress
// until inProgress goes.
std::int16_t createTemporaryBeside(const CFile& target, CFile& temporary, platform::InProgressFile& inProgress) {
    const FreeNameTaken taken = createFirstFreeName(target.getFolder(), kTemporaryNames);
    if (taken.code != result::kSuccess) return taken.code;
    temporary.setNameAndFolder(taken.name, target.getFolder());
    inProgress = platform::InProgressFile(taken.path);
    return taken.code;
}

}  // namespace

// The constructors open the storage with this class's own open(): a virtual call made while
// constructing never reaches an override, so it is written as what it does.
CStorage::CStorage(CFile* boundFile, std::int16_t storageMode) : file(boundFile), mode(storageMode) {
    CStorage::open();
}

CStorage::CStorage(const char16_t* name, const PascalWString& folder, std::int16_t storageMode) : mode(storageMode) {
    // A storage that is only read opens its file for reading, so read-only data files and folders serve.
    const std::uint32_t access = storageMode == storagemode::kWrite ? kGenericReadWrite : kGenericRead;
    file = new (std::nothrow) CFile(name, folder, kAnyFileCode, kAnyFileCode, 1, 0, access, access);
    throwIfNull(file, __LINE__, unit::kStorage);
    ownsFile = 1;
    try {
        CStorage::open();
    } catch (...) {
        disposeObject(file);
        rethrowFailure();
    }
}

CStorage::~CStorage() {
    freeDocument();
    if (ownsFile == 1) disposeObject(file);
}

std::int16_t CStorage::open() {
    freeDocument();
    if (file == nullptr || mode == storagemode::kWrite) buildNewDocument();
    else parseFile();
    root.setNode(rootNode);
    return result::kSuccess;
}

const std::string& CStorage::lastParseProblem() {
    return parseProblem();
}

CStream* CStorage::rootStream() {
    return &root;
}

void CStorage::clearWriteMode() {
    mode = storagemode::kRead;
}

void CStorage::releaseFile() {
    mode = storagemode::kRead;
    if (ownsFile == 1) disposeObject(file);
    file = nullptr;
    ownsFile = 0;
}

void CStorage::buildNewDocument() {
    document = xmlNewDoc(xmlChars("1.0"));
    throwIfNull(document, __LINE__, unit::kStorage);
    // Element and attribute names, and the short attribute values that repeat in every run element, are
    // kept once in the document's dictionary (as a parsed document keeps them) instead of once per node:
    // a long document's storage holds hundreds of thousands of them.
    document->dict = xmlDictCreate();
    if (document->dict == nullptr) {
        freeDocument();
        throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    }
    // The attributes' store allocates as it is made, and may raise as well as answer null.
    try {
        packed.reset(new (std::nothrow) PackedAttributes(document));
    } catch (const std::bad_alloc&) {
        packed.reset();
    }
    if (packed == nullptr) {
        freeDocument();
        throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    }
    rootNode = xmlNewDocNode(document, nullptr, xmlChars(kRootName), nullptr);
    if (rootNode == nullptr) {
        freeDocument();
        throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    }
    xmlDocSetRootElement(document, rootNode);
}

void CStorage::parseFile() {
    throwIfError(file->open(), __LINE__, unit::kStorage);
    std::uint32_t size = 0;
    throwIfError(file->getSize(size), __LINE__, unit::kStorage);
    if (size >= static_cast<std::uint32_t>(INT_MAX)) throwFail(platform::error::kFileTooLarge, __LINE__, unit::kStorage);
    const HeapBlock bytes(static_cast<std::int32_t>(size) + 1);
    throwIfNull(bytes.get(), __LINE__, unit::kStorage);
    if (size > 0) throwIfError(file->read(bytes.get(), static_cast<std::int32_t>(size), kFromStart, 0), __LINE__, unit::kStorage);

    if (size == 0) {
        parseProblem() = "the file is empty";
        throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    }
    xmlDoc* parsed = readXmlTellingProblem(bytes.get(), static_cast<int>(size), parseProblem());
    if (parsed == nullptr) {
        if (parseProblem().empty()) parseProblem() = "the file is not well-formed XML";
        throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    }
    xmlNode* element = xmlDocGetRootElement(parsed);
    if (element == nullptr) {
        xmlFreeDoc(parsed);
        throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    }
    document = parsed;
    rootNode = element;
}

void CStorage::freeDocument() {
    root.setNode(nullptr);
    // The storage of a long document takes a second or more to free, as its conversion ends or after its
    // output is written: Stop is heard meanwhile, and what is left of it is then freed apart
    // (ReleaseAfterStop.h), its packed attributes too (hundreds of thousands of blocks).
    bool stopped = failureBeingHandledIsStop();
    if (document != nullptr) {
        // Every element goes: no stream's index of names may find one again.
        ChildNameIndex::noteRemoval();
        if (stopped) {
            releaseDocumentTree(document);
        } else {
            stopped = !freeDocumentTreeUnlessStopped(document);
        }
    }
    document = nullptr;
    if (!stopped && packed != nullptr) stopped = !packed->freePoolsUnlessStopped();
    releaseMovedAfterStop(packed, stopped);
    packed.reset();
    rootNode = nullptr;
}

void CStorage::unpackAttributes() const {
    if (packed == nullptr) return;
    // The elements kept as images are made the library's first, their attributes packed as any written.
    if (!unpackImages(rootNode) || !packed->unpackTree(rootNode)) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
}

xmlDoc* CStorage::getDocument() const {
    unpackAttributes();
    return document;
}

std::int16_t CStorage::save() {
    if (document == nullptr || file == nullptr || mode != storagemode::kWrite) return result::kSuccess;
    // What an open story keeps back (its latest text, its run counts) goes into the document first.
    storePendingWrites(document);
    unpackAttributes();
    LibraryBytes dump;
    {
        XmlErrorCapture capture;
        xmlDocDumpMemoryEnc(document, &dump.bytes, &dump.size, "UTF-8");
    }
    throwIfNull(dump.bytes, __LINE__, unit::kStorage);

    CFile temporary(makePascal(u""), file->getFolder(), kAnyFileCode, kAnyFileCode, 0, 0, kGenericReadWrite, kGenericReadWrite);
    platform::InProgressFile inProgress;
    std::int16_t code = createTemporaryBeside(*file, temporary, inProgress);
    throwIfError(code, __LINE__, unit::kStorage);
    code = temporary.open();
    if (code == result::kSuccess) code = temporary.write(dump.bytes, dump.size, kFromStart, 0);
    if (code == result::kSuccess) code = temporary.close();
    if (code == result::kSuccess) {
        // The bound file's handle would still see the replaced contents.
        file->close();
        const std::u16string temporaryPath = temporary.getFullPath();
        const std::u16string targetPath = file->getFullPath();
        code = platform::replaceFile(platform::NativePath::fromWide(temporaryPath),
                                     platform::NativePath::fromWide(targetPath));
    }
    if (code != result::kSuccess) {
        temporary.remove();
        throwFail(code, __LINE__, unit::kStorage);
    }
    return result::kSuccess;
}
