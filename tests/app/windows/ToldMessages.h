#pragma once
// Collects the text of every message window the program shows, in order, and the lists of files under them.
#include <cstdint>
#include <string>
#include <vector>

#include "app/windows/CMessageWindow.h"
#include "platform/windows/WindowSystem.h"

namespace testsupport {

struct ToldMessages : platform::WindowObserver {
    std::vector<std::string> texts;
    std::vector<std::string> lists;  // the lists of files that messages naming them show under their text
    void itemTextChanged(platform::Dialog*, const std::string& name, std::uint16_t id, const std::string& text) override {
        if (name == "MessageWindow" && id == messagewindow::kText) texts.push_back(text);
        if (name == "MessageWindow" && id == messagewindow::kFileList && !text.empty()) lists.push_back(text);
    }
};

}  // namespace testsupport
