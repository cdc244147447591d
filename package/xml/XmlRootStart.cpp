#include "package/xml/XmlRootStart.h"

#include <optional>

#include "package/xml/MarkupUnits.h"
#include "package/xml/MarkupWalker.h"

namespace {

constexpr std::string_view kOfficeInstruction = "mso-application";
constexpr std::string_view kProgramAttribute = "progid";

// Reads the prolog and the root's start tag from the walk into the answer.
template <typename Units>
class RootStartReading {
public:
    explicit RootStartReading(const Units& units) : walker(units, MarkupDialect::xml) {}

    XmlRootStart read() {
        while (!readPrologConstruct()) {
        }
        return root;
    }

private:
    // Reads one construct before the root; true once the root's sight is known.
    bool readPrologConstruct() {
        const MarkupConstruct construct = walker.next();
        switch (construct.kind) {
        case MarkupKind::end:
            return true;
        case MarkupKind::text:
            for (std::size_t unit = construct.begin; unit < construct.end; ++unit) {
                if (!markupwalk::isBlank(walker.text().at(unit))) return notXml();
            }
            return false;
        case MarkupKind::xmlDeclaration:
        case MarkupKind::instruction:
            if (construct.cutShort) return true;
            if (const std::optional<std::string> program = namedProgram(construct)) root.programs.push_back(*program);
            return false;
        case MarkupKind::comment:
            return construct.cutShort;
        case MarkupKind::documentType:
            for (std::size_t quote = 0; walker.nextAttributeDefault(quote);) {
            }
            return !walker.endedWhole();
        case MarkupKind::startTag:
            readRootTag(construct);
            return true;
        case MarkupKind::rawText:
        case MarkupKind::cdata:
        case MarkupKind::declaration:
        case MarkupKind::endTag:
            break;
        }
        return notXml();
    }

    bool notXml() {
        root.sight = XmlRootSight::notXml;
        return true;
    }

    // The program an mso-application instruction names by its progid; none for any other instruction.
    std::optional<std::string> namedProgram(const MarkupConstruct& instruction) {
        if (!walker.spanIs(instruction.name, kOfficeInstruction)) return std::nullopt;
        MarkupAttribute attribute;
        for (std::size_t from = walker.instructionData(instruction).begin;;) {
            if (walker.nextInInstruction(instruction, from, attribute) != MarkupTagStep::attribute ||
                !isWhole(attribute))
                return std::nullopt;
            if (walker.spanIs(attribute.name, kProgramAttribute)) return walker.asciiOf(attribute.value);
        }
    }

    static bool isWhole(const MarkupAttribute& attribute) {
        return !attribute.name.empty() && attribute.quoted && !attribute.cutShort;
    }

    void readRootTag(const MarkupConstruct& tag) {
        if (tag.name.end >= walker.text().count) return;  // the name may go on past the bytes
        if (tag.name.empty()) {
            notXml();
            return;
        }
        const std::string name = walker.asciiOf(tag.name);
        const std::size_t colon = name.find(':');
        root.prefix = colon == std::string::npos ? std::string() : name.substr(0, colon);
        root.localName = colon == std::string::npos ? name : name.substr(colon + 1);
        const std::string binding = root.prefix.empty() ? std::string("xmlns") : "xmlns:" + root.prefix;
        bool bound = false;
        MarkupAttribute attribute;
        for (;;) {
            const MarkupTagStep step = walker.nextInTag(attribute);
            if (step == MarkupTagStep::cutShort) break;
            if (step == MarkupTagStep::end || step == MarkupTagStep::emptyEnd) {
                root.sight = bound ? XmlRootSight::bound : XmlRootSight::unbound;
                return;
            }
            if (step != MarkupTagStep::attribute || attribute.name.empty() ||
                (!attribute.cutShort && !attribute.quoted)) {
                root.sight = bound ? XmlRootSight::bound : XmlRootSight::notXml;
                return;
            }
            if (attribute.cutShort) break;
            if (walker.asciiOf(attribute.name) == binding) {
                bound = true;
                root.namespaceUri = walker.asciiOf(attribute.value);
            }
        }
        // Cut short inside the tag: a binding already read still tells the root.
        root.sight = bound ? XmlRootSight::bound : XmlRootSight::cutShort;
    }

    MarkupWalker<Units> walker;
    XmlRootStart root;
};

}  // namespace

XmlRootStart xmlRootStartOf(std::string_view firstBytes) {
    return visitMarkupUnits(firstBytes, MarkupReach::whole,
                            [](const auto& units) { return RootStartReading(units).read(); });
}
