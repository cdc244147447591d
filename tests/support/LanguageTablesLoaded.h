#pragma once
// The program's language tables (the script of each character, the code page of each language), read from
// the build's run-time folder as the program reads them at its start, for as long as the object lives.
#include <memory>

#include "foundation/language/CLanguage.h"
#include "platform/files/Folders.h"
#include "tests/support/ReplacedFolders.h"

namespace testsupport {

class LanguageTablesLoaded {
public:
    LanguageTablesLoaded() {
        testsupport::replaceFolder(platform::Folder::Program, VDK_RUNTIME_DIR);
        tables = std::make_unique<CLanguage>();
    }
    ~LanguageTablesLoaded() {
        tables.reset();
        testsupport::replaceFolder(platform::Folder::Program, "");
    }
    LanguageTablesLoaded(const LanguageTablesLoaded&) = delete;
    LanguageTablesLoaded& operator=(const LanguageTablesLoaded&) = delete;

private:
    std::unique_ptr<CLanguage> tables;
};

}  // namespace testsupport
