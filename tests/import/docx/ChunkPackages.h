#pragma once
// Packages that embed documents (w:altChunk) for the tests of the embedding: a main part's XML, the
// relationships and content types that name each embedded part, and the package zipped.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/PascalWString.h"
#include "package/CRelationshipsTable.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace chunkpackages {

using Parts = std::map<std::string, std::string>;

inline const std::string kNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
inline const std::string kChunkType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/aFChunk";
inline const std::string kDocxType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

inline std::string paragraph(const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }
inline std::string chunkElement(const std::string& id) { return "<w:altChunk r:id=\"" + id + "\"/>"; }
inline std::string mainPart(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document" + kNamespaces + "><w:body>" + body +
           "</w:body></w:document>";
}

// A part's relationships, id to (type, target).
inline std::string relationships(const std::map<std::string, std::pair<std::string, std::string>>& targets) {
    std::string xml = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto& [id, typeAndTarget] : targets)
        xml += "<Relationship Id=\"" + id + "\" Type=\"" + typeAndTarget.first + "\" Target=\"" + typeAndTarget.second + "\"/>";
    return xml + "</Relationships>";
}

// The package's content types: each part named to its type.
inline std::string contentTypes(const std::map<std::string, std::string>& types) {
    std::string xml = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    for (const auto& [part, type] : types) xml += "<Override PartName=\"/" + part + "\" ContentType=\"" + type + "\"/>";
    return xml + "</Types>";
}

// A package of main part `body` that embeds each part of `chunks` (its name in word/ to its content type
// and bytes) by the id "rId" + its name; the parts named in `missing` are named but not there.
inline Parts packageWith(const std::string& body, const std::map<std::string, std::pair<std::string, std::string>>& chunks,
                  const std::vector<std::string>& missing = {}) {
    Parts parts{{"word/document.xml", mainPart(body)}};
    std::map<std::string, std::pair<std::string, std::string>> targets;
    std::map<std::string, std::string> types;
    for (const auto& [name, typeAndBytes] : chunks) {
        targets["rId" + name] = {kChunkType, name};
        types["word/" + name] = typeAndBytes.first;
        parts["word/" + name] = typeAndBytes.second;
    }
    for (const std::string& name : missing) {
        targets["rId" + name] = {kChunkType, name};
        types["word/" + name] = "text/html";
    }
    parts["word/_rels/document.xml.rels"] = relationships(targets);
    parts["[Content_Types].xml"] = contentTypes(types);
    return parts;
}

inline std::string zipBytes(const testsupport::TemporaryFolder& folder, const Parts& parts) {
    static int made = 0;
    const std::string path = folder.file("part" + std::to_string(++made) + ".zip");
    testsupport::ZipBuilder zip(path);
    for (const auto& [name, bytes] : parts) zip.add(name, bytes);
    EXPECT_TRUE(zip.close());
    return testsupport::readBytes(path);
}

// The parts written as the folder's "host.docx" and opened as the importer opens a package.
inline std::unique_ptr<CRelationshipsTable> openHostPackage(const testsupport::TemporaryFolder& folder, const Parts& parts) {
    testsupport::writeBytes(folder.file("host.docx"), zipBytes(folder, parts));
    PascalWString name{};
    PascalWString path{};
    assignCString(name, "host.docx");
    assignCString(path, folder.path().c_str());
    auto package = std::make_unique<CRelationshipsTable>();
    package->openPackage(&name, &path, "word", 0);
    return package;
}

}  // namespace chunkpackages
