#pragma once
// The namespaces of the two Word vocabularies the importers read, as the tests' documents bind them.
#include <string>

namespace importtest {

inline const std::string kWordprocessingMLNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline const std::string kWord2003Namespace = "http://schemas.microsoft.com/office/word/2003/wordml";

}  // namespace importtest
