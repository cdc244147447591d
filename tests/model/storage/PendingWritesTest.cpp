#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "model/storage/PendingWrites.h"

namespace {

struct FreeDocument {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, FreeDocument>;

Document newDocument() {
    return Document(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
}

// A writer that notes each store in a shared log under its name, and fails its store when told to.
class NotingWriter : public PendingWriter {
public:
    NotingWriter(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void storePending() override {
        log.push_back(name);
        if (fails) throwFail(28, __LINE__, "BStorage");
    }
    PendingWriterListing listing{*this};
    bool fails = false;

private:
    std::string name;
    std::vector<std::string>& log;
};

// Saving one document stores the writers open on it, in the order they were listed, and none of another
// document's; a writer listed again moves with it, and one unlisted or gone is no longer asked.
TEST(PendingWrites, ADocumentsSaveStoresItsOwnOpenWritersInTheOrderTheyOpened) {
    const Document saved = newDocument();
    const Document other = newDocument();
    std::vector<std::string> log;
    NotingWriter a("a", log);
    NotingWriter b("b", log);
    NotingWriter elsewhere("elsewhere", log);
    NotingWriter moved("moved", log);
    a.listing.listUnder(saved.get());
    elsewhere.listing.listUnder(other.get());
    moved.listing.listUnder(other.get());
    b.listing.listUnder(saved.get());
    moved.listing.listUnder(saved.get());
    {
        NotingWriter gone("gone", log);
        gone.listing.listUnder(saved.get());
    }
    storePendingWrites(saved.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "moved"}));

    log.clear();
    b.listing.unlist();
    b.listing.unlist();  // a writer listed under none stays so, and the others stay as they were
    a.listing.listUnder(nullptr);
    storePendingWrites(saved.get());
    EXPECT_EQ(log, (std::vector<std::string>{"moved"}));
    log.clear();
    storePendingWrites(other.get());
    EXPECT_EQ(log, (std::vector<std::string>{"elsewhere"}));
}

// A store that fails fails the save: its failure passes on, and nothing is said to be stored after it.
TEST(PendingWrites, AStoreThatFailsFailsTheSave) {
    const Document saved = newDocument();
    std::vector<std::string> log;
    NotingWriter failing("failing", log);
    NotingWriter after("after", log);
    failing.fails = true;
    failing.listing.listUnder(saved.get());
    after.listing.listUnder(saved.get());
    std::optional<std::int16_t> error;
    try {
        storePendingWrites(saved.get());
    } catch (const CFail& failure) {
        error = failure.error;
    }
    EXPECT_EQ(error, std::optional<std::int16_t>(28));
    EXPECT_EQ(log, (std::vector<std::string>{"failing"}));
}

}  // namespace
