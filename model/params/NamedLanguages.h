#pragma once
// The languages a document names (its defaults and its runs), kept in its head as one text of language
// ids: a writer of 8-bit text writes the whole file in one of their code pages, since a file that mixes
// code pages is one that no reader can decode. The importer notes each language as it meets it; only the
// first language of each code page is kept, so the text stays short whatever the document names.
#include <cstdint>
#include <vector>

#include "model/records/XHead.h"

// Adds the language to the head's list unless a language of its code page is there already, or the
// list has no room left (it holds every code page the languages map to long before that).
void noteNamedLanguage(XHead& head, std::int16_t languageId);

// The languages of the head's list, in the order they were noted. The list comes from a stored file:
// anything in it that is not a language id (a word, a number past 16 bits) is passed over.
std::vector<std::int16_t> namedLanguages(const XHead& head);
