#pragma once
// The frame of the properties pass of a Word 2007 package: the property parts are read one after the
// other, each parsed, its root checked, its walk run and its tree released before the next part is
// opened. Every part is optional and carries no text: one that is missing (and named by no relationship)
// or has another root is passed over without a message; one that is damaged, or named but missing, is
// left out with a warning in the block, in the words of its role. A failure raised by a walk releases the part and goes on to the caller; the
// parts after it are not read.
#include <libxml/tree.h>

#include <functional>
#include <initializer_list>

#include "import/PartProblems.h"

class CRelationshipsTable;
struct XParamBlock;

struct PropertyPart {
    const char* path;        // inside the package: "docProps/app.xml"
    const char* rootPrefix;  // the root's namespace (XmlNamespaces.h), null for any
    const char* rootName;
    std::function<void(const xmlNode* root)> walk;
    bool named = false;  // a relationship names it, rather than its conventional path
    PartRole role = PartRole::formatting;  // the settings: formatting; the package's properties: properties
};

void readPropertyParts(CRelationshipsTable& package, XParamBlock& block, std::initializer_list<PropertyPart> parts);

// The package's own properties, which Word 2007 documents and workbooks share: the extended properties
// (the expected length of the text) and the core properties (title, author, dates), each where the
// package relationships name it, else at its conventional path.
void readPackageProperties(CRelationshipsTable& package, XParamBlock& block);
