#pragma once
// Says when what the program handed the desktop to open (a converted file, a folder, an address, the user
// guide) could not be opened: the opener ends with a failure only after the program went on, so the
// program's loop gathers such endings and tells them together, in one message that names each item and
// what happened (no application opens it, or the application ended with an error). It waits while a
// batch runs (a batch's openings are told after it, once), while a modal window shows (so that the
// message never comes up behind one) and while an opener just started may still fail.
//
// Converted files whose type the desktop has no application for are never handed to an opener; they are
// noted by type and told in one sentence per type after the batch, with where an application is chosen,
// counting the documents and workbooks converted (a workbook's sheets are one workbook).
//
// A window that opens something itself (the preferences window's Open) tells its own openings' fate over
// itself, at once, while it shows: OpeningsToldInWindow.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/shell/Launcher.h"
#include "platform/windows/WindowSystem.h"

class NotOpenedNotice : public platform::LoopPoller {
public:
    // waitWhile answers whether a batch runs; none: never.
    explicit NotOpenedNotice(std::function<bool()> waitWhile = {});
    void service() override;

private:
    void gather();
    void tell();

    std::function<bool()> waitWhile;
    std::vector<platform::ItemNotOpened> gathered;
};

// While it lives, what its window handed the desktop to open and could not be opened is told at once,
// in a message over that window, rather than after the window has closed. It services itself in the
// loops of the window system in force.
class OpeningsToldInWindow : public platform::LoopPoller {
public:
    OpeningsToldInWindow();
    ~OpeningsToldInWindow();
    OpeningsToldInWindow(const OpeningsToldInWindow&) = delete;
    OpeningsToldInWindow& operator=(const OpeningsToldInWindow&) = delete;

    // The item (as the opener was given it) is this window's to tell.
    void opened(const std::string& item);
    bool claims(const std::string& item) const;
    void take(platform::ItemNotOpened item);
    void service() override;

private:
    std::vector<std::string> openedItems;
    std::vector<platform::ItemNotOpened> pending;
};

// The converted files of one original (a document, or a workbook with a file for each sheet) of the
// family (its name's string id) that were not opened: the desktop has no application for files with
// the extension (without the dot).
void noteNoApplicationForType(const std::string& extension, std::uint16_t familyNameId, std::int32_t files);

// The sentence that tells why the item (as the opener was given it) was not opened, naming it.
std::u16string notOpenedSentence(const platform::ItemNotOpened& item);
// The sentence that tells that the `files` converted from `originals` documents or workbooks with the
// extension were not opened, for want of an application, and where one is chosen (the family's
// preferences, or the desktop's default). It counts the documents and workbooks the person converted,
// and the files too where a workbook gave several.
std::u16string noApplicationForTypeSentence(const std::string& extension, std::uint16_t familyNameId,
                                            std::int32_t originals, std::int32_t files);
