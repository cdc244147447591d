#pragma once
// -o FILE names the output's file whole: a name longer than its folder's file system takes is refused
// before anything is read, saying so, and never shortened. The person chose that name; a file under
// another would not be the one asked for (a script would look for it in vain). An output the program names
// itself is shortened instead, and told (OutputNaming.h).
//
// What a folder takes is what the system says of it (pathconf's longest name), never more than the 255
// bytes a name may have anywhere in the program (FileNameFit.h). A folder the system cannot be asked
// about (one not there yet, or too deep to name in one path) takes those 255.
#include <string>

// typed: -o's value as typed; path: the same joined to the working folder. Answers the line that refuses
// the run ("--output 'aaa…a.txt' names a file whose name is 300 bytes long, ..."), empty when the name fits.
std::string longOutputNameProblem(const std::string& typed, const std::string& path);
