#include "import/docx/CWinWord2007Importer.h"

#include <new>
#include <optional>
#include <string>

#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/CFile.h"
#include "foundation/language/CLanguage.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/NameCompare.h"
#include "import/docx/AltChunks.h"
#include "import/docx/CoreProperties.h"
#include "import/docx/DocumentPropertyParts.h"
#include "import/docx/DocumentSettings.h"
#include "import/docx/DocxMainPart.h"
#include "import/docx/ExtendedProperties.h"
#include "import/docx/HeaderFooterReferences.h"
#include "import/docx/PartReferences.h"
#include "import/docx/RevisionAuthors.h"
#include "import/MainPartLookup.h"
#include "import/PackageIdentity.h"
#include "import/PartProblems.h"
#include "import/wordml/text/AlternateContent.h"
#include "import/wordml/text/TextSpaceDirective.h"
#include "import/wordml/PartRelationships.h"
#include "model/params/XParamBlock.h"
#include "package/CRelationshipsTable.h"
#include "package/theme/CTheme.h"
#include "package/PackageParts.h"
#include "package/PartState.h"
#include "package/PartName.h"
#include "package/xml/ElementNameCensus.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "resources/UIStringIds.h"

namespace {

constexpr const char* kDocumentPartFolder = "word";

// The parts the main part names by kind, with the names they conventionally have beside it.
struct RelatedPartName {
    PartKind kind;
    const char* conventionalName;
};
constexpr RelatedPartName kRelatedParts[] = {
    {PartKind::theme, "theme/theme1.xml"},   {PartKind::fontTable, "fontTable.xml"},
    {PartKind::settings, "settings.xml"},    {PartKind::webSettings, "webSettings.xml"},
    {PartKind::styles, "styles.xml"},        {PartKind::numbering, "numbering.xml"},
    {PartKind::footnotes, "footnotes.xml"},  {PartKind::endnotes, "endnotes.xml"},
    {PartKind::comments, "comments.xml"},
};

// The Windows language id of a tag such as "en-US"; English when the language tables are not read.
std::uint32_t languageIdOf(const std::string& tag) {
    const CLanguage* tables = languageTables();
    if (tables == nullptr) return kDefaultLanguageId;
    std::string name = tag;
    return tables->languageId(name.data());
}

// Whether a part's read is one to go on with: false when the part is missing, or damaged and carries
// formatting only (the block then warns of it). A damaged part that carries content fails the file
// (PartProblems.h); one that is missing is judged by what refers to it, from the read's code. A formatting
// part that a relationship names but the package lacks is warned of: its formatting is gone.
bool optionalPartRead(CRelationshipsTable& package, XParamBlock& block, const RelatedPart& part, PartRole role,
                      std::int16_t code) {
    if (checkPartRead(package, block, code, part.path, role, __LINE__, unit::kWinWord2007Import)) return true;
    const bool namedButMissing = part.named && partStateOf(code) == PartState::missing;
    if (namedButMissing && role != PartRole::content) warnPartMissing(block, part.path, role);
    return false;
}

// The part that parse reads (one of the package's parses, answering its code), kept when its read is one
// to go on with (optionalPartRead); otherwise an empty tree and a null root.
template <typename Parse>
PartDocument checkedPart(CRelationshipsTable& package, XParamBlock& block, const RelatedPart& part, PartRole role,
                         xmlNode** root, std::int16_t* readCode, Parse&& parse) {
    xmlDoc* parsed = nullptr;
    *root = nullptr;
    const std::int16_t code = parse(&parsed, root);
    if (readCode != nullptr) *readCode = code;
    PartDocument document(parsed);
    if (!optionalPartRead(package, block, part, role, code)) {
        *root = nullptr;
        return PartDocument();
    }
    return document;
}

// The part's tree and root (checkedPart), its alternate content resolved. The attributes skip names
// are never built (readXmlTellingElementEnds).
PartDocument parseOptionalPart(CRelationshipsTable& package, XParamBlock& block, const RelatedPart& part,
                               PartRole role, xmlNode** root, std::int16_t* readCode = nullptr,
                               XmlAttributeSkip skip = {}, ElementNameCensus* census = nullptr) {
    PartDocument document = checkedPart(package, block, part, role, root, readCode, [&](xmlDoc** parsed, xmlNode** top) {
        if (census != nullptr) {
            return package.parsePartTellingElementEnds(part.path.c_str(), parsed, top,
                                                       [census](xmlNode* element) { census->note(element); }, skip);
        }
        return skip ? package.parsePartTellingElementEnds(part.path.c_str(), parsed, top, {}, skip)
                               : package.parsePart(part.path.c_str(), parsed, top);
    });
    if (*root != nullptr) keepAlternateFallbacks(*root);
    return document;
}

// The main part's related part of a kind, for a part whose children are each read once, in order (list
// definitions, styles): a part of thousands of them is a tree many times its size, so it is never held
// whole. Each time a child of the named root element ends, read is handed the root holding it, its
// alternate content resolved, and the child is freed after (CRelationshipsTable::parsePartChildByChild).
// The tree answered holds the root alone; it is empty, and the root null, without a root of that name. A
// damaged part is told once the read has found it so, when read has seen a part of it.
PartDocument readRelatedPartChildByChild(CRelationshipsTable& package, XParamBlock& block, const RelatedPart& related,
                                         PartRole role, const char* rootName, const XmlChildrenHandOver& read,
                                         xmlNode** root, std::int16_t* readCode = nullptr,
                                         XmlAttributeSkip skip = {}) {
    PartDocument document =
        checkedPart(package, block, related, role, root, readCode, [&](xmlDoc** parsed, xmlNode** top) {
            return package.parsePartChildByChild(
                related.path.c_str(), parsed, top,
                [rootName, &read](xmlNode* partRoot) {
                    if (xmlIsElementNamed(partRoot, "w", rootName) == 0) return;
                    keepAlternateFallbacks(partRoot);
                    read(partRoot);
                },
                skip);
        });
    if (xmlIsElementNamed(*root, "w", rootName) == 0) {
        *root = nullptr;
        return PartDocument();
    }
    return document;
}

// The first look at the styles and numbering parts asks only for elements and two attributes: a list's
// number and a style's id. Of the rest nothing is built, which is most of such a part's tree (a styles
// part names hundreds of latent styles, each with several attributes).
const XmlAttributeSkip& skipAttributeForLook() {
    static const XmlAttributeSkip skip = XmlAttributeSkip::allBut({"val", "styleId"});
    return skip;
}

}  // namespace

