#pragma once
// An open package and the relationships of one of its parts. The package is a zip file read through
// CUnzipper or an unpacked package folder on disk; parts are read whole or parsed as XML, and a
// relationship id resolves to its target part. Targets are URIs relative to the folder of the part
// whose relationships are loaded; one that leaves the package, or an external one, is never read.
//
// The zip reader may be shared with further tables (openRelationshipsPart): it lives as long as any
// table that holds it, so the order in which they are disposed does not matter.
#include <libxml/tree.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/memory/CArray.h"
#include "foundation/memory/CountedAllocator.h"
#include "foundation/text/PascalWString.h"
#include "foundation/text/TextCompare.h"
#include "package/CRelationship.h"
#include "package/CUnzipper.h"
#include "package/PartSizeLimits.h"
#include "package/RelationshipTypes.h"
#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlReadRefusal.h"

class CFile;

class CRelationshipsTable : public CArray {
public:
    // A given reader belongs to the caller, who keeps it alive as long as this table.
    explicit CRelationshipsTable(CUnzipper* reader = nullptr);
    ~CRelationshipsTable() override;

    // Disposes every relationship, then removes the items.
    void removeAll() override;

    // 1 appended (the table owns it from then on); 0 when one with an equal id (ignoring case) is
    // loaded already, and the caller still owns it.
    virtual std::int16_t addRelationship(CRelationship* relationship);
    virtual CRelationship* findById(const char* id) const;
    // The part that the first loaded relationship of the kind names inside the package, resolved as
    // its target; no value when none does (external targets and targets leaving the package name none).
    std::optional<std::string> partOfKind(PartKind kind) const;
    // Lets go of the zip reader (disposing it when no other table holds it) and removes all
    // relationships.
    virtual void closePackage();
    // Opens folder + name as a zip package, or as an unpacked package folder when isFolder is 1; the
    // main part lies in baseFolder ("word", "xl"). A null name or folder only closes the zip reader.
    // A package that cannot be opened raises CFail 12; a path too long for a path string, 206.
    virtual void openPackage(const PascalWString* name, const PascalWString* folder, const char* baseFolder,
                             std::int16_t isFolder);
    // Replaces the loaded relationships by those of a part: with nameMode 1 partName is the part's name
    // within the base folder ("document.xml"), with 0 it is the path of the ".rels" part itself. A
    // ".rels" part that cannot be read or parsed leaves the table empty; relationshipsCode says why.
    virtual void loadRelationships(const char* partName, std::int16_t nameMode);
    // 1 with the relationship's mode and target (its own copy, valid while it stays loaded); 0, the
    // outputs untouched, when no relationship has that id.
    virtual std::int16_t getTarget(const char* id, std::int16_t* mode, const char** target) const;
    // The part an internal relationship of this id names, resolved against the source folder; no value
    // for an unknown id, an external target or one that leaves the package. Read it with readPart or
    // parsePart, whose codes tell a missing part from a damaged one (PartState.h).
    std::optional<std::string> targetPart(const char* id) const;
    // 1 when the relationship exists and its target part was read (a block released with freeMemory)
    // or parsed (a document freed with xmlFreeDoc); 0 otherwise, also for external targets and targets
    // that leave the package.
    virtual std::int16_t readTargetPart(const char* id, std::int16_t* mode, const char** target, void** buffer,
                                        std::int32_t* size);
    // The target part as a stream (PartByteStream.h), for a large part read once through; null when the
    // relationship names no part inside the package or the part is missing. A part that is there but
    // cannot be opened raises CFail with readPart's code (PartState.h); failures met while reading are
    // raised by the stream.
    std::unique_ptr<PartByteStream> openTargetPartStream(const char* id, std::int16_t* mode, const char** target);
    // A part as a stream; never null. A part that cannot be opened raises CFail with the code readPart
    // would answer, so partStateOf(failure.error) tells a missing part from a damaged one, and keeps what
    // it found as readPart does; failures met while reading are raised by the stream with the same codes.
    std::unique_ptr<PartByteStream> openPartStream(const std::string& partName);
    virtual std::int16_t parseTargetPart(const char* id, std::int16_t* mode, const char** target, xmlDoc** document,
                                         xmlNode** root);
    // Reads a part ("word/document.xml") whole. 0 on success; otherwise the buffer is null and the answer
    // is the reader's code (-100 a missing zip member, and a damaged directory entry met on the way to
    // it is damage, never -100), the file's code (2 or 3 for a missing file), or 22 for a name that
    // leaves the package. partStateOf (PartState.h) tells a missing part from a damaged one; what the
    // read found (damage, a refusal for the part's size or packing method) is kept with its words
    // (failureFoundIn). Raises only CFail kStopQuietly, when Stop is asked for while the part is inflated
    // (foundation/StopPoll.h).
    virtual std::int16_t readPart(const char* partPath, void** buffer, std::int32_t* size);
    virtual std::int16_t readPartData(const char* partPath, void** buffer, std::int32_t* size);
    // Reads and parses a part; 12 for text that is not well-formed XML (failureFoundIn tells it so) or a
    // tree the memory budget does not hold, kXmlRefusedCode for XML the read refuses (an entity, too deep a
    // nesting: failureFoundIn tells it, xmlRefusalOf says which). Raises only CFail kStopQuietly,
    // when Stop is asked for while the part is inflated or parsed. The document's URL
    // is the part's path, so whoever holds an element knows the part it came from.
    virtual std::int16_t parsePart(const char* partPath, xmlDoc** document, xmlNode** root);
    // As parsePart, with the same answers, but the document holds the root element alone: for a look at
    // what a part is, where its tree would be thrown away.
    std::int16_t parsePartRoot(const char* partPath, xmlDoc** document, xmlNode** root);
    // As parsePartRoot, for a part that is parsed whole next, read only as far as its root's start tag
    // (readRootStartTag): a fault further on is the whole read's to tell; a part whose tree would pass the
    // memory budget answers a lack of memory at once.
    std::int16_t parsePartRootStart(const char* partPath, xmlDoc** document, xmlNode** root);
    // As parsePart, with the same answers, for a part whose children are each read once and never again:
    // handOver is given the root element as each of its children ends, and they are freed after
    // (readXmlChildByChild), so the tree is never held whole; the document answered holds the root
    // alone. A damaged part may have been handed over in part before its code tells so. Attributes skip
    // answers true for are never built.
    std::int16_t parsePartChildByChild(const char* partPath, xmlDoc** document, xmlNode** root,
                                       const XmlChildrenHandOver& handOver, XmlAttributeSkip skip = {});
    // As parsePart, with the same answers, telling elementEnd of each element as it ends
    // (readXmlTellingElementEnds).
    std::int16_t parsePartTellingElementEnds(const char* partPath, xmlDoc** document, xmlNode** root,
                                             const XmlElementEnd& elementEnd, XmlAttributeSkip skip = {});
    // The same for the main part, whose tree the conversion walks once and frees: a large one is parsed on
    // several threads (readXmlTellingElementEndsOnThreads).
    std::int16_t parseMainPartTellingElementEnds(const char* partPath, xmlDoc** document, xmlNode** root,
                                                 const XmlElementEnd& elementEnd, XmlAttributeSkip skip = {});
    // The sizes the zip entry of a part states (PartSizeLimits.h), for judging a part before it is read;
    // no value for a part of an unpacked package folder, or one the package does not hold.
    std::optional<StatedPartSize> statedPartSize(const std::string& partName) const;
    // The parts that more than one entry of the zip package holds, each read from its first entry
    // (CUnzipper::sharedParts): what a warning names. None for an unpacked package folder.
    std::vector<std::string> sharedParts() const;
    // Whether a part's name starts with one of the prefixes (CUnzipper::holdsMemberUnder); an unpacked
    // package folder is taken to hold them.
    bool holdsPartUnder(std::initializer_list<std::string_view> prefixes) const;
    // What the XML read refused in a part this package's tables parsed (parsePart answered
    // kXmlRefusedCode), for a sentence that names the part itself; null for a part not refused.
    const XmlReadRefusal* xmlRefusalOf(const std::string& partName) const;
    // The failure found in a part by this package's tables' last read of it, with its code, its kind and
    // its words, told naming the part: XML that does not parse or that the read refused, data cut short, a
    // size past the limits, a packing method not unpacked. Null for a part none was kept for.
    const CFail* failureFoundIn(const std::string& partName) const;
    // A new table, owned by the caller, sharing this package, with the relationships of the ".rels" part
    // at relsPath; its targets resolve against the folder of the part they belong to. Null on failure.
    virtual CRelationshipsTable* openRelationshipsPart(const char* relsPath);

