#pragma once
// The ".rels" part that holds the relationships of a package part: "word/_rels/header1.xml.rels" for
// "word/header1.xml".
#include <libxml/tree.h>

#include <string>

std::string relationshipsPartOf(const std::string& partPath);

// The path of the part whose tree holds the node ("word/document.xml"): the URL its package parse gave
// the document; empty for a node of no part.
std::string partHolding(const xmlNode* node);