// What the styles part holds for this document, should it be lost: where the main part's paragraphs take
// a style, or a list takes its levels from a numbering style, list labels may come from its styles;
// otherwise its loss is formatting alone. Headers and notes are not read yet: the main part decides.
PartRole CWinWord2007Importer::stylesPartRole(bool listsTakeStyles) const {
    const bool paragraphsTakeStyles = holdsStyleReference(mainTree.body()->children);
    return paragraphsTakeStyles || listsTakeStyles ? PartRole::listStyles : PartRole::formatting;
}

CWinWord2007Importer::CWinWord2007Importer(const TranslatorDescriptor* descriptor)
    : CWordMLImporter(descriptor) {}

CWinWord2007Importer::~CWinWord2007Importer() {
    if (package != nullptr) package->closePackage();
}

void CWinWord2007Importer::identifyFile(const PascalWString& name, const PascalWString& folder, std::int16_t) {
    identifyPackage(name, folder, {kDocumentPartFolder, kDocxMainPart, "w", "document", MainPartKind::document}, unit::kWinWord2007Import);
}

void CWinWord2007Importer::readDocument() {
    mainTree.clear();
    declaredFonts.clear();
    sideCensuses.clear();
    partDocuments.clear();
    partRelationships.clear();
    missingParts.clear();
    listLabelsWarned = false;
    package.reset(new (std::nothrow) CRelationshipsTable());
    throwIfNull(package.get(), __LINE__, unit::kWinWord2007Import);
    const bool isFolder = file != nullptr && file->isFolder();
    package->openPackage(&block->fileSpec.name, &block->fileSpec.folder, kDocumentPartFolder, isFolder ? 1 : 0);
    openMainPart();
    warnPartsStoredTwice(*package, *block);
    package->loadRelationships(mainPartName.c_str(), 1);
    checkRelationshipsRead(*package, __LINE__, unit::kWinWord2007Import);
    // Embedded documents become the paragraphs they stand for before anything else reads the body.
    AltChunks chunks(*block);
    mainTree.embedDocuments(chunks, *package);
    findRelatedParts();
    pictureRelationships = package.get();
    pictureRelationshipsPart.clear();
    // Each walk over a large document's whole tree takes a while: Stop is looked for between them.
    raiseIfStopRequested(__LINE__, unit::kWinWord2007Import);
    if (!mainTree.census().rulesOutAttribute(mainTree.root(), kUniqueTagName)) tags.collectFrom(mainTree.root());
    raiseIfStopRequested(__LINE__, unit::kWinWord2007Import);

    readDocumentProperties();
    setDefaultLanguages();
    readTheme();
    readFontTable();
    {
        // The parts are needed only while they are read: the style and list tables keep copies. Each is read
        // child by child, twice: first for whether it reads at all and what it refers to, then for what
        // it holds. The styles are read before the lists, and published once both are known. The
        // numbering part is looked at before the styles part, since what a lost styles part costs depends
        // on it too.
        bool listsTakeStyles = false;
        std::int16_t numberingCode = 0;
        xmlNode* numbering = nullptr;
        const PartDocument numberingPart = readRelatedPartChildByChild(
            *package, *block, relatedPart(PartKind::numbering), PartRole::content, "numbering",
            [&listsTakeStyles](xmlNode* part) {
                listsTakeStyles = listsTakeStyles || holdsReference(part->children, "numStyleLink");
            },
            &numbering, &numberingCode, skipAttributeForLook());
        readStylesPart(stylesPartRole(listsTakeStyles), chunks, numberingCode);
        if (partStateOf(numberingCode) == PartState::missing) missingParts.emplace_back(PartKind::numbering, numberingCode);
        if (numbering != nullptr)
            readRelatedPartChildByChild(*package, *block, relatedPart(PartKind::numbering), PartRole::content,
                                        "numbering", [this](xmlNode* part) { readListElements(part); }, &numbering);
        readLists(nullptr);
    }
    publishStyles();
    collectAnnotationAuthors(mainTree.body());
    readBackground(xmlFindElement(mainTree.root()->children, "w", "bgPict", 0), mainTree.root());
    resetSectionDefaults();
    readFirstSection();

    raiseIfStopRequested(__LINE__, unit::kWinWord2007Import);
    prepareStoryWalk();
    readHeadersAndFooters();
    raiseIfStopRequested(__LINE__, unit::kWinWord2007Import);
    readNotesAndComments();
    failOnReferencesToMissingParts();
    raiseIfStopRequested(__LINE__, unit::kWinWord2007Import);
    gatherTablesAndTextBoxes();
    block->sheetCount = 1;
    answerYes();
}

