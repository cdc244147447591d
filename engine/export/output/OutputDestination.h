#pragma once
// Where one file's output goes, handed to the engine with the file: beside its input (the desktop's
// placement, and the preferences' "Save files in" folder), into a folder a run chose (--outdir), to a
// file the run named (-o FILE), or to standard output. With it travel what to do when the output's name
// is taken already, the sheet of a workbook to write alone, and the name the output is told by while it
// is written. The engine alone names the output and decides skip, replace and number on the name it
// will write.
#include <cstdint>
#include <string>

#include "platform/files/FolderHandle.h"

// The code of a file the engine left unconverted because its output is there already (skip) or up to
// date (update); the failure's reason is the output's whole path. It is no failure of the file.
constexpr std::int16_t kOutputThereAlready = 32011;

// The name an output written to standard output goes by, with no folder: the engine tells it so among
// the outputs it wrote, and the report and the summary name standard output by it.
constexpr char16_t kStandardOutputName[] = u"-";

// What happens where the output's name is taken already: "number" writes the next free numbered name,
// "replace" puts the new output over the old one once it is whole, "skip" leaves the input unconverted,
// and "update" converts it only when its output is older than it (or missing).
enum class ExistingOutput : std::uint8_t { number, replace, skip, update };

struct OutputDestination {
    enum class Place : std::uint8_t { besideInput, intoFolder, namedFile, standardOutput };
    Place place = Place::besideInput;
    // Place::intoFolder: the folder, as the system's bytes, ending in '/'. Place::namedFile: the file's
    // whole path, as bytes (a regular file, or a FIFO or character device written straight).
    std::string path;
    ExistingOutput ifExists = ExistingOutput::number;
    // --sheet NAME-OR-NUMBER as typed; empty: every sheet.
    std::string sheet;
    // The name the output is told by while it is written ("report.txt" as typed); empty: its own path.
    std::u16string shownOutput;
    // Inputs of one run whose outputs would share a name (minutes.docx and minutes.xml going to one
    // folder) are ranked by their paths: the first (0) takes the plain name, the next "minutes1.rtf", and
    // so on, whichever converts first, so that a re-run of the same inputs finds each one's own output.
    // Numbered names of a rank begin at its own.
    std::int32_t nameRank = 0;
    // Place::intoFolder: the folder as the run made or found it below the folder it was given, held, so
    // that the output is written through it and never through a link put at its path; none where the run
    // reaches it by its path. folderProblem: why the run refused to make it (a link standing where the
    // folder would be made: error::kKindChanged), which fails the file; 0 otherwise.
    platform::FolderHandle folder;
    std::int16_t folderProblem = 0;

    bool besideInput() const { return place == Place::besideInput; }
};
