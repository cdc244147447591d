#pragma once
// The formats "--to" names on the command line, and the families each one sets. A format is an
// exporter's name in any case ("text" for "Text"); it sets every family whose "Convert to" choices list
// that exporter (the exporters' offered-for flags), so "--to text" sets documents and workbooks alike.
//
// Several "--to" share the families out: a format that can write fewer families takes its own first
// ("--to text --to csv": workbooks to CSV, documents to text). Two formats left for one family, a
// format left with no family, or a name no exporter has is a usage error.
#include <string>
#include <vector>

#include "engine/RunChoices.h"

struct OutputFormatChoice {
    std::string problem;  // empty when the formats share the families out; else what is wrong
};

// Sets the exporter names of `runChoices` for the formats named, in the order they were given.
OutputFormatChoice chooseOutputFormats(const std::vector<std::string>& formats, RunChoices& runChoices);

// The formats "--to" takes, as a usage error lists them: "csv, rtf, text or unicode".
std::string outputFormatList();
// The formats of each family, as the usage lists them: "documents: rtf, text, unicode; workbooks: ...".
std::string outputFormatsByFamily();