// The host's styles, then the embedded documents' styles it lacks. A style's numbering is the numbering
// of every paragraph of that style: with the numbering part missing, a style that names a list loses its
// labels, as a paragraph that names one does (warnListLabelsLeftOut).
void CWinWord2007Importer::readStylesPart(PartRole role, AltChunks& chunks, std::int16_t numberingCode) {
    const RelatedPart& part = relatedPart(PartKind::styles);
    bool stylesNumber = false;
    xmlNode* styleSheet = nullptr;
    const PartDocument styleSheetPart = readRelatedPartChildByChild(
        *package, *block, part, role, "styles",
        [&stylesNumber, &chunks](xmlNode* sheet) {
            stylesNumber = stylesNumber || holdsNumberingReference(sheet->children);
            chunks.noteHostStyles(sheet);
        },
        &styleSheet, nullptr, skipAttributeForLook());
    xmlNode* embeddedStyles = chunks.stylesHostLacks();
    readStyleElements(nullptr);
    if (styleSheet != nullptr)
        readRelatedPartChildByChild(*package, *block, part, role, "styles",
                                    [this](xmlNode* sheet) { readStyleElements(sheet); }, &styleSheet);
    readStyleElements(embeddedStyles);
    if (styleSheet != nullptr || embeddedStyles != nullptr) finishStyles();
    if (partStateOf(numberingCode) == PartState::missing && styleSheet != nullptr &&
        (stylesNumber || (embeddedStyles != nullptr && holdsNumberingReference(embeddedStyles->children))))
        warnListLabelsOnce();
}

// Told once a document, whether its styles or its paragraphs (or both) name the lists.
void CWinWord2007Importer::warnListLabelsOnce() {
    if (listLabelsWarned) return;
    listLabelsWarned = true;
    warnListLabelsLeftOut(*block, relatedPart(PartKind::numbering).path);
}

void CWinWord2007Importer::openMainPart() {
    const std::string path = mainTree.parse(*package);
    package->setBaseFolder(folderOfPart(path));
    mainPartName = fileNameOfPart(path);
}

