/*
 * Cuts a list at each ';' and keeps the trimmed items that are not empty.
 */
#include "platform/text/SemicolonList.h"

#include "platform/text/LineBlanks.h"

namespace platform {

std::vector<std::string> semicolonListItems(std::string_view list) {
    std::vector<std::string> items;
    while (!list.empty()) {
        const std::size_t semicolon = list.find(';');
        const std::string_view item = trimmedLine(list.substr(0, semicolon));
        if (!item.empty()) items.emplace_back(item);
        // Without a further ';' the item was the whole rest, so dropping it all ends the loop.
        list.remove_prefix(semicolon == std::string_view::npos ? list.size() : semicolon + 1);
    }
    return items;
}

}  // namespace platform
