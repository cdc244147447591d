#pragma once
// Output files written under a temporary name in their target folder and put in place only when the
// whole export succeeded. A file of the final name that stands there before is kept as it is until
// commit replaces it; discarding (or destroying the staging) deletes every temporary file, so a failed
// export leaves no partial file behind.
//
// The temporary names are hidden (".Vostrandimeko temporary file 1"), so that no folder walk, another
// run's among them, takes a file being written for an input. A run that makes its names unique claims
// the final name first (claim): the name is made there, empty, where nothing stands, so that of two runs
// choosing one name at once only one has it, and commit then puts the staged file in place of its own
// claim.
#include <cstdint>
#include <vector>

#include "engine/export/output/OutputPlacementNotice.h"
#include "foundation/files/FileSpec.h"
#include "foundation/files/HeldNumbers.h"
#include "platform/files/FileSystem.h"
#include "platform/files/InProgressFiles.h"
#include "foundation/text/PascalWString.h"

class OutputStaging {
public:
    OutputStaging() = default;
    ~OutputStaging();
    OutputStaging(const OutputStaging&) = delete;
    OutputStaging& operator=(const OutputStaging&) = delete;

    // Creates a new empty temporary file in folder that stands for name until commit, and answers its
    // FileSpec (the file the exporter opens). Raises CFail with the file's code when it cannot be made.
    FileSpec stage(const PascalWString& name, const PascalWString& folder);
    // True when a staged file will take that name in that folder.
    bool holds(const PascalWString& name, const PascalWString& folder) const;
    // Claims the name in the folder where nothing stands: an empty file of that name, which commit
    // replaces and discard removes. False when something stands there (another run may have taken the
    // name since it was chosen); a failure to make it raises CFail with its code.
    bool claim(const PascalWString& name, const PascalWString& folder);
    // The staged files and the names they take, as commit would put them in place; raises CFail with the
    // file's code when a staged file cannot be looked at.
    OutputPlacements placements(bool workbook) const;
    // Puts every staged file in place of its name, in the order staged. Raises the first failure; the
    // files not yet in place stay staged (and are discarded).
    void commit();
    // Deletes every staged temporary file and every claim no staged file took; it needs no memory.
    void discard();

private:
    struct Entry {
        PascalWString temporaryName;
        PascalWString finalName;
        PascalWString folder;
        platform::NativePath temporaryPath;
        platform::InProgressFile inProgress;
    };
    struct Claim {
        PascalWString name;
        PascalWString folder;
        platform::NativePath path;
        platform::InProgressFile inProgress;
    };
    void forgetClaim(const PascalWString& name, const PascalWString& folder);

    std::vector<Entry> entries;
    std::vector<Claim> claims;  // claimed names not yet taken by their staged file
    HeldNumbers stagedNumbers;  // the temporary names' numbers of the entries
};
