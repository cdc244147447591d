// A Word 2003 list whose bullet is a picture, converted by the program to RTF: the bullet's picture is
// written in the list table's picture group and the level names it.
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/support/Base64Text.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PictureFixtures.h"

namespace {

using testsupport::base64Of;

// The list works through a chain of ids that must agree: the paragraph's w:ilfo 1 picks the
// w:list, its w:ilst 0 picks the w:listDef, and that level's w:lvlPicBulletId 0 picks the
// w:listPicBullet. The shape's v:imagedata finds its bytes by the w:binData name, so both must
// spell it alike. The GIF goes in as base64, since XML text can't hold raw bytes.
std::string pictureBulletDocument(const picturefixtures::Bytes& gif) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\""
           " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
           "<w:lists><w:listPicBullet w:listPicBulletId=\"0\"><w:pict><w:binData w:name=\"wordml://bullet.gif\">" +
           base64Of(gif) +
           "</w:binData><v:shape id=\"_x0000_i1025\" type=\"#_x0000_t75\" style=\"width:9pt;height:9pt\">"
           "<v:imagedata src=\"wordml://bullet.gif\" o:title=\"\"/></v:shape></w:pict></w:listPicBullet>"
           "<w:listDef w:listDefId=\"0\"><w:plt w:val=\"SingleLevel\"/><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
           "<w:nfc w:val=\"23\"/><w:lvlText w:val=\"\xEF\x82\xB7\"/><w:lvlPicBulletId w:val=\"0\"/></w:lvl></w:listDef>"
           "<w:list w:ilfo=\"1\"><w:ilst w:val=\"0\"/></w:list></w:lists><w:body>"
           "<w:p><w:pPr><w:listPr><w:ilvl w:val=\"0\"/><w:ilfo w:val=\"1\"/></w:listPr></w:pPr>"
           "<w:r><w:t>Bulleted</w:t></w:r></w:p></w:body></w:wordDocument>\n";
}

class PictureBulletConversionTest : public apptest::ProgramRunTest {};

TEST_F(PictureBulletConversionTest, ThePictureBulletReachesTheListTableOfTheRTF) {
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("bullets.xml"),
                                        pictureBulletDocument(picturefixtures::gifPicture(12, 12))));
    // Set before the run, because the command line below names no format.
    convertDocumentsTo("RTF");
    const apptest::RunResult result = run({"bullets.xml"});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string rtf = testsupport::readBytes(temporary.file("bullets.rtf"));
    const std::size_t group = rtf.find("{\\*\\listpicture");
    ASSERT_NE(group, std::string::npos) << rtf.substr(0, 2000);
    // A GIF goes out converted to PNG, at the size the bullet's shape gives it (9 pt = 180 twips).
    const std::size_t picture = rtf.find("{\\pict", group);
    // This must stop the test: substr throws std::out_of_range when given npos.
    ASSERT_NE(picture, std::string::npos);
    // The keywords must stand within 200 characters of the group's opening, so those of a picture
    // far behind it don't count.
    const std::string head = rtf.substr(picture, 200);
    EXPECT_NE(head.find("\\pngblip"), std::string::npos) << head;
    EXPECT_NE(head.find("\\picwgoal180"), std::string::npos) << head;
    // Looked for in the whole text, since the level stands outside the picture group; its number
    // counts the group's pictures from 0.
    EXPECT_NE(rtf.find("\\levelpicture0"), std::string::npos);
}

}  // namespace
