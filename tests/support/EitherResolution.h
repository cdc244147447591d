#pragma once
// For tests of walks below held folders, which must hold alike where the kernel resolves each name with
// openat2 and where it has none and openat does (platform/files/UnfollowedFolder.h): a test of such a
// fixture runs once each way, named after it:
//   INSTANTIATE_TEST_SUITE_P(Resolutions, Fixture, testsupport::eitherResolution, testsupport::resolutionName);
#include <gtest/gtest.h>

#include <string>

#include "platform/files/UnfollowedFolder.h"

namespace testsupport {

enum class Resolution { openat2, openat };

class EitherResolution : public testing::TestWithParam<Resolution> {
protected:
    void SetUp() override { platform::refuseOpenat2ForTesting(GetParam() == Resolution::openat); }
    void TearDown() override { platform::refuseOpenat2ForTesting(false); }
};

inline const auto eitherResolution = testing::Values(Resolution::openat2, Resolution::openat);

inline std::string resolutionName(const testing::TestParamInfo<Resolution>& info) {
    return info.param == Resolution::openat2 ? "openat2" : "openat";
}

}  // namespace testsupport

