#pragma once
// Where a batch's or a run's converted files went, as its summary names it, told from the outputs its
// conversions wrote: when the run chose the place of every one of them (--outdir, -o FILE, standard
// output), the folder that holds them all (an output that takes a numbered name, or goes into a folder
// below a walked one, is still in it), or standard output when every one went there. Outputs of files
// written to a folder beside one written to standard output are told by their folder. When the
// preferences placed any (beside its input, in the "Save files in" folder, or the converted-files folder
// instead), the summary says what the preferences say, as it always does.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/PascalWString.h"

struct RunOutputPlace {
    enum class Kind { asPreferred, folder, standardOutput };
    Kind kind = Kind::asPreferred;
    PascalWString folder{};  // with Kind::folder: its whole path, ending in '/'
};

// outputs: the whole paths of the outputs written ("-" for standard output); runPlaced: how many of them
// went where the run chose.
RunOutputPlace runOutputPlace(const std::vector<std::u16string>& outputs, std::int32_t runPlaced);
