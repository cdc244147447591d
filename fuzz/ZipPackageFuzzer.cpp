// The zip package opener over any bytes: the bytes become a package file, which is opened as the
// importers open a .docx or .xlsx, its package and document relationships are loaded, and every
// relationship's target part is read and parsed, as are a few fixed parts and a worksheet's
// relationships through a table that shares the reader. The fixed parts are also read for their root
// alone, which must answer as the whole parse does, and a damaged one is told with its reason; the parts
// that two entries hold are asked for.
//
// The reader is also checked against a second one, a plain walk of the local headers: every member the
// reader hands out under a name must be the data that follows a local header of that name, stored or
// deflated, so that a member read at the wrong place (another member's bytes under a part's name) is a
// finding, not a quiet success.
#include <libxml/parser.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/PascalWString.h"
#include "fuzz/FuzzFolder.h"
#include "package/CRelationshipsTable.h"
#include "package/CUnzipper.h"
#include "package/PartName.h"
#include "package/DamagedPart.h"
#include "package/PartState.h"

namespace {

PascalWString pascal(const std::string& utf8) {
    PascalWString text{};
    assignCString(text, utf8.c_str());
    return text;
}

void readEveryTarget(CRelationshipsTable& table) {
    for (std::int32_t i = 1; i <= table.getCount(); ++i) {
        const CRelationship* relationship = table.pointerAt<CRelationship>(i);
        std::int16_t mode = 0;
        const char* target = nullptr;
        void* buffer = nullptr;
        std::int32_t size = 0;
        table.readTargetPart(relationship->id, &mode, &target, &buffer, &size);
        freeMemory(buffer);
        xmlDoc* document = nullptr;
        xmlNode* root = nullptr;
        table.parseTargetPart(relationship->id, &mode, &target, &document, &root);
        xmlFreeDoc(document);
    }
}

std::string namespaceOf(const xmlNode* element) {
    return element != nullptr && element->ns != nullptr ? reinterpret_cast<const char*>(element->ns->href) : "";
}

// The root-only read answers as the whole parse: the same code and the same root element.
void checkRootOnlyAgrees(CRelationshipsTable& table, const char* part, std::int16_t code, const xmlNode* root) {
    xmlDoc* document = nullptr;
    xmlNode* onlyRoot = nullptr;
    const std::int16_t rootCode = table.parsePartRoot(part, &document, &onlyRoot);
    const bool agree = rootCode == code && (root == nullptr) == (onlyRoot == nullptr) &&
                       (root == nullptr || (xmlStrEqual(root->name, onlyRoot->name) != 0 &&
                                            namespaceOf(root) == namespaceOf(onlyRoot) && onlyRoot->children == nullptr));
    xmlFreeDoc(document);
    if (!agree) __builtin_trap();
}

void readFixedParts(CRelationshipsTable& table) {
    for (const char* part : {"word/document.xml", "xl/workbook.xml", "[Content_Types].xml", "../x", "/word/x",
                             "word/header 1.xml", "WORD/Document.XML"}) {
        xmlDoc* document = nullptr;
        xmlNode* root = nullptr;
        const std::int16_t code = table.parsePart(part, &document, &root);
        checkRootOnlyAgrees(table, part, code, root);
        xmlFreeDoc(document);
        // A damaged part is told with its reason, as its read kept it.
        if (partStateOf(code) == PartState::damaged) damagedPartReason(table, code, part);
    }
    table.sharedParts();
}

constexpr const char* kPackageName = "package.docx";

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::size_t kLocalHeaderBytes = 30;

std::uint32_t little(std::span<const std::uint8_t> bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width; i-- > 0;) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

struct LocalMember {
    std::string comparableName;
    std::uint16_t method;
    std::size_t dataAt;
};

// Every local header the bytes hold, wherever it stands, found by its signature alone.
std::vector<LocalMember> localHeadersOf(std::span<const std::uint8_t> bytes) {
    std::vector<LocalMember> found;
    for (std::size_t at = 0; at + kLocalHeaderBytes <= bytes.size(); ++at) {
        if (little(bytes, at, 4) != kLocalHeaderSignature) continue;
        const std::size_t nameLength = little(bytes, at + 26, 2);
        const std::size_t dataAt = at + kLocalHeaderBytes + nameLength + little(bytes, at + 28, 2);
        if (dataAt > bytes.size()) continue;
        const std::string stored(reinterpret_cast<const char*>(bytes.data() + at + kLocalHeaderBytes), nameLength);
        found.push_back({comparablePartName(partNameOfStoredName(stored)), static_cast<std::uint16_t>(little(bytes, at + 8, 2)),
                         dataAt});
    }
    return found;
}

// Whether the data after this local header unpacks to the bytes given (stored: is them).
bool localDataIs(std::span<const std::uint8_t> bytes, const LocalMember& local, std::string_view given) {
    if (local.method == 0) {
        return bytes.size() - local.dataAt >= given.size() &&
               std::memcmp(bytes.data() + local.dataAt, given.data(), given.size()) == 0;
    }
    if (local.method != 8) return false;
    z_stream inflation{};
    if (inflateInit2(&inflation, -MAX_WBITS) != Z_OK) return false;
    std::string out(given.size(), '\0');
    inflation.next_in = const_cast<Bytef*>(bytes.data() + local.dataAt);
    inflation.avail_in = static_cast<uInt>(bytes.size() - local.dataAt);
    inflation.next_out = reinterpret_cast<Bytef*>(out.data());
    inflation.avail_out = static_cast<uInt>(out.size());
    while (inflation.avail_out > 0) {
        const int inflated = inflate(&inflation, Z_NO_FLUSH);
        if (inflated != Z_OK) break;
    }
    const bool same = inflation.avail_out == 0 && out == given;
    inflateEnd(&inflation);
    return same;
}

// Every name a local header holds, asked of the reader: what it hands out must be some such header's data.
void checkMembersAgainstLocalHeaders(std::span<const std::uint8_t> bytes) {
    std::unique_ptr<CUnzipper> reader;
    try {
        reader = CUnzipper::overBytes(bytes);
    } catch (const CFail&) {
        return;
    }
    const std::vector<LocalMember> locals = localHeadersOf(bytes);
    std::set<std::string> asked;
    for (const LocalMember& local : locals) {
        if (!asked.insert(local.comparableName).second) continue;
        void* block = nullptr;
        std::int32_t size = 0;
        try {
            if (reader->extractMember(local.comparableName.c_str(), &block, &size) != 0) continue;
        } catch (const CFail&) {
            continue;
        }
        const std::string_view given(static_cast<const char*>(block), static_cast<std::size_t>(size));
        bool found = false;
        for (const LocalMember& candidate : locals)
            found = found || (candidate.comparableName == local.comparableName && localDataIs(bytes, candidate, given));
        freeMemory(block);
        if (!found) __builtin_trap();
    }
}

void openAndWalk() {
    const PascalWString name = pascal(kPackageName);
    const PascalWString folder = pascal(fuzzfolder::path() + "/");
    CRelationshipsTable table;
    try {
        table.openPackage(&name, &folder, "word", 0);
        table.loadRelationships("_rels/.rels", 0);
        readEveryTarget(table);
        table.loadRelationships("document.xml", 1);
        readEveryTarget(table);
        readFixedParts(table);
        CRelationshipsTable* sheet = table.openRelationshipsPart("xl/worksheets/_rels/sheet1.xml.rels");
        table.closePackage();
        if (sheet) readEveryTarget(*sheet);
        delete sheet;
    } catch (const CFail&) {
        // Not a package, or one that runs out of memory: refused, as the importer refuses it.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzfolder::writeFile(kPackageName, std::string_view(reinterpret_cast<const char*>(data), size));
    openAndWalk();
    checkMembersAgainstLocalHeaders(std::span(data, size));
    return 0;
}
