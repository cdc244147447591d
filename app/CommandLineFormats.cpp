#include "app/CommandLineFormats.h"

#include <array>
#include <bit>
#include <iterator>

#include "engine/translators/TranslatorDescriptors.h"

namespace {

// The two families, in the order a message names them.
struct OutputFamily {
    std::uint8_t offeredBit;
    const char* name;
    std::string RunChoices::*exporter;
};
constexpr std::array<OutputFamily, 2> kOutputFamilies = {{
    {kOfferedForWordProcessing, "documents", &RunChoices::documentsExporter},
    {kOfferedForSpreadsheet, "workbooks", &RunChoices::workbooksExporter},
}};

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The exporter a format names, or null.
const TranslatorDescriptor* exporterOfFormat(const std::string& format) {
    for (const TranslatorDescriptor& descriptor : exporterDescriptors)
        if (lowerAscii(descriptor.name) == lowerAscii(format)) return &descriptor;
    return nullptr;
}

// One "--to" as it takes its families.
struct FormatClaim {
    std::string format;
    const TranslatorDescriptor* exporter;
    int reach;  // how many families the format can write
};

std::string unknownFormatProblem(const std::string& format) {
    return "unknown format '" + format + "' for --to: it takes " + outputFormatList();
}

// The claims of equal reach take the families still free; two of them on one family is a clash.
std::string takeFamilies(const std::vector<const FormatClaim*>& claims, std::array<const FormatClaim*, 2>& owners) {
    std::array<const FormatClaim*, 2> taken = {};
    for (const FormatClaim* claim : claims) {
        for (std::size_t family = 0; family < kOutputFamilies.size(); ++family) {
            if ((offeredForOf(*claim->exporter) & kOutputFamilies[family].offeredBit) == 0 || owners[family] != nullptr)
                continue;
            if (taken[family] != nullptr)
                return "--to " + taken[family]->format + " and --to " + claim->format + " both choose the format of " +
                       kOutputFamilies[family].name;
            taken[family] = claim;
        }
    }
    for (std::size_t family = 0; family < kOutputFamilies.size(); ++family)
        if (taken[family] != nullptr) owners[family] = taken[family];
    return {};
}

}  // namespace

std::string outputFormatList() {
    std::string list;
    const std::size_t count = std::size(exporterDescriptors);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) list += i + 1 == count ? " or " : ", ";
        list += lowerAscii(exporterDescriptors[i].name);
    }
    return list;
}

std::string outputFormatsByFamily() {
    std::string text;
    for (const OutputFamily& family : kOutputFamilies) {
        text += std::string(text.empty() ? "" : "; ") + family.name + ":";
        bool first = true;
        for (const TranslatorDescriptor& descriptor : exporterDescriptors) {
            if ((offeredForOf(descriptor) & family.offeredBit) == 0) continue;
            text += (first ? " " : ", ") + lowerAscii(descriptor.name);
            first = false;
        }
    }
    return text;
}

OutputFormatChoice chooseOutputFormats(const std::vector<std::string>& formats, RunChoices& runChoices) {
    std::vector<FormatClaim> claims;
    for (const std::string& format : formats) {
        const TranslatorDescriptor* exporter = exporterOfFormat(format);
        if (exporter == nullptr) return {unknownFormatProblem(format)};
        claims.push_back({format, exporter, std::popcount(static_cast<unsigned>(offeredForOf(*exporter) & (kOfferedForWordProcessing | kOfferedForSpreadsheet)))});
    }
    // The formats of narrow reach first, so that a broad one takes only what they leave.
    std::array<const FormatClaim*, 2> owners = {};
    for (int reach = 1; reach <= static_cast<int>(kOutputFamilies.size()); ++reach) {
        std::vector<const FormatClaim*> ofThisReach;
        for (const FormatClaim& claim : claims)
            if (claim.reach == reach) ofThisReach.push_back(&claim);
        if (std::string problem = takeFamilies(ofThisReach, owners); !problem.empty()) return {problem};
    }
    for (const FormatClaim& claim : claims) {
        bool chose = false;
        for (const FormatClaim* owner : owners) chose = chose || owner == &claim;
        if (!chose) return {"--to " + claim.format + " chooses no family: the other --to options choose for every family it can write"};
    }
    for (std::size_t family = 0; family < kOutputFamilies.size(); ++family)
        if (owners[family] != nullptr) runChoices.*kOutputFamilies[family].exporter = owners[family]->exporter->name;
    return {};
}
