#pragma once
// An output whose name is not its input's: two inputs of one stem in one folder ("lists.docx" and
// "lists.xml" give "lists.rtf" and "lists1.rtf"), a name shortened for the file system, a date name.
// Its name alone no longer says which input it came from, so wherever it is named (the progress line,
// the log, the summary) that input is named beside it. An output named as expected is told by its name
// alone.
#include <string>
#include <string_view>

// Whether the output's name is the input's stem (the name cut at its last '.') followed by nothing or
// by an extension: "lists.rtf" and "lists" for "lists.docx", but not "lists1.rtf" or "2026-01-02.rtf".
bool outputNamedAsInput(std::u16string_view outputName, std::u16string_view inputName);

// The output as it is named where its name differs from its input's: "lists1.rtf (from lists.xml)".
// Both are shown names (the paths messages name them by); without an input, the output's name alone.
std::u16string outputWithOrigin(const std::u16string& shownOutput, const std::u16string& shownInput);
