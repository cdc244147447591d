#pragma once
// Output files have no name until they are whole. Each output is written as a file no name reaches,
// made in the folder it goes to (platform/files/UnplacedOutput.h), and linked under its name only when
// the whole export succeeded; a workbook's folder of sheets is written under a hidden name beside its
// place and renamed into place. Standard output, a FIFO or a character device is written straight, in
// order, and nothing is kept. So no ending of a conversion, a SIGKILL or a power cut included, leaves an
// empty or partial file under an output's name, and a failed export leaves an earlier file of that name
// as it was.
//
// Where the name is taken when the output is put in place, the destination's rule decides
// (OutputDestination.h): number takes the next name the engine's numbering gives, replace puts the new
// output over the old one in one step, skip and update leave the old one and answer skipped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/export/output/OutputDestination.h"
#include "engine/export/output/OutputPlacementNotice.h"
#include "foundation/files/FileSpec.h"
#include "foundation/text/PascalWString.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/InProgressFiles.h"
#include "platform/files/UnplacedOutput.h"

class OutputStaging {
public:
    // What commit does where an output's name is taken.
    struct Rule {
        ExistingOutput ifExists = ExistingOutput::number;
        // For update: the input's modification time in nanoseconds; an output as new as it or newer is
        // up to date.
        std::int64_t inputModified = 0;
        // For number: the name to try in place of one found taken (the engine's numbering).
        std::function<PascalWString(const PascalWString& taken)> nextName;
    };
    enum class Outcome { placed, skipped };

    OutputStaging() = default;
    ~OutputStaging();
    OutputStaging(const OutputStaging&) = delete;
    OutputStaging& operator=(const OutputStaging&) = delete;

    // Makes the file that stands for name in folder until commit, and answers its FileSpec (the file the
    // exporter opens). A sheet of the folder of sheets staged by stageFolderOfSheets is made in its hidden
    // folder under its own name. Raises CFail with the file's code when it cannot be made.
    // Where `held` holds the folder, the file is made and put in place through that handle.
    FileSpec stage(const PascalWString& name, const PascalWString& folder,
                   const platform::FolderHandle& held = platform::FolderHandle{});
    // The folder of sheets that commit puts at name in folder: made hidden beside its place.
    // Where `parent` holds the folder, its path must still lead to that folder when the folder of sheets is
    // made and when it is put in place, or the file fails (the folder of sheets goes by the path).
    void stageFolderOfSheets(const PascalWString& name, const PascalWString& folder,
                             const platform::FolderHandle& parent = platform::FolderHandle{});
    // The output goes straight where it is written (standard output, a FIFO, a character device): the
    // staging holds the descriptor from now on and closes it when it is done (never 0 to 2).
    void takeStraightOutput(int descriptor);
    bool writesStraight() const { return straightDescriptor >= 0; }
    // The file the exporter opens for the straight output: its descriptor.
    FileSpec stageStraight() const;
    // True when a staged file will take that name in that folder.
    bool holds(const PascalWString& name, const PascalWString& folder) const;
    // The staged files and the names they take, as commit would put them in place; raises CFail with the
    // file's code when a staged file cannot be looked at.
    OutputPlacements placements(bool workbook) const;
    // Puts every staged output in place by the rule. Raises the first failure; what is not in place is
    // discarded. Skipped: the rule left what stood at a name, and nothing was put in place.
    Outcome commit(const Rule& rule);
    // The name and folder the first output (or the folder of sheets) took at commit.
    const PascalWString& placedName() const { return topName; }
    const PascalWString& placedFolder() const { return topFolder; }
    // The folder of sheets as its files' records name it: its final path when that fits the record,
    // otherwise the folder held by descriptor from the moment it is made, told by its final path.
    const PascalWString& sheetsFolderOfRecords() const { return sheetsRecordFolder; }
    // Gives up every staged file and the hidden folder of sheets.
    void discard();

private:
    void raiseIfSheetsParentMoved() const;
    struct Entry {
        PascalWString finalName;
        PascalWString folder;
        platform::UnplacedFile file;      // an output of its own
        platform::NativePath sheetPath;   // a sheet in the hidden folder: its path there
    };
    std::u16string sheetsFolderPath() const;  // the folder of sheets' final path, ending in '/'
    Outcome placeUnder(PascalWString& name, const PascalWString& folder, const Rule& rule,
                       const std::function<int(const std::string&, bool replacing)>& put);

    std::vector<Entry> entries;
    platform::UnplacedFolder sheetsFolder;
    platform::FolderHandle sheetsParent;  // the folder of sheets' folder, where it is held
    PascalWString sheetsRecordFolder{};
    PascalWString topName{};
    PascalWString topFolder{};
    int straightDescriptor = -1;
};
