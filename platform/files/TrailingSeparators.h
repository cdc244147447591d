#pragma once
// The separators at the end of a path. Without them, "docs/" and "docs//" name the folder "docs", as the
// system reads them, and a walk or a comparison wants the name alone; the root keeps its one separator
// ("/" stays "/", "//" becomes "/"), having no name. With one, a folder is ready for names to be joined
// to it ("docs/" + "a.docx"). Text only: nothing here asks the system, so a path of any length is
// handled alike.
#include <string>
#include <string_view>

namespace platform {

std::string_view withoutTrailingSeparators(std::string_view path);
std::string withoutTrailingSeparators(std::string path);
// The same for a path held as UTF-16 text (the file records' form).
std::u16string withoutTrailingSeparators(std::u16string path);

// The path ending with a separator; an empty path stays empty (it names no folder).
std::string withTrailingSeparator(std::string path);

}  // namespace platform
