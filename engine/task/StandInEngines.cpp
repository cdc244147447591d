/*
 * Hands out import and export engines that are made like any others but raise a failure as soon as
 * they run, without touching their arguments.
 */
#include "engine/task/StandInEngines.h"

#include <new>

#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"

namespace {

class StandInImportEngine : public ImportEngine {
public:
    void run(ImportOutcome&) override { throwFail(result::kErrInaccessible, __LINE__, unit::kEngine); }
};

class StandInExportEngine : public ExportEngine {
public:
    FileSpec* run(const char**) override { throwFail(result::kErrInaccessible, __LINE__, unit::kEngine); }
};

class StandInEngines : public ConversionEngines {
public:
    // Each call makes a new engine; the nothrow form gives null, not an exception, when memory
    // runs short.
    ImportEngine* makeImportEngine(const ImportEngineSetup&) override { return new (std::nothrow) StandInImportEngine; }
    ExportEngine* makeExportEngine(const ExportEngineSetup&) override { return new (std::nothrow) StandInExportEngine; }
};

}  // namespace

ConversionEngines& standInEngines() {
    static StandInEngines engines;
    return engines;
}
