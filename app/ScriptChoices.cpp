#include "app/ScriptChoices.h"

bool ScriptChoices::decidesEachFile() const {
    return !outputFolder.empty() || !outputFile.empty() || ifExistsGiven || !reportFile.empty() ||
           !sheet.empty();
}
