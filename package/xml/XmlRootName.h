#pragma once
// A root element as a message names it, for telling a part whose root is not the one its relationship
// promises: its name as the text writes it, and the namespace that tells it apart from a root of the same
// name ("x:worksheet in the namespace urn:example" is no worksheet of a workbook).
#include <string>
#include <string_view>

#include "package/xml/XmlRootStart.h"

// "a:theme in the namespace http://..."; "worksheet in no namespace".
std::string shownRootName(std::string_view prefix, std::string_view localName, std::string_view namespaceUri);

// The root the first bytes show, named as above; empty when they do not show it whole.
std::string shownRootName(const XmlRootStart& root);
