#include "import/spreadsheet/CXLMLImporter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "engine/ProgramPreferences.h"
#include "engine/translators/TranslatorDescriptors.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/AppFolders.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/files/CFile.h"
#include "foundation/memory/CountedBlocks.h"
#include "foundation/memory/Memory.h"
#include "foundation/memory/MemoryBudget.h"
#include "foundation/text/PascalWString.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextCompare.h"
#include "foundation/text/TextFormat.h"
#include "foundation/encoding/Utf8Codec.h"
#include "import/docx/CoreProperties.h"
#include "import/docx/DocumentPropertyParts.h"
#include "import/docx/ExtendedProperties.h"
#include "import/MainPartLookup.h"
#include "import/PackageIdentity.h"
#include "import/PartProblems.h"
#include "import/spreadsheet/RunFontsShown.h"
#include "import/spreadsheet/SheetChoice.h"
#include "import/spreadsheet/sheets/CSheetsArray.h"
#include "import/spreadsheet/sheets/CellReference.h"
#include "import/spreadsheet/sheets/CellsOutsideTheGrid.h"
#include "import/spreadsheet/CStringsArray.h"
#include "import/spreadsheet/MissingPartReason.h"
#include "import/spreadsheet/styles/CStyleSheet.h"
#include "import/spreadsheet/numberformat/ExFormat.h"
#include "import/spreadsheet/sheets/SheetMeasure.h"
#include "import/spreadsheet/sheets/SheetCellReadAhead.h"
#include "foundation/memory/ReleaseAfterStop.h"
#include "import/spreadsheet/sheets/GatheredSheetCells.h"
#include "import/spreadsheet/sheets/PlacedSharedStrings.h"
#include "import/spreadsheet/sheets/SheetExtentLimit.h"
#include "import/spreadsheet/sheets/StoppableByteStream.h"
#include "model/params/ParamBlockTables.h"
#include "model/params/XParamBlock.h"
#include "model/story/EmptyPlaces.h"
#include "package/CRelationship.h"
#include "package/CRelationshipsTable.h"
#include "package/CUnzipper.h"
#include "package/PackageParts.h"
#include "package/xml/XmlRootName.h"
#include "package/PartName.h"
#include "package/PartSizeLimits.h"
#include "package/DamagedPart.h"
#include "package/PartState.h"
#include "package/theme/CTheme.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "resources/UIStringIds.h"

namespace {

constexpr const char* kWorkbookPartFolder = "xl";
// Where the workbook part lies when the package relationships name none.
constexpr const char* kWorkbookPart = "xl/workbook.xml";
// The zip reader's "no such member": a sheet part the workbook names that is not in the package.
constexpr std::int16_t kPartNotThere = -100;
constexpr const char* kSpreadsheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::int32_t kSheetNameUnits = 1024;
// What a FALSE and a TRUE cell show.
constexpr std::uint16_t kBooleanTexts[2] = {uistring::kFalseWord, uistring::kTrueWord};
// The languages the theme's fonts are read for: English, Japanese and Hebrew.
constexpr std::uint32_t kLatinLanguage = 1033;
constexpr std::uint32_t kEastAsianLanguage = 1041;
constexpr std::uint32_t kComplexLanguage = 1037;

// A style part with nothing in it, for a workbook that has none.
xmlDoc* emptyStyleSheet() {
    const auto text = [](const char* value) { return reinterpret_cast<const xmlChar*>(value); };
    xmlDoc* document = xmlNewDoc(text("1.0"));
    xmlNode* root = document != nullptr ? xmlNewDocNode(document, nullptr, text("styleSheet"), nullptr) : nullptr;
    xmlNs* space = root != nullptr ? xmlNewNs(root, text(kSpreadsheetNamespace), nullptr) : nullptr;
    if (space == nullptr) {
        xmlFreeDoc(document);
        throwFail(result::kOutOfMemory, __LINE__, unit::kXLMLImport);
    }
    xmlSetNs(root, space);
    xmlDocSetRootElement(document, root);
    return document;
}

// A sheet whose relationship names a chart sheet: a chart, never cells, so a part the package lacks or of
// another root loses nothing. A dialog or macro sheet may hold cells and is judged by its part, as a
// worksheet is.
bool isChartSheetRelationship(const char* relationshipType) {
    const std::string_view type = relationshipType != nullptr ? relationshipType : "";
    return isRelationshipOfKind(type, PartKind::chartsheet);
}

// How far into a sheet's part its root is looked for, to name it: past what comments and a document type
// before a root take in any part a producer writes.
constexpr std::int32_t kRootSightBytes = 64 * 1024;

// The root of the part the stream reads, named for a message (XmlRootName.h); "?" when its first
// kRootSightBytes do not show it whole.
std::string shownRootOfPart(PartByteStream& stream) {
    std::string start(kRootSightBytes, '\0');
    std::int32_t size = 0;
    while (size < kRootSightBytes) {
        const std::int32_t read = stream.read(start.data() + size, kRootSightBytes - size);
        if (read <= 0) break;
        size += read;
    }
    start.resize(static_cast<std::size_t>(size));
    const std::string shown = shownRootName(xmlRootStartOf(start));
    return shown.empty() ? "?" : shown;
}

// "6.4 GB", "512 MB": a size for a reason text.
std::string sizeText(std::int64_t bytes) {
    char text[32];
    if (bytes >= 1000LL * 1000 * 1000) std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    else std::snprintf(text, sizeof text, "%lld MB", static_cast<long long>((bytes + 999999) / 1000000));
    return text;
}

}  // namespace

