#include "engine/task/OutputOrigin.h"

#include <cstdint>

#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

bool outputNamedAsInput(std::u16string_view outputName, std::u16string_view inputName) {
    const std::u16string_view stem = inputName.substr(0, inputName.rfind(u'.'));
    if (!outputName.starts_with(stem)) return false;
    // A number after the stem ("lists1.rtf") is what sets a name apart; an extension is not.
    const std::u16string_view rest = outputName.substr(stem.size());
    return rest.empty() || rest.front() == u'.';
}

std::u16string outputWithOrigin(const std::u16string& shownOutput, const std::u16string& shownInput) {
    if (shownInput.empty()) return shownOutput;
    return formatUniResourceToString(uistring::kOutputFromInput, shownOutput.c_str(), shownInput.c_str());
}
