#pragma once
// The number a cell's value stands for. A sheet's values are nearly all plain decimals ("1", "-0.25",
// "442433.81"); those are read straight from the queued text, the rest as parseDouble reads them (white
// space, '+', exponents, "inf"), with a unit beyond ASCII standing as '?'. A number past the double's
// range ("1e400", "-1.797693134862316E+308") reads as an infinity of its sign, which a cell shows as
// "#NUM!"; one too small for it reads as 0.
#include <string_view>

double readCellNumber(std::u16string_view text);