CXLMLImporter::CXLMLImporter(const TranslatorDescriptor* descriptor) : CImporter(descriptor) {}

CXLMLImporter::~CXLMLImporter() {
    // A stopped conversion does not wait for a million gathered cells to be freed.
    releaseMovedAfterStop(gatheredCells, failureBeingHandledIsStop());
    stopSheetReaders();
    if (package != nullptr) package->closePackage();
}

void CXLMLImporter::identifyFile(const PascalWString& name, const PascalWString& folder, std::int16_t) {
    identifyPackage(name, folder, {kWorkbookPartFolder, kWorkbookPart, nullptr, "workbook", MainPartKind::workbook}, unit::kXLMLImport);
}

void CXLMLImporter::readDocument() {
    // A reader left from an earlier document may still read through the package it replaces.
    stopSheetReaders();
    package.reset(new (std::nothrow) CRelationshipsTable());
    throwIfNull(package.get(), __LINE__, unit::kXLMLImport);
    const bool isFolder = file != nullptr && file->isFolder();
    package->openPackage(&block->fileSpec.name, &block->fileSpec.folder, kWorkbookPartFolder, isFolder ? 1 : 0);
    openWorkbook();
    chooseSheet();
    warnPartsStoredTwice(*package, *block, partsOfSheetsNotChosen());
    readDocumentProperties();
    readWorkbookProperties();
    readTheme();
    readSharedStrings();
    runFontsKept = runFontsShown(outputName(), gPreferences.showIntermediateXml == 1);
    sheets = std::make_unique<CSheetsArray>();
    queue.removeAll();
    // The style sheet's fonts stay with its cell styles: a cell's text takes its face, colour and size
    // from them (SheetText.cpp) and never names a font of the document's table, so none is carried there.
    readStyleSheet();
    for (std::size_t value = 0; value < 2; ++value) {
        char16_t word[256];
        booleanWords[value] = loadUniText(word, kBooleanTexts[value]);
    }
    workbookWithoutCells = false;
    readSheets();
    block->sheetCount = static_cast<std::int32_t>(sheets->count());
    answerYes();
}

// Why a part fails the file travels with the failure, which the message and the report log show beside
// the code, unit and line.
void CXLMLImporter::failWithReason(std::int16_t code, const std::string& part, const std::string& why) {
    failWithText(code, partReadReason(part, why));
}

std::string CXLMLImporter::partReadReason(const std::string& part, const std::string& why) {
    return "the part '" + part + "' cannot be read: " + why;
}

// Told as a package part's refused XML is told, whichever reader of the part refused it.
void CXLMLImporter::failWithRefusal(const std::string& part, const XmlReadRefusal& refusal) {
    failWithText(kXmlRefusedCode, xmlPartRefusalReason(part, refusal));
}

void CXLMLImporter::failWithDamagedSheet(const CFail& failure, const std::string& part) {
    // A Stop is no damage of the part: it passes on as it was raised.
    if (failure.error == result::kStopQuietly) throw failure;
    // Nor is a lack of memory. A sheet's stream keeps no XML failure of its own, so its 12 is memory
    // wherever the read found no damage.
    if (failure.kind == FailureKind::outOfMemory || (failure.error == result::kOutOfMemory && !isDamageKind(failure.kind))) {
        CFail lackOfMemory = failure;
        lackOfMemory.kind = FailureKind::outOfMemory;
        throw lackOfMemory;
    }
    const FailureKind kind = failure.error == CUnzipper::kRefusedForSize ? FailureKind::tooLarge
                             : isDamageKind(failure.kind)               ? failure.kind
                                                                        : FailureKind::damaged;
    failWithText(failure.error, damagedSheetReason(failure, part), kind);
}

std::u16string CXLMLImporter::damagedSheetReason(const CFail& failure, const std::string& part) const {
    // What the read found, in the words it was found with (data cut short, naming the part and its sizes;
    // a stream refused for the sizes its entry states, which claim more than its packed data can unpack to).
    const bool keptByTheRead = isDamageKind(failure.kind) || failure.kind == FailureKind::tooLarge;
    if (keptByTheRead && failure.reason != nullptr) return *failure.reason;
    const std::int16_t code = failure.error;
    // A size refusal that could keep no words (no memory for them) is told from the sizes its entry states.
    if (code == CUnzipper::kRefusedForSize) {
        const std::optional<StatedPartSize> stated = package->statedPartSize(part);
        if (stated && sizeRefusalOf(*stated, PartReading::stream) != SizeRefusal::none)
            return sizeRefusalReason(part, *stated, PartReading::stream);
    }
    // Any other failure is told as a document's damaged part is (DamagedPart.h), with the cause its code names:
    // an encrypted part, one packed with a method not unpacked, or empty, headers that disagree, and so on.
    // A failure without a code of its own is told as data that cannot be unpacked.
    return damagedPartReason(*package, code != 0 ? code : result::kNullObject, part);
}

