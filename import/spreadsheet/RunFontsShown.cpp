#include "import/spreadsheet/RunFontsShown.h"

#include "engine/translators/TranslatorDescriptors.h"
#include "foundation/text/TextCompare.h"

bool runFontsShown(const char* outputName, bool storageShown) {
    if (storageShown || outputName == nullptr) return true;
    for (const int textAlone : {exporter::kCSV, exporter::kText, exporter::kUnicode})
        if (compareText(outputName, exporterDescriptors[textAlone].name, 0) == 0) return false;
    return true;
}
