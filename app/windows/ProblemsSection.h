#pragma once
// Where "Questions or Problems?" leads: the user guide beside the program, at its section on problems,
// as a file address ("file:///opt/app/Help/User%20Guide.html#problems"). Empty when the guide is not
// there.
#include <string>

std::u16string problemsSectionAddress();