CFail CXLMLImporter::sheetFailure(std::int16_t code, FailureKind kind, const std::u16string& reason) {
    return failureOfKind(code, kind, __LINE__, unit::kXLMLImport, reason);
}

// The parser's own words tell where the part stops being XML ("AttValue: ' expected (line 1)"); what the
// read's guards refused is told as any part's refused XML is. A parse that ended for want of memory says
// nothing of the part: that lack passes on, and the file fails for it.
CFail CXLMLImporter::unparsedSheetFailure(const std::string& part, const std::string& error,
                                          const XmlReadRefusal& refusal, bool lackedMemory) {
    if (refusal.refused()) return sheetFailure(kXmlRefusedCode, FailureKind::damaged, xmlPartRefusalReason(part, refusal));
    if (lackedMemory) {
        stopSheetReaders();
        CFail lackOfMemory(result::kOutOfMemory, __LINE__, unit::kXLMLImport);
        lackOfMemory.kind = FailureKind::outOfMemory;
        throw lackOfMemory;
    }
    return sheetFailure(result::kNullObject, FailureKind::notWellFormed, utf8ToUtf16String(partReadReason(part, error)));
}

void CXLMLImporter::failWithText(std::int16_t code, const std::string& reason, FailureKind kind) {
    failWithText(code, utf8ToUtf16String(reason), kind);
}

void CXLMLImporter::failWithText(std::int16_t code, const std::u16string& reason, FailureKind kind) {
    freeMemory(block->reasonText);
    block->reasonText = duplicateWString(reason.c_str());
    CFail failure(code, __LINE__, unit::kXLMLImport);
    failure.kind = kind;
    throw failure;
}

// The workbook part is found through the package relationships; its own relationships, beside it, name
// the other parts relative to its folder.
void CXLMLImporter::openWorkbook() {
    MainPart workbook = findMainPart(*package, kWorkbookPart, MainPartKind::workbook, MainPartParse::whole, unit::kXLMLImport);
    workbookDocument = std::move(workbook.document);
    workbookRoot = workbook.root;
    workbookPart = workbook.path;
    if (!xmlIsElement(workbookRoot, nullptr, "workbook")) throwFail(result::kErrInaccessible, __LINE__, unit::kXLMLImport);
    package->setBaseFolder(folderOfPart(workbookPart));
    package->loadRelationships(fileNameOfPart(workbookPart).c_str(), 1);
    checkRelationshipsRead(*package, __LINE__, unit::kXLMLImport);
    // Without its relationships no sheet of the workbook can be found: its cells would all be lost.
    const std::int16_t relationshipsCode = package->relationshipsCode();
    if (partStateOf(relationshipsCode) == PartState::missing)
        failWithText(relationshipsCode, missingWorkbookRelationshipsReason(package->relationshipsPart()));
}

void CXLMLImporter::readDocumentProperties() {
    readPackageProperties(*package, *block);
}

// "1", "true" and "on" select the 1904 date system for every date of the workbook, and ask for the
// workbook to be recalculated when it is opened.
void CXLMLImporter::readWorkbookProperties() {
    setWorkbookDate1904(false);
    std::int16_t present = 0;
    const xmlNode* calculation = xmlFindElement(workbookRoot->children, nullptr, "calcPr", 1);
    recalculatesOnOpening =
        calculation != nullptr && xmlGetAttrBool(calculation, nullptr, "fullCalcOnLoad", &present) != 0;
    const xmlNode* properties = xmlFindElement(workbookRoot->children, nullptr, "workbookPr", 1);
    if (properties == nullptr) return;
    setWorkbookDate1904(xmlGetAttrBool(properties, nullptr, "date1904", &present) != 0);
}

// The part that the workbook's relationship of the kind names, or the conventional path when none does.
// A part that exists but is damaged fails the file when it carries content, and is left out with a
// warning when it carries formatting only (PartProblems.h); the caller judges a missing one by found.
xmlDoc* CXLMLImporter::parseWorkbookPart(PartKind kind, const char* conventionalPath, PartRole role,
                                         WorkbookPartLookup* found) {
    const std::optional<std::string> named = raisingOutOfMemory(__LINE__, unit::kXLMLImport, [&] { return package->partOfKind(kind); });
    found->named = named.has_value();
    found->path = raisingOutOfMemory(__LINE__, unit::kXLMLImport, [&] { return named.value_or(conventionalPath); });
    xmlDoc* parsed = nullptr;
    xmlNode* root = nullptr;
    found->code = package->parsePart(found->path.c_str(), &parsed, &root);
    found->present = partStateOf(found->code) != PartState::missing;
    // What a missing part means is each part's own to judge, here.
    if (!found->present) return nullptr;
    return checkPartRead(*package, *block, found->code, found->path, role, __LINE__, unit::kXLMLImport) ? parsed : nullptr;
}

