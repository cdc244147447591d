#include "app/QuitRequest.h"

#include "app/settings/PreferencesFile.h"
#include "engine/ProgramPreferences.h"

namespace {
bool gQuitFlag = false;
}  // namespace

void quitApplication() {
    savePreferences(gPreferences);
    gQuitFlag = true;
}

bool quitRequested() {
    return gQuitFlag;
}

void clearQuitRequest() {
    gQuitFlag = false;
}