void CWinWord2007Importer::readDocumentProperties() {
    throwIfNull(package.get(), __LINE__, unit::kWinWord2007Import);
    SettingsTargets settings;
    settings.head = &block->head;
    settings.footnotes = &footnoteFormat;
    settings.endnotes = &endnoteFormat;
    settings.readNotes = [this](xmlNode* element, XFootnote* format) { readNoteProperties(element, format); };
    settings.latinLanguage = &latinLanguage;
    settings.eastAsianLanguage = &eastAsianLanguage;
    settings.complexScriptLanguage = &complexScriptLanguage;
    std::int16_t compatibilityMode = 0;
    settings.compatibilityMode = &compatibilityMode;
    const RelatedPart& documentSettings = relatedPart(PartKind::settings);
    const RelatedPart& webSettings = relatedPart(PartKind::webSettings);
    readPackageProperties(*package, *block);
    readPropertyParts(*package, *block,
                      {
                          {documentSettings.path.c_str(), "w", "settings",
                           [&settings](const xmlNode* root) { readDocumentSettings(root, settings); },
                           documentSettings.named},
                          // Nothing of the web settings concerns a converted document.
                          {webSettings.path.c_str(), "w", "webSettings", nullptr, webSettings.named},
                      });
    // From Word 2013's layout on, a table's indent places the table's edge, no longer its text.
    constexpr std::int16_t kWord2013Layout = 15;
    tableIndentPlacesEdge = compatibilityMode >= kWord2013Layout;
}

// The theme's major and minor Latin typefaces join the font table: the document's text is set in them
// wherever it names a theme font.
void CWinWord2007Importer::readTheme() {
    throwIfNull(block->theme, __LINE__, unit::kWinWord2007Import);
    xmlNode* root = nullptr;
    const PartDocument theme =
        parseOptionalPart(*package, *block, relatedPart(PartKind::theme), PartRole::formatting, &root);
    block->theme->parse(root, languageIdOf(latinLanguage), languageIdOf(eastAsianLanguage),
                        languageIdOf(complexScriptLanguage));
    for (const char* typeface : {block->theme->minorFonts().latin(), block->theme->majorFonts().latin()}) {
        if (typeface != nullptr) addFontNamed(typeface);
    }
}

void CWinWord2007Importer::readFontTable() {
    xmlNode* root = nullptr;
    const PartDocument fontTable =
        parseOptionalPart(*package, *block, relatedPart(PartKind::fontTable), PartRole::formatting, &root);
    readFonts(root);
}

void CWinWord2007Importer::collectAnnotationAuthors(xmlNode* first) {
    if (!rulesOutRevisionAuthors(mainTree.census(), first)) collectRevisionAuthors(first, block);
}

// A link's id is a relationship of the part that holds the link: the main part, a header, the notes.
// Each part's relationships are read once, on the first link that asks for them.
std::string CWinWord2007Importer::relationshipTarget(const xmlNode* holder, const char* id) {
    if (package == nullptr || holder == nullptr || holder->doc == nullptr || holder->doc->URL == nullptr || id == nullptr)
        return {};
    const std::string partPath(reinterpret_cast<const char*>(holder->doc->URL));
    auto [entry, added] = partRelationships.try_emplace(partPath);
    if (added) {
        entry->second.reset(package->openRelationshipsPart(relationshipsPartOf(partPath).c_str()));
        if (entry->second != nullptr) checkRelationshipsRead(*entry->second, __LINE__, unit::kWinWord2007Import);
    }
    std::int16_t mode = 0;
    const char* target = nullptr;
    if (entry->second == nullptr || entry->second->getTarget(id, &mode, &target) == 0 || target == nullptr) return {};
    return target;
}

// The document's page setup is its first section's, wherever that section's properties stand.
void CWinWord2007Importer::readFirstSection() {
    if (xmlNode* firstSection = mainTree.firstSection()) readSectionProperties(firstSection, &block->page);
}

void CWinWord2007Importer::readHeadersAndFooters() {
    headerNodes = std::make_unique<TNodesArray>();
    footerNodes = std::make_unique<TNodesArray>();
    HeaderFooterReferences references(*package, *headerNodes, *footerNodes, tags, partDocuments);
    references.collect(mainTree);
    references.inheritTags();
    sections = references.takeSections();
}

// Taken while the main part's relationships are loaded: the story walk loads those of other parts.
void CWinWord2007Importer::findRelatedParts() {
    relatedParts.clear();
    for (const RelatedPartName& related : kRelatedParts) {
        std::optional<std::string> named = package->partOfKind(related.kind);
        if (named) relatedParts.push_back({related.kind, std::move(*named), true});
        else relatedParts.push_back({related.kind, package->getSourceFolder() + related.conventionalName, false});
    }
}

const RelatedPart& CWinWord2007Importer::relatedPart(PartKind kind) const {
    for (const RelatedPart& related : relatedParts) {
        if (related.kind == kind) return related;
    }
    throwFail(result::kNullObject, __LINE__, unit::kWinWord2007Import);
}

