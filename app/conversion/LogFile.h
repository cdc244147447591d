#pragma once
// The report log of one batch: a file of its own, named after the local time the batch started. A log
// never replaces another: a batch that starts in the same second as another (a loop that converts one
// file a start, two batches side by side) takes the time's name with a number joined to it, as an
// output does ("20241231-235958.log", then "20241231-2359581.log"). The name is claimed by creating the
// file only where nothing stands, so two runs can never both take it.
#include <cstdint>
#include <ctime>
#include <string>

#include "foundation/files/CFile.h"
#include "foundation/text/PascalWString.h"

// The log file's name for the local time (uistring::kLogFileNameFormat: the year, month, day, hours,
// minutes and seconds before ".log"), with the number joined to the name before ".log" when it is above 0.
std::u16string logFileName(const std::tm& time, std::int32_t number = 0);

// A batch's log, which remembers the first write that failed (a full disk, say) and why, in words: a log
// with a line missing is not kept, and the person is told why (the words are taken when the write fails,
// while the system's reason behind the code is known).
class BatchLogFile : public CFile {
public:
    using CFile::CFile;
    std::int16_t write(const void* buffer, std::int32_t count, std::int16_t origin, std::int32_t offset) override;
    bool writeFailed() const { return failedWrite != 0; }
    const std::u16string& writeFailureCause() const { return failureCause; }

private:
    std::int16_t failedWrite = 0;
    std::u16string failureCause;
};

// The opened log, or null with the code of the failure that kept it from being made.
struct ClaimedLog {
    BatchLogFile* log = nullptr;
    std::int16_t failure = 0;
};
// Creates and opens the first free log name in the folder (which ends in a separator).
ClaimedLog claimLogFile(const PascalWString& folder, const std::tm& time);
