#pragma once
// Collects the text of every message window the program shows, in order.
#include <cstdint>
#include <string>
#include <vector>

#include "app/windows/CMessageWindow.h"
#include "platform/windows/WindowSystem.h"

namespace testsupport {

struct ToldMessages : platform::WindowObserver {
    std::vector<std::string> texts;
    void itemTextChanged(platform::Dialog*, const std::string& name, std::uint16_t id, const std::string& text) override {
        if (name == "MessageWindow" && id == messagewindow::kText) texts.push_back(text);
    }
};

}  // namespace testsupport