void CXLMLImporter::readTheme() {
    throwIfNull(block->theme, __LINE__, unit::kXLMLImport);
    WorkbookPartLookup found;
    // A theme that cannot be read leaves the block's theme as it was: nothing of it reaches a sheet.
    xmlDoc* parsed = parseWorkbookPart(PartKind::theme, "xl/theme/theme1.xml", PartRole::formatting, &found);
    if (found.named && !found.present) warnPartMissing(*block, found.path, PartRole::formatting);
    const PartDocument theme(parsed);
    block->theme->parse(parsed != nullptr ? xmlDocGetRootElement(parsed) : nullptr, kLatinLanguage, kEastAsianLanguage,
                        kComplexLanguage);
}

// The part is read child by child, each string kept in the table's compact form as it ends, so that its
// tree is never held whole (CStringsArray.h). It is found, read and refused as every other part of the
// workbook is (parseWorkbookPart): damaged, refused for its size or its XML, it fails the file.
void CXLMLImporter::readSharedStrings() {
    // A missing part leaves the table empty: a cell that needs a string of it fails the file, named
    // (SharedStringIndex.h); a workbook whose cells need none loses nothing. The table is kept once read
    // whole: one left in part by a failure goes with it.
    auto strings = std::make_unique<CStringsArray>();
    const std::string path = raisingOutOfMemory(__LINE__, unit::kXLMLImport, [&] {
        return package->partOfKind(PartKind::sharedStrings).value_or("xl/sharedStrings.xml");
    });
    xmlDoc* parsed = nullptr;
    xmlNode* root = nullptr;
    // The table's blocks count against the memory budget: one refused raises here, once the parser has
    // returned, as a tree past the budget does.
    const std::int16_t code = raisingOutOfMemory(__LINE__, unit::kXLMLImport, [&] {
        return package->parsePartChildByChild(path.c_str(), &parsed, &root,
                                              [&strings](xmlNode* top) { strings->addItemsOf(top); });
    });
    const PartDocument document(parsed);
    if (checkPartRead(*package, *block, code, path, PartRole::content, __LINE__, unit::kXLMLImport)) strings->finishPart();
    sharedStrings = std::move(strings);
}

void CXLMLImporter::readStyleSheet() {
    WorkbookPartLookup found;
    xmlDoc* parsed = parseWorkbookPart(PartKind::styles, "xl/styles.xml", PartRole::content, &found);
    // The styles decide what every number shows: a part the workbook names and the package lacks fails
    // the file as a damaged one does. A workbook that names none, and has none where it would lie, reads
    // as an empty style sheet, every cell in the General format. One that is there must be a style sheet.
    if (!found.present && found.named) failWithText(found.code, missingStylesReason(found.path));
    if (!found.present) parsed = emptyStyleSheet();
    const xmlNode* root = parsed != nullptr ? xmlDocGetRootElement(parsed) : nullptr;
    if (!xmlIsElement(root, nullptr, "styleSheet")) {
        xmlFreeDoc(parsed);
        failWithReason(result::kNullObject, found.path, "its root is not a style sheet");
    }
    char fileName[256];
    const std::string builtIn = pstringToUtf8(*appFolder(nullptr)) + loadText(fileName, uistring::kTableStylesFileName);
    styleSheet = std::make_unique<CStyleSheet>(parsed, builtIn);
}

// What the sheets read so far leave for the end of the sheet list: the formula cells their warnings count,
// the first sheet left out for its part's root or its damage, which fail a workbook left with no sheet.
struct CXLMLImporter::SheetsRead {
    struct LeftOutSheet {
        std::string name, part, root;
    };
    struct DamagedSheet {
        CFail failure;
        std::string part;
    };
    // Formula cells of one kind over the sheets converted: one warning tells of them all, naming the first
    // sheet that holds any and its first such cell.
    struct FormulaCellsOfSheets {
        std::int64_t count = 0;
        std::string sheet;
        CellPosition first;

        void add(const std::string& sheetName, const FormulaCells& cells) {
            if (cells.count <= 0) return;
            if (count == 0) {
                sheet = sheetName;
                first = cells.first;
            }
            count += cells.count;
        }
        std::string firstCell() const { return formatCellRef(first.column, first.row); }
    };
    FormulaCellsOfSheets unstored;
    FormulaCellsOfSheets stored;
    LeftOutSheet firstLeftOut;
    std::optional<DamagedSheet> firstDamaged;
    SharedStringBytes sharedStringBytes;
    char16_t outputWord[256] = {};
};

// The workbook's sheet list ("sheets"); a workbook without one fails, for no sheet of it can be found.
const xmlNode* CXLMLImporter::sheetList() {
    const xmlNode* list = xmlFindElement(workbookRoot->children, nullptr, "sheets", 1);
    if (list == nullptr) failWithReason(result::kNullObject, workbookPart, "it lists no sheets");
    return list;
}

// The name the sheet entry gives its sheet, "" when it gives none.
std::string CXLMLImporter::sheetEntryName(const xmlNode* entry) {
    std::int16_t present = 0;
    const char* name = xmlGetAttrString(entry, nullptr, "name", &present);
    return name != nullptr ? name : "";
}