    // The ".rels" part the loaded relationships were read from, and the code reading and parsing it
    // answered (0, or a code for partStateOf: a missing part has no relationships, a damaged one lost
    // them). Empty and 0 before any load.
    const std::string& relationshipsPart() const { return relsPart; }
    std::int16_t relationshipsCode() const { return relsCode; }

    const std::u16string& getPackagePath() const { return packagePath; }
    const std::string& getBaseFolder() const { return baseFolder; }
    // The folder the main part lies in, as its name gives it ("word", "" for the package root); it
    // replaces the one openPackage was given.
    void setBaseFolder(std::string_view folder);
    // The folder that the loaded relationships' targets are relative to.
    const std::string& getSourceFolder() const { return sourceFolder; }
    std::int16_t isReaderShared() const { return sharedReader; }

private:
    using XmlReader =
        std::function<xmlDoc*(const char* bytes, int size, const char* url, int options, XmlReadRefusal* refusal)>;
    using RefusedParts = std::map<std::string, XmlReadRefusal>;
    using FoundFailures = std::map<std::string, CFail, std::less<>>;
    // holdBytes: a look at the root, whose bytes a large part's next read may take (HeldPartBytes.h).
    std::int16_t readAndParsePart(const char* partPath, xmlDoc** document, xmlNode** root, const XmlReader& parse,
                                  bool holdBytes = false);
    // What tells a zipped part from any other part of any package: no value for a part in a folder.
    std::optional<std::string> partIdentity(const char* partPath) const;
    bool rootStartFromHead(const char* partPath, xmlDoc** document, xmlNode** root);
    void releaseReader();
    void readFolderPart(const std::string& partPath, void** buffer, std::int32_t* size) const;
    std::unique_ptr<CFile> openFolderPart(const std::string& partPath) const;
    void recordRefusal(const char* partPath, XmlReadRefusal refusal);
    void recordFailure(const char* partPath, const CFail& failure);
    void keepFailureFound(const char* partPath, const CFail& failure);
    void forgetFailureFound(const char* partPath);
    void loadRelationshipsOf(const char* partName, std::int16_t nameMode);
    void addRelationshipsOf(const xmlNode* root);
    std::int16_t targetPartName(const char* id, std::int16_t* mode, const char** target, std::string& partName) const;

    std::u16string packagePath;  // the package's folder or file, ending in '/'; any length
    std::shared_ptr<CUnzipper> zipReader;
    std::int16_t sharedReader;
    const char* separator;
    std::string baseFolder;
    std::string sourceFolder;
    std::string relsPart;
    std::int16_t relsCode = 0;
    // The loaded relationships by id, ignoring case as findById does: a package may hold tens of thousands,
    // each added one checked against those before it. Counted against the memory budget with them.
    std::map<std::string, CRelationship*, CaseFoldedTextLess, CountedAllocator<std::pair<const std::string, CRelationship*>>>
        relationshipsById;
    // Shared by the tables of one package, so the table that tells a failure finds what another refused.
    std::shared_ptr<RefusedParts> refusedParts;
    std::shared_ptr<FoundFailures> foundFailures;
};
