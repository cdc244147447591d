#pragma once
// One import of a file in the fuzzing folder through the import engine, with an importer table whose
// every entry is made by the given factory (the importers under test, stand-ins for the others). A file
// that is refused or fails does so alone, as in a batch. With an exporter factory, a storage the import
// wrote is then written out by the export engine through that factory's exporter of the given index.
#include <cstdint>

#include "engine/translators/TranslatorDescriptor.h"

namespace fuzzimport {

void importFile(const char* name, TranslatorFactory makeImporter, TranslatorFactory makeExporter = nullptr,
                std::int32_t exporterIndex = 0);

}  // namespace fuzzimport
