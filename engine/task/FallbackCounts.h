#pragma once
// The converted files of a batch that went to the converted-files folder because their destination could
// not take them, by family: counted by the task, told by the batch's summary and notice.
#include <cstdint>

struct FallbackCounts {
    std::int32_t wordProcessing;
    std::int32_t spreadsheet;
};
