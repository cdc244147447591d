#pragma once
// Output file names. The name of an output is the input's name (or a sheet's name, or the date) cut at
// its last '.', then, with unique naming, the smallest number that makes it free, then the exporter's
// suffix: "Report.docx" gives "Report.rtf", or "Report2.rtf" when Report.rtf and Report1.rtf exist.
//
// Every name is kept within what a file system takes, 255 bytes (FileNameFit.h). A name that would be
// longer is shortened at the end of its base, never inside a character, so the number and the suffix stay
// whole; the functions that name an output say when they shortened it, so that the file tells it (an
// output whose name lost its end is not where the person looks for it by its input's name).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/files/FileNameFit.h"
#include "foundation/files/FirstFreeName.h"
#include "foundation/text/PascalWString.h"

struct TranslatorDescriptor;

// What of the given name becomes the output's base: a document's name loses its extension ("Report.docx"
// gives "Report"); a sheet's name is kept whole, dots and all ("v1.2" gives "v1.2.csv").
enum class NameBase : std::uint8_t { kWithoutExtension, kWhole };

// Whether a candidate name is already taken in the folder.
using NameTaken = std::function<bool(const PascalWString& name, const PascalWString& folder)>;

// What the exporter's outputs end with: its descriptor's suffix when it gives one (".csv"), else a dot and
// the extension of its first rule; empty when it has neither.
std::u16string outputSuffix(const TranslatorDescriptor& descriptor);

// True when a file, a folder or a symbolic link (its target there or not) of that name stands in the
// folder.
bool nameExistsOnDisk(const PascalWString& name, const PascalWString& folder);

// The part of a name that becomes an output's base: the name cut at its last '.' ("minutes" of
// "minutes.docx"), or whole (NameBase::kWhole, or a name without a '.').
std::u16string outputNameBase(std::u16string_view name, NameBase nameBase = NameBase::kWithoutExtension);

// What of an input's name its outputs' names keep, whichever exporter writes them: its base, shortened as
// the longest suffix of the program's exporters would shorten it. Inputs of one folder whose kept bases
// agree could be given one output name, so a run numbers them apart: two long names that differ only past
// the limit are otherwise given the same shortened one.
std::u16string keptOutputNameBase(std::u16string_view inputName);

// An output's plain name ("minutes.rtf", "-o out.txt"'s "out.txt") with a number put before its last '.'
// as every numbered output is named: 0 gives the plain name, 1 "minutes1.rtf", 2 "minutes2.rtf".
PascalWString numberedOutputName(std::u16string_view plainName, std::int32_t number);
// True when numberedOutputName shortened that name's stem to make room for the number: the plain name
// with the number put in would pass the limit.
bool numberedOutputNameShortened(std::u16string_view plainName, std::int32_t number);
// The pattern of those names from `first` to `last`; its views are into plainName, which must outlive it.
NumberedNamePattern numberedOutputNames(std::u16string_view plainName, std::int32_t first, std::int32_t last);

// Rewrites name into the output name for the exporter's descriptor. With dateNames the base is the
// current local time instead of the name. With unique the plain name is tried first, then the base
// followed by 1, 2, ... until isTaken says no (the numbered-name search of FirstFreeName.h). Answers
// true when the name's base was shortened to keep the name within the limit.
bool makeOutputName(const TranslatorDescriptor& descriptor, PascalWString& name, const PascalWString& folder,
                    bool unique, bool dateNames, const NameTaken& isTaken,
                    NameBase nameBase = NameBase::kWithoutExtension);

// Tests stand for another run that takes a name between the look that found it free and this run's claim
// of it: the hook runs there, with the name and its folder. An empty hook ends it.
using NameClaimRace = std::function<void(const PascalWString& name, const PascalWString& folder)>;
void setNameClaimRaceForTesting(NameClaimRace hook);
// Where the engine claims a name it chose: runs the tests' hook, when there is one.
void runNameClaimRace(const PascalWString& name, const PascalWString& folder);

// A sheet's stored name (UTF-8, may be empty) made into a visible file name of its own: the characters a
// file name cannot hold ('/', NUL) and control characters (a tab, a line end) are left out, and so are
// the dots it starts with, which would hide the file (".hidden" gives "hidden"); what is then empty
// becomes "Sheet<n>" with n = sheetIndex + 1. Every other character stays, dots included.
PascalWString safeSheetName(const char* storedName, std::int32_t sheetIndex);
// The same name before safeSheetName keeps it within a file name's length, so that a name that lost
// characters is told apart from one cut for its length (SheetFileName.h).
std::u16string visibleSheetName(const char* storedName, std::int32_t sheetIndex);
