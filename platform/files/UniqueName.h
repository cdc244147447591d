#pragma once
// A new file or folder under a name that ends in six random characters, made only where nothing stands
// (mkostemp and mkdtemp, for a path of any length: ReachedParent.h). Letters and digits only, so that the
// name needs no quoting anywhere it is told.
#include <string>

namespace platform {

// `path` ends in "XXXXXX", which becomes the six characters of the folder made, private to this user
// (0700). 0, or the errno that says why none could be made.
int makeUniqueFolder(std::string& path);
// The same for an empty file, opened for reading and writing (0600, closed on exec) as `descriptor`.
int makeUniqueFile(std::string& path, int& descriptor);
// A new name inside the folder open as `folder` for the file `source` names (a path through which this
// process reaches it, such as "/proc/self/fd/N"): `name` ends in "XXXXXX", which becomes six characters.
int linkUnderNewName(int folder, std::string& name, const std::string& source);

}  // namespace platform
