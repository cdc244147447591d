// The elements around a run, found in one walk up its ancestors: each the nearest of its name, as a
// search of its own finds it; a w:hyperlink anywhere above wins over a nearer Word 2003 w:hlink; a field
// encloses a link only when it lies above it.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>

#include "import/wordml/text/RunEnclosures.h"
#include "package/xml/XmlElementSearch.h"
#include "tests/support/OwnedXmlDocument.h"
#include "tests/support/XmlElementsById.h"

namespace {

using testsupport::elementWithId;
using testsupport::idOf;

// Parses small trees, finds the run marked x and checks which elements RunEnclosures::of reports
// around it. The ids of the elements found are joined into one string, so a single comparison
// covers the whole result and a failure shows all of it. The deletion, the simple field and the
// field's place relative to the link are then checked again with separate upward searches from the
// run or the link. A last test covers a null run.
TEST(RunEnclosuresTest, EachIsTheElementItsOwnSearchFinds) {
    // The field's place is judged against the link that was chosen, not the nearest one. With h
    // around f around l, the w:hyperlink h wins over the w:hlink l, so the answer is no although f
    // does enclose l. The revision around a link counts only when the link lies below the run's
    // paragraph; with the paragraph between link and run, the annotation R is still reported above
    // the content but not as the link's revision.
    const struct {
        const char* title;
        const char* body;
        // The ids of the deletion, insertion, hyperlink, simple field, annotation content and the annotation
        // above it, whether the field encloses the link, then the revision around a link below the paragraph.
        const char* expected;
    } cases[] = {
        {"a plain run", "<w:p><w:r w:id=\"x\"/></w:p>", "- - - - - - no -"},
        {"an inserted run in a deletion, the nearest of each kept",
         "<w:p><w:del w:id=\"D\"><w:ins w:id=\"i\"><w:del w:id=\"d\"><w:r w:id=\"x\"/></w:del></w:ins></w:del></w:p>",
         "d i - - - - no -"},
        {"a link inside a field is text of the field's result",
         "<w:p><w:fldSimple w:id=\"f\"><w:hyperlink w:id=\"h\"><w:r w:id=\"x\"/></w:hyperlink></w:fldSimple></w:p>",
         "- - h f - - yes -"},
        {"a field inside a link is the link's",
         "<w:p><w:hyperlink w:id=\"h\"><w:fldSimple w:id=\"f\"><w:r w:id=\"x\"/></w:fldSimple></w:hyperlink></w:p>",
         "- - h f - - no -"},
        {"a field between two links: the nearer link is inside it",
         "<w:p><w:hyperlink w:id=\"H\"><w:fldSimple w:id=\"f\"><w:hyperlink w:id=\"h\"><w:r w:id=\"x\"/>"
         "</w:hyperlink></w:fldSimple></w:hyperlink></w:p>",
         "- - h f - - yes -"},
        {"a Word 2003 link above a field", "<w:p><w:hlink w:id=\"l\"><w:fldSimple w:id=\"f\"><w:r w:id=\"x\"/>"
                                          "</w:fldSimple></w:hlink></w:p>",
         "- - l f - - no -"},
        {"a w:hyperlink farther up wins over a nearer w:hlink",
         "<w:p><w:hyperlink w:id=\"h\"><w:fldSimple w:id=\"f\"><w:hlink w:id=\"l\"><w:r w:id=\"x\"/></w:hlink>"
         "</w:fldSimple></w:hyperlink></w:p>",
         "- - h f - - no -"},
        {"the annotation above the content, not one below it",
         "<aml:annotation aml:id=\"A\"><aml:content aml:id=\"c\"><w:p><aml:annotation aml:id=\"a\">"
         "<w:r w:id=\"x\"/></aml:annotation></w:p></aml:content></aml:annotation>",
         "- - - - c A no -"},
        {"a Word 2003 revision around a link in the paragraph",
         "<w:p><aml:annotation aml:id=\"r\" w:type=\"Word.Insertion\"><aml:content aml:id=\"c\"><w:hlink w:id=\"l\">"
         "<w:r w:id=\"x\"/></w:hlink></aml:content></aml:annotation></w:p>",
         "- - l - c r no r"},
        {"a revision around a link above the paragraph is the paragraph's, not the run's",
         "<aml:annotation aml:id=\"R\" w:type=\"Word.Insertion\"><aml:content aml:id=\"c\"><w:hlink w:id=\"l\">"
         "<w:p><w:r w:id=\"x\"/></w:p></w:hlink></aml:content></aml:annotation>",
         "- - l - c R no -"},
        {"a comment around a link is no revision",
         "<w:p><aml:annotation aml:id=\"m\" w:type=\"Word.Comment\"><aml:content aml:id=\"c\"><w:hlink w:id=\"l\">"
         "<w:r w:id=\"x\"/></w:hlink></aml:content></aml:annotation></w:p>",
         "- - l - c m no -"},
        {"an element of another namespace is none of them",
         "<w:p><aml:del><v:hyperlink><w:r w:id=\"x\"/></v:hyperlink></aml:del></w:p>", "- - - - - - no -"},
    };
    for (const auto& c : cases) {
        // The wrapper binds the three prefixes the rows use. Elements are told apart by namespace
        // as well as name, which is why aml:del and v:hyperlink in the last row count for nothing.
        const std::string text =
            "<w:body xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
            "xmlns:aml=\"http://schemas.microsoft.com/aml/2001/core\" xmlns:v=\"urn:schemas-microsoft-com:vml\">" +
            std::string(c.body) + "</w:body>";
        // Owns the tree for the length of one case; the run and the elements found are pointers
        // into it, so they must not be used past the end of the loop body.
        testsupport::OwnedXmlDocument document(
            xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET));
        ASSERT_NE(document, nullptr) << c.title;
        // Each row gives exactly one element the id x. The assertion after it stops a mistyped row
        // here, since a null run would otherwise quietly yield an empty result.
        xmlNode* run = elementWithId(xmlDocGetRootElement(document.get()), "x");
        ASSERT_NE(run, nullptr) << c.title;
        const RunEnclosures found = RunEnclosures::of(run);
        // The order of the parts must match the order of the ids in the expected strings. An
        // element that was not found reads as "-", so the plain run gives six dashes, "no" and a
        // last dash.
        EXPECT_EQ(idOf(found.deletion) + " " + idOf(found.insertion) + " " + idOf(found.hyperlink) + " " +
                      idOf(found.simpleField) + " " + idOf(found.annotationContent) + " " +
                      idOf(found.annotationAroundContent) + " " + (found.fieldEnclosesLink ? "yes" : "no") + " " +
                      idOf(found.revisionAroundLink),
                  c.expected)
            << c.title;
        // The searches the walk stands for.
        EXPECT_EQ(found.deletion, xmlNextElement(run, "w", "del")) << c.title;
        // Despite its name, xmlNextElement climbs from the node to the nearest ancestor of that
        // name. The hyperlink has no such check, because its choice between w:hyperlink and
        // w:hlink does not come down to one search for the nearest.
        EXPECT_EQ(found.simpleField, xmlNextElement(run, "w", "fldSimple")) << c.title;
        // Both must exist for the comparison to mean anything. With a link but no field, the
        // search from the link would find null, equal to the null field, and claim an enclosure
        // where the flag says no.
        if (found.hyperlink != nullptr && found.simpleField != nullptr) {
            // The field encloses the link when climbing from the link reaches the same field as
            // climbing from the run. For f around h around x both reach f; for h around f around x
            // the climb from h finds nothing, so the flag must be false.
            EXPECT_EQ(found.fieldEnclosesLink, xmlNextElement(found.hyperlink, "w", "fldSimple") == found.simpleField)
                << c.title;
        }
    }
}

// A null run is accepted input: the result has null pointers and a false flag, so a caller can
// test the fields without checking the run first.
TEST(RunEnclosuresTest, NoRunHasNoEnclosures) {
    const RunEnclosures found = RunEnclosures::of(nullptr);
    EXPECT_EQ(found.deletion, nullptr);
    EXPECT_EQ(found.hyperlink, nullptr);
    EXPECT_FALSE(found.fieldEnclosesLink);
}

}  // namespace
