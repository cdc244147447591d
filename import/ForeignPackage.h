#pragma once
// A zip that is no Office package, given under a document's or a workbook's name: an OpenDocument file
// names its kind in its "mimetype" member, and a zip with neither "[Content_Types].xml" nor any of an
// Office package's folders holds no Office document at all. Telling the user what the file is helps more
// than calling it damaged.
#include <optional>
#include <string>

class CRelationshipsTable;

// The reason to tell for a package that lacks its main part: the kind of file it is, when it is no
// Office package; no value for an Office package (which is then damaged: MissingMainPartReason.h).
std::optional<std::u16string> foreignPackageReason(CRelationshipsTable& package);

// The reason to tell for a main part that cannot be read as XML: the kind of document it is, when the
// package's content types give it the type of a main part that is no XML (an Excel binary workbook's);
// no value otherwise (the part is then damaged).
std::optional<std::u16string> foreignMainPartReason(CRelationshipsTable& package, const std::string& mainPart);
