#pragma once
// The openings of run groups composed last (CRTFFile::runGroupOpening), each kept with what it was
// composed from: what the run's form shows, whether a group of ours was around it and the words left
// unsaid there. Runs near one another mostly open alike (the text after a field's codes, a paragraph's
// mark after its text, a run cut where its text encoding changed), and composing an opening writes a
// dozen formatted words; an opening depends on nothing else the emitter changes while it writes a body,
// so a kept one is used again whenever those three are the same.
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "export/rtf/text/RTFUnsaidWords.h"
#include "model/records/character/XForm.h"

class RTFKeptOpening {
public:
    // The form with what an opening never shows cleared: where the run lies and what it holds (its
    // position, text encoding, anchor, picture, field and cell data) and its change marks. Runs differ
    // in these even where they look alike.
    static XForm shownPart(const XForm& form) {
        XForm shown = form;
        std::memset(shown.changeBits, 0, sizeof shown.changeBits);
        shown.uniqueBits = 0;
        shown.position = 0;
        shown.txtCode = 0;
        shown.txtType = 0;
        shown.txtData = 0;
        shown.picRect = {};
        shown.picData = nullptr;
        shown.fieldType = 0;
        shown.field = {};
        shown.ffData = {};
        shown.cellStyle = {};
        return shown;
    }

    // The opening kept for these, or null when none is kept for them. What forms show is compared byte
    // for byte: two forms read alike are copies of the same bytes, and any other difference only costs
    // composing the opening again.
    // The one found or kept last is asked first: runs near one another mostly open alike. No two kept
    // openings were composed from the same three, so any order finds the same one.
    std::optional<std::string_view> find(const XForm& shown, bool inGroup, RTFUnsaidWords unsaid) {
        const auto composedFrom = [&](const Kept& kept) {
            return kept.length != 0 && inGroup == kept.inGroup && unsaid.leftToRight == kept.unsaid.leftToRight &&
                   unsaid.noEmphasis == kept.unsaid.noEmphasis && std::memcmp(&shown, &kept.shown, sizeof shown) == 0;
        };
        for (std::size_t i = 0; i < openings.size(); ++i) {
            const std::size_t place = (last + i) % openings.size();
            if (!composedFrom(openings[place])) continue;
            last = place;
            return std::string_view(openings[place].bytes.data(), openings[place].length);
        }
        return std::nullopt;
    }
    // Keeps the opening composed for these in place of the one kept longest; one longer than the room
    // of a place is not kept. The openings are kept in the emitter itself, never in memory of their own:
    // blocks taken and given back while the body is written would scatter what the body keeps.
    void keep(const XForm& shown, bool inGroup, RTFUnsaidWords unsaid, std::string_view composed) {
        if (composed.empty() || composed.size() > kOpeningRoom) return;
        Kept& kept = openings[next];
        last = next;
        next = (next + 1) % openings.size();
        std::memcpy(kept.bytes.data(), composed.data(), composed.size());
        kept.length = composed.size();
        std::memcpy(static_cast<void*>(&kept.shown), &shown, sizeof shown);
        kept.inGroup = inGroup;
        kept.unsaid = unsaid;
    }

private:
    // Room for an opening of every word a run can state with room to spare: a longer one is composed
    // each time.
    static constexpr std::size_t kOpeningRoom = 400;
    struct Kept {
        std::size_t length = 0;  // 0: nothing kept here
        XForm shown;
        bool inGroup = false;
        RTFUnsaidWords unsaid;
        std::array<char, kOpeningRoom> bytes;
    };
    // A few: a paragraph's runs mostly take turns between a handful of looks (its text, a word set
    // apart, its mark).
    std::array<Kept, 4> openings;
    std::size_t next = 0;
    std::size_t last = 0;
};
