#pragma once
// The charset an HTML text is read in. The program hands the parser one charset for the whole text (the
// parser never switches midway, XmlReadGuard.h), so that its markup is counted in the terms the parser reads
// it in: the one the text comes with, else the one it declares for itself in a meta element, found by a walk
// of its markup in the HTML dialect (MarkupWalker.h).
//
// The declared one is the charset libxml2's HTML parser would switch to itself, read as that parser reads
// it: from the first meta element, outside comments, scripts and styles, whose first charset attribute has
// a value, or whose first http-equiv attribute is "Content-Type" and whose first content attribute holds
// "charset" followed by '=' (or, with a blank after "charset", holds an '=' anywhere); the value after the
// '=' or of the charset attribute, without the spaces and tabs before it. Values are taken as written: an
// entity or character reference in one is not replaced.
#include <optional>
#include <string>
#include <string_view>

// The charset the text's first charset-declaring meta element names, each unit past ASCII as 0x80; none
// when no meta element declares one.
std::optional<std::string> htmlMetaCharsetOf(std::string_view text);

// The charset to read the text in: the one given (a content type's; empty for none), else none for a text
// that starts as UTF-16 (the parser tells it by its byte order mark), else the one a meta element declares, else UTF-8, as
// producers write HTML today (the parser itself would take Latin-1 past the first byte that is not UTF-8).
std::string htmlCharsetToRead(std::string_view text, const std::string& given);
