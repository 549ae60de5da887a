// The records a window keeps to tie its gadgets together: gadget groups and key bindings.
#pragma once

#include <cstdint>
#include <vector>

enum GadgetGroupType : uint32_t {
    GROUP_RADIO = 0,        // one member selected, and it cannot be clicked again
    GROUP_EXCLUSIVE = 1,    // at most one member selected
    GROUP_ONE_VISIBLE = 2,  // one member shown
    GROUP_TAB_CHAIN = 3,    // Tab moves the activation to the next member
};

struct GadgetGroup {
    uint32_t type;                 // GadgetGroupType
    std::vector<int32_t> members;  // gadget ids in the order given
};

// The key presses the gadget (GM_BOUND_KEY).
struct KeyBinding {
    int32_t gadgetId;
    int32_t key;  // a MenuKey or a character code
};
