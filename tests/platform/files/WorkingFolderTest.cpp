#include "platform/files/WorkingFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Typed {
    std::string path;
    std::string folder;
    std::string absolute;
};

TEST(WorkingFolder, ATypedPathIsReadFromTheWorkingFolderUnlessItStartsAtTheRoot) {
    const std::string deep(5000, 'd');
    const Typed cases[] = {
        {"a.docx", "/home/u/", "/home/u/a.docx"},
        {"docs/", "/home/u/", "/home/u/docs/"},  // a typed folder keeps its separator
        {"../up", "/home/u/", "/home/u/../up"},  // the system reads "..", not the text
        {"", "/home/u/", "/home/u/"},
        {"/etc/x", "/home/u/", "/etc/x"},
        {"/", "/home/u/", "/"},
        {"a", "", "a"},  // no working folder told: the path stays relative
        {"x", "/" + deep + "/", "/" + deep + "/x"},
    };
    for (const Typed& typed : cases) {
        SCOPED_TRACE(typed.path + " from " + typed.folder.substr(0, 20));
        EXPECT_EQ(platform::absolutePath(typed.path, typed.folder), typed.absolute);
        EXPECT_EQ(platform::startsAtRoot(typed.path), typed.path.starts_with('/'));
    }
}

}  // namespace