xmlNode* CWinWord2007Importer::keepPart(PartKind kind) {
    xmlNode* root = nullptr;
    std::int16_t code = 0;
    ElementNameCensus census;
    PartDocument part = parseOptionalPart(*package, *block, relatedPart(kind), PartRole::content, &root, &code,
                                          textSpaceDirective(), &census);
    if (partStateOf(code) == PartState::missing) missingParts.emplace_back(kind, code);
    if (root == nullptr) return nullptr;
    // Only a part read whole was noted whole: the elements a damaged read left open were never ended.
    if (partStateOf(code) == PartState::read) sideCensuses.keep(std::move(census), root->doc);
    partDocuments.push_back(std::move(part));
    return root;
}

// A kind whose part is missing has no list, so its stories are absent.
void CWinWord2007Importer::readNotesAndComments() {
    if (xmlNode* footnotes = keepPart(PartKind::footnotes)) {
        footnoteNodes = std::make_unique<TNodesArray>();
        footnoteNodes->collectNotes(footnotes->children, "footnote");
    }
    if (xmlNode* endnotes = keepPart(PartKind::endnotes)) {
        endnoteNodes = std::make_unique<TNodesArray>();
        endnoteNodes->collectNotes(endnotes->children, "endnote");
    }
    if (xmlNode* comments = keepPart(PartKind::comments)) {
        commentNodes = std::make_unique<TNodesArray>();
        commentNodes->collectElements(comments->children, "comment");
        collectAnnotationAuthors(comments->children);
    }
}

// A part found by its kind that the package lacks loses content only where something refers to it: a
// note or comment mark fails the file; a numbered paragraph, in the body or in any story part read, keeps
// its text and loses its label, told (warnListLabelsLeftOut).
void CWinWord2007Importer::failOnReferencesToMissingParts() {
    struct KindReference {
        PartKind kind;
        const char* mark;  // null: a paragraph's numbering
        std::uint16_t reason;
    };
    static constexpr KindReference kReferences[] = {
        {PartKind::numbering, nullptr, uistring::kMissingNumberingPart},
        {PartKind::footnotes, "footnoteReference", uistring::kMissingFootnotesPart},
        {PartKind::endnotes, "endnoteReference", uistring::kMissingEndnotesPart},
        {PartKind::comments, "commentReference", uistring::kMissingCommentsPart},
    };
    const auto referred = [this](const KindReference& reference) {
        const auto holds = [this, &reference](xmlNode* root) {
            if (root == nullptr) return false;
            // A paragraph's numbering is its w:numPr.
            const ElementNameCensus* side = sideCensuses.of(root);
            if (side != nullptr && side->rulesOutElement(root, reference.mark != nullptr ? reference.mark : "numPr"))
                return false;
            if (reference.mark == nullptr) return holdsNumberingReference(root->children);
            return !mainTree.census().rulesOutElement(root, reference.mark) && holdsReference(root->children, reference.mark);
        };
        if (holds(mainTree.root())) return true;
        for (const PartDocument& part : partDocuments) {
            if (holds(xmlDocGetRootElement(part.get()))) return true;
        }
        return false;
    };
    for (const auto& [kind, code] : missingParts) {
        for (const KindReference& reference : kReferences) {
            if (reference.kind != kind || !referred(reference)) continue;
            if (kind == PartKind::numbering) warnListLabelsOnce();
            else raiseMissingPart(code, reference.reason, relatedPart(kind).path, __LINE__, unit::kWinWord2007Import);
        }
    }
}

// Tables and text boxes of the body first, then those of the side parts.
void CWinWord2007Importer::gatherTablesAndTextBoxes() {
    tableNodes = std::make_unique<TNodesArray>();
    textboxNodes = std::make_unique<TNodesArray>();
    textBoxNames.clear();
    xmlNode* const body = mainTree.body();
    tableNodes->collectTables(body->children, tags);
    if (!rulesOutTextBoxes(mainTree.census(), body)) textboxNodes->collectTextBoxes(body->children, textBoxNames);
    for (const PartDocument& part : partDocuments) {
        xmlNode* root = xmlDocGetRootElement(part.get());
        if (root == nullptr) continue;
        const ElementNameCensus* side = sideCensuses.of(root);
        if (side == nullptr || !side->rulesOutElement(root, "tbl")) tableNodes->collectTables(root->children, tags);
        if (side == nullptr || !rulesOutTextBoxes(*side, root)) textboxNodes->collectTextBoxes(root->children, textBoxNames);
    }
    warnOfTablesTooDeep();
}

CBaseTranslator* makeWord2007Importer(const TranslatorDescriptor* descriptor) {
    return new (std::nothrow) CWinWord2007Importer(descriptor);
}
