#pragma once
// The Word 2003 XML importer ("Word2003"): the WordprocessingML importer with its own identify test.
// A file is taken when its first bytes start a Word 2003 XML document (Word2003Signature.h: with or without
// a byte-order mark or an XML declaration, in UTF-8 or UTF-16); any other file is refused with 32003 (unit
// "BL_WinWord2003(imp)"), silently.
#include "import/wordml/CWordMLImporter.h"

class CWinWord2003Importer : public CWordMLImporter {
public:
    using CWordMLImporter::CWordMLImporter;

protected:
    void identifyFile(const PascalWString& name, const PascalWString& folder, std::int16_t isQuick) override;
};

// The registry's factory: a new importer, or null without memory.
CBaseTranslator* makeWord2003Importer(const TranslatorDescriptor* descriptor);