// The one sheet the conversion is asked for (SheetChoice.h) is found among every entry of the sheet list
// before anything else of the workbook is read: a choice that names no sheet fails the file at once, with
// the workbook's sheets in the reason, and another sheet is never taken in its place.
void CXLMLImporter::chooseSheet() {
    chosenEntry = nullptr;
    if (block->chosenSheet == nullptr || block->chosenSheet[0] == 0) return;
    std::vector<const xmlNode*> entries;
    std::vector<std::string> names;
    for (const xmlNode* child = sheetList()->children; child != nullptr; child = child->next) {
        if (!xmlIsElement(child, nullptr, "sheet")) continue;
        entries.push_back(child);
        names.push_back(sheetEntryName(child));
    }
    const SheetMatch match = matchSheetChoice(parseSheetChoice(block->chosenSheet), names);
    if (!match.index) failWithText(result::kNullObject, match.failure, FailureKind::unspecified);
    chosenEntry = entries[*match.index];
}

// The parts of the sheets not chosen, which the conversion never reads: that one is stored twice loses
// nothing. A part the chosen sheet shares with them is its own.
std::vector<std::string> CXLMLImporter::partsOfSheetsNotChosen() {
    std::vector<std::string> parts;
    if (chosenEntry == nullptr) return parts;
    const std::optional<std::string> chosen = sheetEntryPart(chosenEntry);
    for (const xmlNode* child = sheetList()->children; child != nullptr; child = child->next) {
        if (child == chosenEntry || !xmlIsElement(child, nullptr, "sheet")) continue;
        const std::optional<std::string> part = sheetEntryPart(child);
        if (part && (!chosen || comparablePartName(*part) != comparablePartName(*chosen))) parts.push_back(*part);
    }
    return parts;
}

// The part in the package that the sheet entry's relationship names; none for an entry without one, or
// whose relationship names no part of the package.
std::optional<std::string> CXLMLImporter::sheetEntryPart(const xmlNode* entry) {
    std::int16_t present = 0;
    const char* id = xmlGetAttrString(entry, "r", "id", &present);
    const CRelationship* relationship = id != nullptr ? package->findById(id) : nullptr;
    if (relationship == nullptr || !package->targetPart(id)) return std::nullopt;
    return sheetPartName(relationship->target, id);
}

// Every sheet whose part holds cells, in workbook order: a worksheet, a dialog sheet or a macro sheet whose
// sheetData holds anything; chart sheets and sheets without cells are no sheets of the conversion. A
// hidden sheet is converted like the others. A workbook whose sheets hold no cells at all is written as one
// empty sheet. When one sheet is chosen, it alone is read, and the others' parts are never opened: their
// damage, their warnings and their size do not reach the conversion; the chosen sheet without cells (a
// chart sheet, an empty one) is written as one empty sheet under its name.
void CXLMLImporter::readSheets() {
    SheetsRead read;
    read.sharedStringBytes = [this](std::uint64_t index) { return sharedStrings->shownBytesAt(index); };
    loadUniText(read.outputWord, writesCsv() ? uistring::kCsvOutputWord : uistring::kTextOutputWord);
    const xmlNode* list = sheetList();
    std::optional<std::string> firstSheetName;
    if (chosenEntry != nullptr) {
        readSheet(chosenEntry, read);
    } else {
        for (const xmlNode* child = list->children; child != nullptr; child = child->next) {
            if (!xmlIsElement(child, nullptr, "sheet")) continue;
            if (!firstSheetName) firstSheetName = sheetEntryName(child);
            readSheet(child, read);
        }
    }
    if (sheets->count() == 0 && read.firstDamaged) {
        stopSheetReaders();
        failWithDamagedSheet(read.firstDamaged->failure, read.firstDamaged->part);
    }
    // Nothing is converted, and a sheet left out may have held cells: the failure says which.
    if (sheets->count() == 0 && !read.firstLeftOut.part.empty()) {
        stopSheetReaders();
        failWithText(result::kNullObject,
                     formatUniResourceToString(uistring::kNoWorksheetLeftReason, read.firstLeftOut.name.c_str(),
                                               read.firstLeftOut.part.c_str(), read.firstLeftOut.root.c_str()));
    }
    if (sheets->count() == 0 && chosenEntry != nullptr) addEmptyChosenSheet(sheetEntryName(chosenEntry));
    if (sheets->count() == 0) addSheetOfEmptyWorkbook(firstSheetName.value_or(std::string()));
    // Their cells are empty as any cell without a value is; the person learns how to have them filled.
    if (read.unstored.count > 0)
        warnFormulasWithoutResult(*block, read.unstored.count, read.unstored.sheet, read.unstored.firstCell());
    // The results are written as stored, which is what the workbook holds; a program that asks for the
    // recalculation may have stored placeholders (0 for every formula), so the person is told.
    if (recalculatesOnOpening && read.stored.count > 0)
        warnFormulaResultsMayBeStale(*block, read.stored.count, read.stored.sheet, read.stored.firstCell());
}

// The sheet is left out with its cells and named with the reason, and the whole sheets are written: the
// warning loses content, so the file counts among the failed ones. A workbook left with no sheet fails
// with the first sheet left so (readSheets).
void CXLMLImporter::leaveSheetOut(SheetsRead& read, const std::string& name, const CFail& failure,
                                  const std::string& part) {
    if (!read.firstDamaged) read.firstDamaged = SheetsRead::DamagedSheet{failure, part};
    warnSheetPartDamaged(*block, name, damagedSheetReason(failure, part));
}

