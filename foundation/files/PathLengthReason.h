#pragma once
// Why a file or folder cannot be held for its length, told so that a person can count it: the name
// alone when the name is longer than the program holds, otherwise the whole path the program joins
// (the working folder before a relative path included), which is what the limit applies to.
#include <string>
#include <string_view>

// "its name is 300 characters long, more than the 255 characters Vostrandimeko holds", or
// "its whole path '/home/me/...' is 260 characters long, more than ...". A folder's path counts the
// separator that the paths of the files in it add, and its reason says that they cannot be reached.
std::u16string pathTooLongReason(std::u16string_view folder, std::u16string_view name, bool isFolder);
