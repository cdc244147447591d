#pragma once
// The content types a package gives its parts ("[Content_Types].xml"): by the part's own name (an
// Override) or by its extension (a Default). The part is read once into a lookup; part names and
// extensions compare without regard to case, as package part names do.
#include <map>
#include <optional>
#include <string>

class CRelationshipsTable;

class PartContentTypes {
public:
    // The package's content types; none when the part is missing or cannot be read.
    static PartContentTypes readFrom(CRelationshipsTable& package);

    // The content type an Override gives the part ("word/document.xml"); no value without one.
    std::optional<std::string> overrideFor(const std::string& part) const;
    // The Override's content type, else the Default's for the part's extension; no value without either.
    std::optional<std::string> typeOf(const std::string& part) const;

private:
    std::map<std::string, std::string> overrides;  // by the part's name without its leading '/', in lower case
    std::map<std::string, std::string> defaults;   // by the extension without its '.', in lower case
};

// The media type of a content type, without its parameters and in lower case ("text/plain" for
// "Text/Plain; charset=UTF-8").
std::string mediaTypeOf(const std::string& contentType);

// The value of a content type's parameter ("windows-1251" for charset in "text/plain; charset="windows-1251""),
// its quotes taken away; empty when it has none.
std::string contentTypeParameter(const std::string& contentType, const std::string& name);