// One entry of the sheet list, judged by the part its relationship names. A sheet whose part cannot be had
// whole (the entry names no relationship, the id names none of the workbook's, its target is a link or
// names no part inside the package, the package lacks the part, its data does not unpack, it is not
// well-formed XML or its XML is refused) is left out, named (leaveSheetOut); a chart sheet, told by its
// relationship's type, holds no cells to lose. A sheet that holds cells is added to the sheets converted.
void CXLMLImporter::readSheet(const xmlNode* entry, SheetsRead& read) {
    std::int16_t present = 0;
    const std::string name = sheetEntryName(entry);
    const char* idText = xmlGetAttrString(entry, "r", "id", &present);
    if (idText == nullptr) {
        leaveSheetOut(read, name, sheetFailure(result::kNullObject, FailureKind::damaged, sheetWithoutRelationshipReason(name)),
                      name);
        return;
    }
    const std::string id = idText;
    const char* sheetIdText = xmlGetAttrString(entry, nullptr, "sheetId", &present);
    const std::string sheetId = sheetIdText != nullptr ? sheetIdText : "";
    const char* stateText = xmlGetAttrString(entry, nullptr, "state", &present);
    const std::string state = stateText != nullptr ? stateText : "";

    const CRelationship* relationship = package->findById(id.c_str());
    if (relationship == nullptr) {
        // No part can be found for it: it is missing as surely as a part the package lacks.
        leaveSheetOut(read, name, sheetFailure(result::kNullObject, FailureKind::damaged,
                                               unknownSheetRelationshipReason(name, id)), id);
        return;
    }
    // Nothing outside the package is read, but the sheet it would have been is no less lost.
    if (relationship->mode != CRelationship::kInternal) {
        if (!isChartSheetRelationship(relationship->type))
            leaveSheetOut(read, name,
                          sheetFailure(result::kNullObject, FailureKind::damaged,
                                       sheetTargetOutsideReason(name, id, relationship->mode, relationship->target)),
                          relationship->target);
        return;
    }
    // The first sheet to convert is read ahead while it is measured (SheetCellReadAhead.h).
    const bool readingAhead = !firstSheetReader;
    if (readingAhead) startReadingAhead(id);
    const std::string part = sheetPartName(relationship->target, id);
    SheetExtent extent;
    std::string error;
    XmlReadRefusal refusal;
    SheetMeasureResult measured = SheetMeasureResult::kMalformed;
    const std::uint64_t refusedBefore = countedAllocationsRefused();
    try {
        // Measuring reads every sheet through before any is converted: Stop is asked for as it reads.
        measured = measureSheet(stoppableOpener(sheetPartOpener(id), block->progressWindow, unit::kXLMLImport), &extent,
                                &error, &refusal, &read.sharedStringBytes);
    } catch (const CFail& failure) {
        // A Stop, or memory the conversion lacks, is no damage of the part.
        if (failure.error == result::kStopQuietly || failure.error == result::kOutOfMemory) {
            stopSheetReaders();
            throw;
        }
        if (readingAhead) firstSheetReader.reset();
        // Past a damaged package directory nothing is known to be whole: the file fails at once.
        if (isDamagedPackage(failure.error)) {
            stopSheetReaders();
            failWithDamagedSheet(failure, part);
        }
        if (failure.error != kPartNotThere) {
            leaveSheetOut(read, name, failure, part);
        } else if (!isChartSheetRelationship(relationship->type)) {
            leaveSheetOut(read, name, sheetFailure(failure.error, FailureKind::damaged, missingSheetPartReason(part, name)),
                          part);
        }
        return;
    }
    // A chart sheet, or a sheet without cells (rows alone hold none), is passed over.
    const bool converted = measured == SheetMeasureResult::kWorksheet && extent.hasCells;
    if (readingAhead && !converted) firstSheetReader.reset();
    if (measured == SheetMeasureResult::kMalformed) {
        const bool lackedMemory = countedAllocationsRefused() != refusedBefore || conversionPassedBudget();
        leaveSheetOut(read, name, unparsedSheetFailure(part, error, refusal, lackedMemory), part);
        return;
    }
    // A sheet whose part is another kind of XML (a theme, a chart sheet, a worksheet of another
    // namespace) is left out, told: the sheets that are whole are still written.
    if (measured == SheetMeasureResult::kNotAWorksheet && !isChartSheetRelationship(relationship->type)) {
        const std::string root = shownRootOfPart(*sheetPartOpener(id)());
        warnSheetWithoutWorksheet(*block, name, part, root);
        if (read.firstLeftOut.part.empty()) read.firstLeftOut = {name, part, root};
    }
    if (!converted) return;
    checkSheetExtent(name, extent);
    refuseSheetTextPastBudget(extent, stoppableOpener(sheetPartOpener(id), block->progressWindow, unit::kXLMLImport),
                              read.sharedStringBytes);
    auto sheet = std::make_unique<CSheet>(id, name, sheetId, stateText != nullptr ? state.c_str() : nullptr);
    sheet->lastColumn = extent.lastColumn;
    sheet->lastRow = extent.lastRow;
    sheet->cellsInOrder = extent.inOrder;
    sheet->partPath = part;
    sheets->addSheet(std::move(sheet));
    read.unstored.add(name, extent.withoutResult);
    read.stored.add(name, extent.withStoredResult);
    // Styled cells without a value make an empty file, which the person would take for a loss.
    if (extent.lastRow == 0) warnSheetOfEmptyCells(*block, name, read.outputWord);
}

