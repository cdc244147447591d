#pragma once
// Where the model and the importers report progress while they work through a long story or sheet, and
// where they learn that the user asked to stop. The application's progress window implements it; without
// one (a null sink) nothing is reported and Stop cannot be requested. ProgressReporter.h keeps the
// rhythm of a walk's reports.
//
//     const UniFormatValue values[] = {percent};
//     sink->setStatus(uistring::kWritingPercent, values);
//     if (sink->poll() != 0) throwFail(result::kStopQuietly, __LINE__, kUnit);
//
// The sink keeps the interface alive: every poll may handle one pending event of the user interface,
// so reporters call it often and cheaply, and show a status only now and then.
#include <cstdint>
#include <span>

#include "foundation/CBase.h"
#include "foundation/text/TextFormat.h"

class ProgressSink : public CBase {
public:
    // Shows the UI string `id`, formatted with the values by the UTF-16 formatter, as the status line.
    virtual void setStatus(std::uint16_t id, std::span<const UniFormatValue> values) = 0;
    // The bar shows done of total.
    virtual void setBar(std::int32_t done, std::int32_t total) = 0;
    // Handles at most one pending user-interface event without blocking; answers 1 once the user has
    // asked to stop, 0 otherwise.
    virtual std::int16_t poll() = 0;
};
