#pragma once
// A member whose data ends before the size its package states for it: there is nothing whole to hand
// out. The whole read (CUnzipper) and the stream (ZipMemberStream) raise it alike, of kind cutShort, with
// words that name the member and how far its data went, so the file is told what happened to it rather
// than the code 22 it shares with a missing object.
#include <cstdint>
#include <string>

// Raises CFail 22 (result::kNullObject) of kind cutShort: "it is damaged: the part 'word/document.xml' of
// its package is cut short: its data ends after 120 of the 5000 bytes its package states for it".
[[noreturn]] void raiseMemberCutShort(const std::string& member, std::uint64_t given, std::uint64_t stated,
                                      std::int32_t line);