// A workbook whose sheets hold no cells (drawings, settings, chart sheets only, or no sheet at all) is
// written as one empty sheet and told: the person finds an empty file where the workbook's CSV belongs,
// and learns why, where failing would say the workbook could not be read. The sheet is named after the
// workbook's first sheet, or as an unnamed sheet's file is named: a sheet with a name is written as a
// sheet, whose story's closing paragraph end is no row.
void CXLMLImporter::addSheetOfEmptyWorkbook(const std::string& firstSheetName) {
    addEmptySheet(firstSheetName);
    char16_t word[256];
    warnWorkbookWithoutCells(*block,
                             loadUniText(word, writesCsv() ? uistring::kCsvOutputWord : uistring::kTextOutputWord));
}

// The one sheet chosen holds no cells (a chart sheet, an empty sheet, an entry without a part): written
// as one empty sheet under its name, as a workbook without cells is, and told, so that the empty file is
// not taken for a loss.
void CXLMLImporter::addEmptyChosenSheet(const std::string& name) {
    const std::string& shown = addEmptySheet(name);
    char16_t word[256];
    warnChosenSheetWithoutCells(*block, shown,
                                loadUniText(word, writesCsv() ? uistring::kCsvOutputWord : uistring::kTextOutputWord));
}

// The one sheet of the conversion, empty and without a part; answers its name.
const std::string& CXLMLImporter::addEmptySheet(const std::string& name) {
    sheets->addSheet(std::make_unique<CSheet>(std::string(), name.empty() ? "Sheet1" : name, std::string(), nullptr));
    workbookWithoutCells = true;
    return sheets->sheetAt(0)->name;
}

// Whether this conversion writes CSV; an output not known is the family's first, CSV.
bool CXLMLImporter::writesCsv() const {
    const char* output = outputName();
    return output == nullptr || compareText(output, exporterDescriptors[exporter::kCSV].name, 0) == 0;
}

const char* CXLMLImporter::outputName() const {
    const TranslatorDescriptor* own = translatorDescriptor();
    return block->exporterName != nullptr ? block->exporterName : own != nullptr ? own->exportChoice : nullptr;
}

// The sheet part as the package names it ("xl/worksheets/sheet1.xml"), for the messages: the target is
// relative to the workbook's folder unless it starts at the package's root.
std::string CXLMLImporter::sheetPartName(const char* target, const std::string& relationshipId) const {
    if (target == nullptr) return relationshipId;
    return resolvePartName(package->getSourceFolder(), target).value_or(target);
}

// The sheet's story keeps the text of every cell until the sheet is written, and its separators, each
// stored as a control unit's escaped form, "%09" or "%0D" (model/storage/StorageValues.h): a tab for every
// place of a row and a paragraph end after its last, but where a row is wide enough for a record of its
// empty places (model/story/EmptyPlaces.h), which may leave it no more than that record and its end; a long
// shared string it shows again once and a record for each later showing (model/story/RepeatedText.h). A
// sheet whose separators and shared-string cells alone hold more than the conversion could still hold is
// refused before any cell is read, with the budget as its reason, instead of after storing text up to it. A part out of order may
// write a place twice, and the measure then counts both cells: only when that sum would not fit is the
// part read again to count each place's last cell (PlacedSharedStrings.h), so that a sheet is refused for
// what it really shows, whatever order its rows come in.
void CXLMLImporter::refuseSheetTextPastBudget(const SheetExtent& extent, const PartStreamOpener& open,
                                              const SharedStringBytes& sharedStringBytes) {
    constexpr std::uint64_t kStoredSeparatorBytes = 3;
    const std::int32_t columns = std::max(extent.lastColumn, 0);
    const std::int32_t rowSeparators = columns - 1 >= kLeastRecordedEmptyPlaces ? 2 : columns;
    const std::uint64_t separators = static_cast<std::uint64_t>(std::max(extent.lastRow, 0)) *
                                     static_cast<std::uint64_t>(rowSeparators) * kStoredSeparatorBytes;
    constexpr std::uint64_t kMost = std::numeric_limits<std::size_t>::max();
    const auto least = [&](std::uint64_t text) {
        return static_cast<std::size_t>(text > kMost - std::min(separators, kMost) ? kMost : separators + text);
    };
    std::uint64_t sharedText = extent.sharedStringBytes;
    try {
        // Asked without consequence: the sum may count a place twice, and must not mark the budget passed.
        if (!extent.inOrder && !conversionHasRoomFor(least(sharedText)))
            sharedText = placedSharedStringBytes(open, sharedStringBytes);
    } catch (...) {
        stopSheetReaders();
        throw;
    }
    if (conversionCouldHold(least(sharedText))) return;
    stopSheetReaders();
    throwFail(result::kOutOfMemory, __LINE__, unit::kXLMLImport);
}

