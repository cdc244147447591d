#include "app/jobs/JobDestination.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "platform/files/FileName.h"

namespace {

constexpr int kLastPlace = static_cast<int>(OutputDestination::Place::standardOutput);
constexpr int kLastRule = static_cast<int>(ExistingOutput::update);

// A digit from 0 to last; -1 for anything else.
int digitUpTo(const std::string& field, int last) {
    if (field.size() != 1 || field[0] < '0' || field[0] - '0' > last) return -1;
    return field[0] - '0';
}

// A rank in decimal digits, no larger than a name's number may be.
bool rankFromField(const std::string& field, std::int32_t& rank) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || value < 0) return false;
    rank = value;
    return true;
}

}  // namespace

void appendDestinationFields(const OutputDestination& destination, std::vector<std::string>& fields) {
    fields.push_back(std::string(1, static_cast<char>('0' + static_cast<int>(destination.place))));
    fields.push_back(destination.path);
    fields.push_back(std::string(1, static_cast<char>('0' + static_cast<int>(destination.ifExists))));
    fields.push_back(destination.sheet);
    fields.push_back(platform::fileNameToBytes(destination.shownOutput));
    fields.push_back(std::to_string(destination.nameRank));
    fields.push_back(std::to_string(destination.folderProblem));
}

bool destinationFromFields(const std::vector<std::string>& fields, std::size_t first, OutputDestination& destination) {
    if (fields.size() < first + kDestinationFields) return false;
    const int place = digitUpTo(fields[first], kLastPlace);
    const int rule = digitUpTo(fields[first + 2], kLastRule);
    if (place < 0 || rule < 0) return false;
    destination.place = static_cast<OutputDestination::Place>(place);
    destination.path = fields[first + 1];
    destination.ifExists = static_cast<ExistingOutput>(rule);
    destination.sheet = fields[first + 3];
    destination.shownOutput = platform::fileNameFromBytes(fields[first + 4]);
    std::int32_t problem = 0;
    if (!rankFromField(fields[first + 5], destination.nameRank) || !rankFromField(fields[first + 6], problem)) return false;
    if (problem > INT16_MAX) return false;
    destination.folderProblem = static_cast<std::int16_t>(problem);
    return true;
}
