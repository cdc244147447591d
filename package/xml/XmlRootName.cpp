#include "package/xml/XmlRootName.h"

std::string shownRootName(std::string_view prefix, std::string_view localName, std::string_view namespaceUri) {
    std::string shown;
    if (!prefix.empty()) shown.append(prefix).append(":");
    shown.append(localName);
    if (namespaceUri.empty()) return shown + " in no namespace";
    return shown.append(" in the namespace ").append(namespaceUri);
}

std::string shownRootName(const XmlRootStart& root) {
    if (root.sight != XmlRootSight::bound && root.sight != XmlRootSight::unbound) return {};
    return shownRootName(root.prefix, root.localName, root.sight == XmlRootSight::bound ? root.namespaceUri : "");
}