// A sheet whose grid would make more CSV than one sheet may fails the file before anything is converted
// (SheetExtentLimit.h), and so does one with cells outside its grid (row 0, or past its last column or
// row), which have no place in it.
void CXLMLImporter::checkSheetExtent(const std::string& sheetName, const SheetExtent& extent) {
    if (extent.cellsBeforeTheSheet > 0 || extent.cellsPastTheSheet > 0) {
        stopSheetReaders();
        failWithText(result::kNullObject,
                     cellsOutsideTheGridReason(sheetName, extent.cellsBeforeTheSheet, extent.cellsPastTheSheet));
    }
    const std::int64_t bytes = extentCsvBytes(extent.lastColumn, extent.lastRow);
    if (bytes <= kSheetExtentCsvLimit) return;
    stopSheetReaders();
    failWithText(result::kNullObject,
                 "the sheet \"" + sheetName + "\" reaches from A1 to " + formatCellRef(extent.lastColumn, extent.lastRow) +
                     ": its empty cells alone would make " + sizeText(bytes) + " of CSV, more than the " +
                     sizeText(kSheetExtentCsvLimit) + " one sheet may make",
                 FailureKind::tooLarge);
}

// A part that cannot be opened here is measured as unreadable and passed over: nothing is read ahead.
void CXLMLImporter::startReadingAhead(const std::string& relationshipId) {
    try {
        firstSheetReader = std::make_unique<SheetCellReadAhead>(sheetPartOpener(relationshipId));
        firstSheetReaderId = relationshipId;
    } catch (const CFail&) {
        firstSheetReader.reset();
    }
}

void CXLMLImporter::stopSheetReaders() {
    sheetReader.reset();
    firstSheetReader.reset();
}

// The sheet's part, each time from its start: the passes over it read it as a stream (a large one is
// inflated ahead on a thread), never whole but where the parser must take over.
PartStreamOpener CXLMLImporter::sheetPartOpener(const std::string& relationshipId) {
    return [this, relationshipId] {
        std::int16_t mode = 0;
        const char* target = nullptr;
        std::unique_ptr<PartByteStream> stream = package->openTargetPartStream(relationshipId.c_str(), &mode, &target);
        if (!stream) throwFail(kPartNotThere, __LINE__, unit::kXLMLImport);
        return stream;
    };
}

void CXLMLImporter::beginSheet() {
    const CSheet* sheet = sheets != nullptr ? sheets->sheetAt(block->sheetIndex) : nullptr;
    throwIfNull(sheet, __LINE__, unit::kXLMLImport);
    sheetReader.reset();
    sheetPart = sheet->partPath;
    // The one sheet of a workbook without cells has no part: its grid is empty, and no cell is read.
    if (!workbookWithoutCells) openSheetReader(*sheet);

    const std::u16string name = utf8ToUtf16String(sheet->name);
    const auto units = static_cast<std::int32_t>(std::min<std::size_t>(name.size(), kSheetNameUnits));
    std::copy_n(name.data(), units, block->textBuffer);
    block->textBuffer[units] = 0;
    block->textLength = units;

    initXRule(&block->rule);
    queue.removeAll();
    shownRepeats.startSheet();
    storyUnits = 0;
    pendingCell = nullptr;
    cellsInOrder = sheet->cellsInOrder;
    gatheredCells.reset();
    partEnded = false;
    lastColumn = sheet->lastColumn;
    lastRow = sheet->lastRow;
    column = 1;
    row = 1;
    // The grid was held within what one sheet may make when the sheet was accepted (checkSheetExtent).
    cellTotal = static_cast<std::int64_t>(lastColumn) * lastRow;
    block->expectedLength = static_cast<std::int32_t>(std::min<std::int64_t>(cellTotal * 16, INT32_MAX));
    startCellProgress();
    answerYes();
}

void CXLMLImporter::openSheetReader(const CSheet& sheet) {
    if (firstSheetReader && firstSheetReaderId == sheet.relationshipId) {
        sheetReader = std::move(firstSheetReader);
        return;
    }
    try {
        sheetReader = std::make_unique<SheetCellReadAhead>(sheetPartOpener(sheet.relationshipId));
    } catch (const CFail& failure) {
        failWithDamagedSheet(failure, sheetPart);
    }
}

void CXLMLImporter::endSheet() {
    queue.removeAll();
    pendingCell = nullptr;
    gatheredCells.reset();
    sheetReader.reset();
    answerYes();
}

void CXLMLImporter::endDocument() {
    endSheet();
    // Every sheet has been written: the count is the workbook's.
    cellsShownInGeneral.tell(*block);
    cellsShownInWesternDigits.tell(*block);
    firstSheetReader.reset();
    workbookDocument.reset();
    workbookRoot = nullptr;
    answerYes();
}

CBaseTranslator* makeXLMLImporter(const TranslatorDescriptor* descriptor) {
    return new (std::nothrow) CXLMLImporter(descriptor);
}
