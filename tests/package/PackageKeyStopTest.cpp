// A protected package states how many times its password is hashed, up to ten million rounds: about ten
// seconds of work that Stop must be able to end.
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/CFail.h"
#include "foundation/StopPoll.h"
#include "package/encryption/PackageKey.h"
#include "tests/support/EveryPollAsks.h"

namespace {

AgileEncryption agileOfRounds(std::uint32_t spinCount) {
    AgileEncryption agile;
    agile.spinCount = spinCount;
    agile.passwordKey.salt.assign(16, 0x11);
    agile.keyData.salt.assign(16, 0x22);
    agile.encryptedVerifierHashInput.assign(16, 0x33);
    agile.encryptedVerifierHashValue.assign(32, 0x44);
    agile.encryptedKeyValue.assign(16, 0x55);
    return agile;
}

TEST(PackageKeyStop, StopEndsTheHashingOfTheMostRoundsAFileMayAskFor) {
    const testsupport::EveryPollAsks everyPoll;
    int asked = 0;
    try {
        const StopPollScope scope([&] { return ++asked >= 3; });
        static_cast<void>(agilePackageKey(agileOfRounds(10'000'000), u"secret"));
        FAIL() << "the key was made whole";
    } catch (const CFail& failure) {
        EXPECT_EQ(failure.error, result::kStopQuietly);
    }
    // The third question ended it: the hashing asks every few thousand rounds, not once at its end.
    EXPECT_EQ(asked, 3);
}

TEST(PackageKeyStop, AKeyOutsideAnyStopScopeIsMadeWhole) {
    // A wrong password: the verifier does not match, and the hashing ran to its end.
    EXPECT_FALSE(agilePackageKey(agileOfRounds(10'000), u"secret").has_value());
}

}  // namespace
