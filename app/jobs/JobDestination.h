#pragma once
// A file's destination (engine/export/output/OutputDestination.h) as the fields of the record that hands
// the file to a worker: its place and its rule each as one digit, its path, its sheet and the name its
// output is told by, as bytes, its name's rank and why its folder was refused (a code) in decimal. The
// folder itself, where the run holds it, is handed over beside the record (JobsRun).
#include <string>
#include <vector>

#include "engine/export/output/OutputDestination.h"

constexpr std::size_t kDestinationFields = 7;

void appendDestinationFields(const OutputDestination& destination, std::vector<std::string>& fields);
// Reads the fields from `first` on; false when they do not make a destination.
bool destinationFromFields(const std::vector<std::string>& fields, std::size_t first, OutputDestination& destination);
