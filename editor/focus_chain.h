// The Tab key's chains: each moves the active input through a list of gadgets of one window.
#pragma once

#include "core/list.h"

#include <cstdint>

class MenuSystem;
class Window;

struct FocusChainEntry {
    int32_t windowId;  // the window whose gadgets the chain cycles, looked up when used
    MenuSystem* menu;  // the window's
    int32_t key;       // the key that advances the chain (9, Tab)
    int32_t count;     // at least 1
    int32_t current;   // the gadget id made active last; 0 until the first step
    int32_t* ids;      // owned, count ids in cycling order
};

class FocusChain {
public:
    FocusChain();
    // Deletes every chain.
    ~FocusChain();
    FocusChain(const FocusChain&) = delete;
    FocusChain& operator=(const FocusChain&) = delete;

    // A chain over count gadget ids given as further int arguments; its id (100000 or more), or -1 for
    // a count below 1 or no window.
    int32_t Add(Window* window, int key, int count, ...);
    // An id that is not registered does nothing.
    void Remove(int32_t chainId);
    // Every chain of the key whose window is the current window makes its next id the active gadget;
    // nothing while a scenario is viewed.
    void OnKey(int key);

    // The window whose chains the keys serve (null: none).
    void SetCurrentWindow(Window* window);
    int CurrentWindowId() const { return currentWindowId; }
    int ChainCount() const { return chains->Count(); }

private:
    List* chains;  // FocusChainEntry*, owned
    int32_t currentWindowId;
};
