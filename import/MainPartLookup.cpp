#include "import/MainPartLookup.h"

#include "foundation/CFail.h"
#include "package/CRelationshipsTable.h"
#include "package/PackageParts.h"
#include "package/PartState.h"

MainPart findMainPart(CRelationshipsTable& package, const char* conventionalPath, MainPartParse parse,
                      const char* unit) {
    std::int16_t code = 0;
    for (const std::string& candidate : mainPartCandidates(package, conventionalPath)) {
        xmlDoc* parsed = nullptr;
        xmlNode* root = nullptr;
        code = parse == MainPartParse::rootOnly ? package.parsePartRoot(candidate.c_str(), &parsed, &root)
                                                : package.parsePart(candidate.c_str(), &parsed, &root);
        if (code == 0) return MainPart{PartDocument(parsed), root, candidate};
        // A part that is there but cannot be read is this package's main part: no other is looked for.
        if (partStateOf(code) == PartState::damaged) raiseDamagedPart(package, code, candidate, __LINE__, unit);
    }
    throwFail(code, __LINE__, unit);
}
