/*
 * Holds nothing but string constants, which throwing code passes along with __LINE__ so that a
 * failure can say where it arose; StopPoll.cpp, ByteBuffer.cpp and CUnicode.cpp pass theirs this
 * way. Being inline, each constant is one object across the whole program. Its literal lives as
 * long as the program, so a failure may keep the bare pointer without copying or freeing it.
 */
#pragma once
// The source units that failures name ("error N at UNIT:LINE"). Several files make up one unit, so each
// name is one constant here rather than a copy in every file: files compiled together in one unity
// unit would otherwise define the same file-local name twice.
namespace unit {

// The text, not the identifier, is what a failure carries: renaming a constant leaves reports
// alone, while editing its literal changes them.
inline constexpr const char* kAboutWindow = "BAboutWindow";
inline constexpr const char* kArray = "BArray";
inline constexpr const char* kArray1 = "BArray1";
inline constexpr const char* kArrays = "BArrays";
// ByteBuffer.cpp raises under this name, so a base64 call that runs out of memory names the
// codec's unit, not its caller's.
inline constexpr const char* kCodec = "BCodec";
inline constexpr const char* kCommon = "BCommon";
inline constexpr const char* kDemoWindow = "BDemoWindow";
inline constexpr const char* kEngine = "BEngine";
inline constexpr const char* kExportEngine = "BEngineExp";
inline constexpr const char* kImportEngine = "BEngineImp";
inline constexpr const char* kExporter = "BExporter";
inline constexpr const char* kFile = "BFile";
inline constexpr const char* kHeaderFooter = "BHeaderFooter";
inline constexpr const char* kImporter = "BImporter";
inline constexpr const char* kCsvExport = "BL_CSV(exp)";
inline constexpr const char* kEncryptedImport = "BL_Encrypted(imp)";
inline constexpr const char* kRtfExport = "BL_RTF(exp)";
inline constexpr const char* kTextExport = "BL_TEXT(exp)";
inline constexpr const char* kUnicodeExport = "BL_Unicode(exp)";
inline constexpr const char* kWinWord2003Import = "BL_WinWord2003(imp)";
inline constexpr const char* kWinWord2007Import = "BL_WinWord2007(imp)";
inline constexpr const char* kWordMLImport = "BL_WordML(imp)";
inline constexpr const char* kXLMLImport = "BL_XLML(imp)";
inline constexpr const char* kLanguage = "BLanguage";
inline constexpr const char* kMainWindow = "BMainWindow";
inline constexpr const char* kPPS = "BPPS";
inline constexpr const char* kPicture = "BPicture";
inline constexpr const char* kPrefWindow = "BPrefWindow";
inline constexpr const char* kPropertyParts = "BPropertyParts";
inline constexpr const char* kRandom = "BRandom";
inline constexpr const char* kReadProgress = "BReadProgress";
inline constexpr const char* kRelationship = "BRelationship";
// StopPoll.cpp gives this for a failure of the poll's question; a Stop itself is raised under the
// caller's unit.
inline constexpr const char* kStopPoll = "BStopPoll";
inline constexpr const char* kStorage = "BStorage";
inline constexpr const char* kStory = "BStory";
inline constexpr const char* kTable = "BTable";
inline constexpr const char* kTheme = "BTheme";
inline constexpr const char* kTranslator = "BTranslator";
inline constexpr const char* kUnicode = "BUnicode";
inline constexpr const char* kUnzip = "BUnzip";
inline constexpr const char* kWindows = "BWindows";
inline constexpr const char* kXmlRead = "BXmlRead";
inline constexpr const char* kTirma = "Tirma";

}  // namespace unit
