// A filter admits the elements of the names it was given under the name rule, in any namespace, and
// every element when given none; the answers it keeps by a name's pointer stay right however many
// names share its table.
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "package/xml/ElementNameFilter.h"

namespace {

struct NodeFree {
    void operator()(xmlNode* node) const { xmlFreeNode(node); }
};
using OwnedNode = std::unique_ptr<xmlNode, NodeFree>;

OwnedNode element(const std::string& name) {
    return OwnedNode(xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>(name.c_str())));
}

constexpr const char* kSectionNames[] = {"sectPr", "pPr"};

TEST(ElementNameFilter, AdmitsTheNamedUnderTheNameRuleAndEveryElementWhenNoneIsNamed) {
    struct Case {
        const char* name;
        bool admitted;
    };
    const Case cases[] = {
        {"sectPr", true},        {"pPr", true},  {"SECTPR", true},  // letter case does not count
        {"sect-Pr", true},                                          // nor a single '-'
        {"sectPrChange", false}, {"p", false},   {"rPr", false},     {"pPrChange", false},
    };
    for (const bool fromDictionary : {true, false}) {
        ElementNameFilter filter(kSectionNames, fromDictionary);
        ElementNameFilter everything;
        // Names from a dictionary live as long as the tree: here, as long as the filter. Others are freed
        // with their element, and the next element's name may take the same room.
        std::vector<OwnedNode> living;
        for (const Case& c : cases) {
            OwnedNode node = element(c.name);
            // Asked twice: the second answer is the one kept.
            EXPECT_EQ(filter.admits(node.get()), c.admitted) << c.name << (fromDictionary ? " kept" : "");
            EXPECT_EQ(filter.admits(node.get()), c.admitted) << c.name << " asked again";
            EXPECT_TRUE(everything.admits(node.get())) << c.name;
            if (fromDictionary) living.push_back(std::move(node));
        }
    }
}

// More names than the table has places: names that share a place take it from each other, and each is
// still answered for itself.
TEST(ElementNameFilter, NamesSharingAPlaceAreEachAnsweredRight) {
    std::vector<OwnedNode> nodes;
    for (int n = 0; n < 1000; ++n) nodes.push_back(element(n % 10 == 0 ? "pPr" : "e" + std::to_string(n)));
    ElementNameFilter filter(kSectionNames, true);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t n = 0; n < nodes.size(); ++n)
            ASSERT_EQ(filter.admits(nodes[n].get()), n % 10 == 0) << "element " << n << ", round " << round;
    }
}

}  // namespace
