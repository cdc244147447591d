#pragma once
// A script's run never writes where it reads. -o FILE, --report FILE or --outdir DIR that names one of
// the files the run converts, or a report that names the -o output, would truncate or replace what the
// run is about to read or write: `--report a.docx a.docx` would empty the document before converting it.
// Such a run is refused before anything is read or written.
//
// Two names cross when they name one item on disk, however each is spelled ("./a.docx" and "a.docx", a
// hard link, a symbolic link to it); two names of items not there yet cross when they name one folder
// and the same name in it. Standard input ("-") and standard output ("-") have no path to cross.
#include <string>
#include <vector>

#include "app/jobs/JobFiles.h"

struct CommandLineRequest;

// inputs: the files the run converts, its arguments and the files its walks found, each by the path it
// is opened by (relative to the working folder, or whole). Answers the line that refuses the run ("--report
// 'r.jsonl' names 'a.docx', a file to convert: ..."), empty when no option names an input.
std::string crossedPathsProblem(const CommandLineRequest& request, const std::vector<JobFile>& inputs);
