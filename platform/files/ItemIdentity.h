#pragma once
// Which item the system means by a path or a handle: its device and inode. Two that answer the same pair
// name one item (a folder a mount shows inside itself, a folder reached by two paths, a held folder and
// the path it was opened by while nothing has replaced it).
#include <cstdint>

namespace platform {

struct ItemIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const ItemIdentity&) const = default;
};

}  // namespace platform
