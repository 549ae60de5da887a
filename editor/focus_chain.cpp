// The Tab key's chains of input gadgets.
#include "editor/focus_chain.h"

#include "editor/main_menu.h"
#include "menu/menu_system.h"
#include "menu/window.h"

#include <cstdarg>

#include "core/safeguards.h"

// Steps the active input through lists of gadget ids, one list per chain, when a chain's key
// arrives. Add registers a chain and returns its id, SetCurrentWindow selects the window whose
// chains respond, and OnKey advances them. A chain stores its window's id, not a pointer, and
// OnKey looks the window up at each step.
FocusChain::FocusChain() : chains(new List), currentWindowId(-1) {}

FocusChain::~FocusChain()
{
    for (int i = 0; i < chains->Count(); i++) {
        auto* entry = static_cast<FocusChainEntry*>(chains->Get(i));
        delete[] entry->ids;
        delete entry;
    }
    delete chains;
}

int32_t FocusChain::Add(Window* window, int key, int count, ...)
{
    if (count < 1 || !window) return -1;
    auto* entry = new FocusChainEntry{window->id, window->menu, key, count, 0, new int32_t[size_t(count)]};
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; i++) entry->ids[i] = va_arg(args, int);
    va_end(args);
    return chains->Add(entry);
}

void FocusChain::Remove(int32_t chainId)
{
    // Only ids: a key below the first id would be taken for an index.
    if (chainId < LIST_FIRST_ID) return;
    // Fetched before the list drops the id, because the entry can only be freed through this
    // pointer.
    auto* entry = static_cast<FocusChainEntry*>(chains->Get(chainId));
    if (!entry) return;
    chains->Remove(chainId);
    delete[] entry->ids;
    delete entry;
}

void FocusChain::OnKey(int key)
{
    if (ScenarioMode) return;
    for (int i = 0; i < chains->Count(); i++) {
        auto* entry = static_cast<FocusChainEntry*>(chains->Get(i));
        if (!entry || entry->key != key || entry->windowId != currentWindowId) continue;
        // The first id serves the first step, the wrap at the end and a -1 that ends the chain
        // early. With ids 5, 6, 7 a current 6 gives 7, and 7 gives 5.
        int next = entry->ids[0];
        for (int p = 0; p < entry->count; p++) {
            if (entry->ids[p] != entry->current) continue;
            if (p + 1 < entry->count && entry->ids[p + 1] != -1) next = entry->ids[p + 1];
            break;
        }
        entry->current = next;
        if (Window* window = entry->menu ? entry->menu->FindWindow(entry->windowId) : nullptr)
            entry->menu->SetActiveGadget(window, next);
    }
}

void FocusChain::SetCurrentWindow(Window* window) { currentWindowId = window ? window->id : -1; }
