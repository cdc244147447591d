#pragma once
// Where "Questions or Problems?" leads: the page on problems in the Help folder beside the program
// ("/opt/app/Help/Questions or Problems.html"), the guide's section on problems as a page of its own, so
// that it opens at that section whatever the desktop's opener does with an address's anchor. Empty when
// the page is not there.
#include <string>
#include <string_view>

std::u16string problemsPagePath();

// True when the name, in the Help folder, is the page on problems: the Help menu lists it under its own
// command, not as a help document of its own.
bool isProblemsPage(std::u16string_view fileName);
