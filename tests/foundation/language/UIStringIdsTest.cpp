#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/language/ResourceModule.h"
#include "resources/UIStringIds.h"

namespace {

// The names the code gives its strings (resources/UIStringIds.txt) are held to the string table compiled
// into the program, read as the program reads it: a name whose string the table lost would show the empty
// text wherever the code names it.
TEST(UIStringIds, EveryNamedStringIsOneTheProgramHolds) {
    const ResourceModule& program = programResourceModule();
    for (const uistring::NamedString& named : uistring::kNamedStrings) {
        EXPECT_TRUE(program.holds(named.id)) << named.name << " names " << named.id << ", which the table lacks";
    }
}

// One string, one name, and one string a name: two names for a string would let the code name it two ways.
TEST(UIStringIds, NoStringHasTwoNamesAndNoNameTwoStrings) {
    std::map<std::uint16_t, std::string> nameOfId;
    std::map<std::string, std::uint16_t> idOfName;
    for (const uistring::NamedString& named : uistring::kNamedStrings) {
        const auto [byId, newId] = nameOfId.emplace(named.id, named.name);
        EXPECT_TRUE(newId) << named.id << " is named " << byId->second << " and " << named.name;
        const auto [byName, newName] = idOfName.emplace(named.name, named.id);
        EXPECT_TRUE(newName) << named.name << " names " << byName->second << " and " << named.id;
    }
}

}  // namespace
