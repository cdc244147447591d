// The request socket is named per user and display: a run on another display is another program.
#include "platform/process/RequestSocket.h"

#include <gtest/gtest.h>
#include <sys/un.h>

#include <filesystem>
#include <string>

#include "platform/process/SystemError.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The name is the service name, the kind of display and the display itself, with characters unfit
// for a file name percent-encoded.
TEST(RequestSocketName, EachDisplayHasANameOfItsOwnThatIsSafeAsAFileName) {
    struct NameCase {
        const char* what;
        const char* x11;
        const char* wayland;
        std::string expected;
    };
    // A colon becomes %3A and a slash %2F, so a display given as a path cannot lead into another
    // folder; dots and hyphens stay. An X screen number is cut off, so :0.0 and :0 share one name.
    // Wayland wins when both are set, and an empty variable counts as unset.
    const NameCase cases[] = {
        {"no display", nullptr, nullptr, "S-nodisplay"},
        {"empty variables", "", "", "S-nodisplay"},
        {"the first X display", ":0", nullptr, "S-x11-%3A0"},
        {"its screen is the same display", ":0.0", nullptr, "S-x11-%3A0"},
        {"another X display", ":1", nullptr, "S-x11-%3A1"},
        {"a remote X display", "host.example:10.0", nullptr, "S-x11-host.example%3A10"},
        {"a Wayland display", nullptr, "wayland-0", "S-wayland-wayland-0"},
        {"Wayland's, with X beside it", ":0", "wayland-0", "S-wayland-wayland-0"},
        {"a path is no folder of ours", nullptr, "/run/user/1/../w", "S-wayland-%2Frun%2Fuser%2F1%2F..%2Fw"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(platform::requestSocketName("S", c.x11, c.wayland), c.expected) << c.what;
}

TEST(RequestSocketName, ALongDisplayNameIsNamedByADigestThatFits) {
    // This display name has 206 characters, too many to be used as it is.
    const std::string longDisplay = "host" + std::string(200, 'h') + ":0";
    const std::string name = platform::requestSocketName("Vostrandimeko", longDisplay.c_str(), nullptr);
    EXPECT_LE(name.size(), std::string("Vostrandimeko-x11-").size() + platform::kMaxDisplayNameBytes);
    EXPECT_EQ(name, platform::requestSocketName("Vostrandimeko", (longDisplay + ".1").c_str(), nullptr))
        << "the same display, the same name";
    // A different first letter has to change the digest, or two displays would share one socket.
    EXPECT_NE(name, platform::requestSocketName("Vostrandimeko", ("x" + longDisplay).c_str(), nullptr));
}

TEST(RequestSocketName, ThePathFollowsTheDisplayAndATooLongOneFailsClearly) {
    testsupport::TemporaryFolder runtime;
    const testsupport::ScopedEnvironment folder("XDG_RUNTIME_DIR", runtime.path().c_str());
    // Wayland must be unset, because it takes precedence over DISPLAY and would give both runs
    // below the same path.
    const testsupport::ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    std::string first;
    std::string second;
    {
        const testsupport::ScopedEnvironment display("DISPLAY", ":0");
        ASSERT_EQ(platform::requestSocketPath("S", first), 0);
    }
    {
        const testsupport::ScopedEnvironment display("DISPLAY", ":1");
        ASSERT_EQ(platform::requestSocketPath("S", second), 0);
    }
    EXPECT_NE(first, second);
    // Only the part after the last slash is compared, as the folder differs from run to run.
    EXPECT_EQ(first.substr(first.rfind('/') + 1), "S-x11-%3A0");

    // The folder's own name is already as long as the space for a socket address, so no socket
    // path inside it can fit.
    const std::string deep = runtime.path() + std::string(sizeof(sockaddr_un::sun_path), 'd');
    std::filesystem::create_directories(deep);
    // Access is kept to the owner, so that the length is left as the reason for the refusal.
    std::filesystem::permissions(deep, std::filesystem::perms::owner_all);
    const testsupport::ScopedEnvironment deepFolder("XDG_RUNTIME_DIR", deep.c_str());
    std::string tooLong;
    EXPECT_EQ(platform::requestSocketPath("S", tooLong), platform::error::kNameTooLong);
}

}  // namespace
