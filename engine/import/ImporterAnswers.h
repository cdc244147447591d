#pragma once
// Checks of what an importer left in the parameter block, made before the engine uses it. An answer
// that does not fit what the engine holds fails the file with 22 (unit "BEngineImp") instead of being
// read past the task's buffers.
#include <cstdint>

struct XParamBlock;

// textLength within the task's text buffer (32767 units), and a buffer behind any text.
void checkTextAnswer(const XParamBlock& block);
// sheetCount at most kMaxSheetCount (CImportEngine.h), the limit of the block's 16-bit sheet index; a
// workbook of more sheets fails with refuseSheetCount's reason.
void checkSheetCountAnswer(const XParamBlock& block);
// Fails the file because its sheets pass kMaxSheetCount, with a reason that names the limit.
[[noreturn]] void refuseSheetCount(std::int32_t line, const char* sourceName);
// backgroundLength within the side buffer (1024 bytes; 0 or less: no background), and a buffer behind it.
void checkBackgroundAnswer(const XParamBlock& block);
