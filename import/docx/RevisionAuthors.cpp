#include "import/docx/RevisionAuthors.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "model/params/ParamBlockTables.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

constexpr std::string_view kAuthoredElements[] = {
    "comment",          "cellDel",        "cellIns",          "cellMerge",          "customXmlDelRangeStart",
    "customXmlInsRangeStart", "customXmlMoveFromRangeStart", "del", "ins",        "moveFrom",
    "moveFromRangeStart", "moveTo",       "moveToRangeStart", "numberingChange",    "pPrChange",
    "rPrChange",        "sectPrChange",   "tblGridChange",    "tblPrChange",        "tblPrExChange",
    "tcPrChange",       "trPrChange",
};

// The first letter names are compared by: a single leading '-' is stepped over and case is ignored.
char firstNameLetter(const char* name) {
    const char first = name[0] == '-' ? name[1] : name[0];
    return first >= 'A' && first <= 'Z' ? static_cast<char>(first + ('a' - 'A')) : first;
}

// A name equal to one without a '-' under the name rule has as many bytes once its '-' are left out.
std::size_t bytesOtherThanDashes(const char* name) {
    std::size_t count = 0;
    for (; *name != '\0'; ++name) count += *name != '-' ? 1 : 0;
    return count;
}

bool carriesAuthor(const xmlNode* node) {
    if (node->type != XML_ELEMENT_NODE || node->name == nullptr) return false;
    // Every element of the body is tested: its first letter and length rule out nearly all names unread
    // (w:r and w:t share a first letter with several).
    const auto* name = reinterpret_cast<const char*>(node->name);
    const char first = firstNameLetter(name);
    const std::size_t length = bytesOtherThanDashes(name);
    for (const std::string_view authored : kAuthoredElements) {
        if (authored.front() == first && authored.size() == length && xmlIsElementNamed(node, "w", authored.data()))
            return true;
    }
    return false;
}

}  // namespace

bool rulesOutRevisionAuthors(const ElementNameCensus& census, const xmlNode* inside) {
    return std::all_of(std::begin(kAuthoredElements), std::end(kAuthoredElements),
                       [&](std::string_view authored) { return census.rulesOutElement(inside, authored.data()); });
}

void collectRevisionAuthors(xmlNode* first, XParamBlock* block) {
    for (xmlNode* node = first; node != nullptr; node = node->next) {
        // Every element of the body is looked at: Stop is asked on the way.
        stepTreeWalkStopPoll(__LINE__, unit::kWinWord2007Import);
        if (carriesAuthor(node)) {
            std::int16_t present = 0;
            if (const char* author = xmlGetAttrString(node, nullptr, "author", &present)) addAuthor(author, block);
        } else if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
            collectRevisionAuthors(node->children, block);
        }
    }
}
