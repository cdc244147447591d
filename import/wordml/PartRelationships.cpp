#include "import/wordml/PartRelationships.h"

std::string relationshipsPartOf(const std::string& partPath) {
    const std::size_t slash = partPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : partPath.substr(0, slash + 1);
    return folder + "_rels/" + partPath.substr(folder.size()) + ".rels";
}

std::string partHolding(const xmlNode* node) {
    if (node == nullptr || node->doc == nullptr || node->doc->URL == nullptr) return {};
    return reinterpret_cast<const char*>(node->doc->URL);
}
