// A window's gadget access: sending messages, the Add table and the one-message wrappers, adding and
// removing gadgets, placement and visibility, gadget groups and key bindings.
#include "menu/window_gadgets.h"

#include "core/strings.h"
#include "menu/button.h"
#include "menu/gadget.h"
#include "menu/menu_system.h"
#include "menu/style_block.h"
#include "menu/text_button.h"
#include "menu/window.h"
#include "platform/thread.h"

#include <cstdarg>

#include "core/safeguards.h"

namespace {

// The kind names of the diagnostic texts; a kind without a row is named by the end row.
const struct {
    int kind;
    const char* name;
} kKindNames[] = {
    {GADGET_BUTTON, "button"}, {GADGET_TEXT_BUTTON, "textbutton"}, {GADGET_TEXT, "text"},
    {GADGET_INPUT, "input"},   {GADGET_SLIDER, "Slider"},          {GADGET_STATIC, "Static"},
    {0, "unknown gadget"},
};

// The scan stops on a match or on the row with kind 0, so that row must stay last to keep the
// index inside the table.
const char* KindName(int kind)
{
    int i = 0;
    while (kKindNames[i].kind != 0 && kKindNames[i].kind != kind) i++;
    return kKindNames[i].name;
}

// Holds the menu lock only for callers off the pump thread.
class NotifyLock {
public:
    // Whether to lock is settled once here and kept in the pointer, so the destructor leaves
    // exactly what was entered. A null menu means no lock at all.
    explicit NotifyLock(MenuSystem* menu)
        : lock(menu && menu->GetPumpThread() != platform::CurrentThreadId() ? &menu->MenuLock() : nullptr)
    {
        if (lock) lock->Enter();
    }
    ~NotifyLock()
    {
        if (lock) lock->Leave();
    }
    // A copy would leave the lock a second time for one Enter.
    NotifyLock(const NotifyLock&) = delete;
    NotifyLock& operator=(const NotifyLock&) = delete;

private:
    NamedLock* lock;
};

}  // namespace

// The guard spans lookup and handler, so for a caller off the pump thread RemoveGadget, which
// takes the same lock, cannot delete the gadget in between. A missing gadget or a wrong kind
// yields 0, which callers cannot tell from a handler that answers 0.
MenuParam Window::GadgetNotify(int gadgetId, int kind, int message, MenuParam a, MenuParam b)
{
    NotifyLock guard(menu);
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    if (kind != GADGET_ANY && kind != gadget->kind) {
        MenuDebug("Window::GadgetNotify: Gadget is no '%s'!", KindName(kind));
        return 0;
    }
    return gadget->HandleMessage(message, a, b);
}

// The lookup for callers that expect the gadget to exist, since a miss is reported. RemoveGadget
// uses LookupGadget directly and so stays quiet about an unknown id.
Gadget* Window::GetGadget(int gadgetId)
{
    Gadget* gadget = LookupGadget(gadgetId);
    if (!gadget) MenuDebug("Window::GadgetNotify: Gadget (%d) not found in window !", gadgetId);
    return gadget;
}

// From here on the window owns the gadget, and RemoveGadget deletes it. The lock covers just the
// insertion and is released before Invalidate runs.
int Window::AddGadget(Gadget* gadget, int gadgetId)
{
    if (!gadget) return 0;
    {
        LockScope guard(menu->MenuLock());
        gadgets.Insert(gadget, gadgetId);
    }
    gadget->Invalidate();
    return 1;
}

// Takes ownership in every case: a gadget whose constructor reported an error is deleted here, so
// after a 0 the caller must not touch its pointer.
int Window::AdoptGadget(Gadget* gadget, int error)
{
    if (!gadget) return 0;
    if (error) {
        delete gadget;
        return 0;
    }
    return AddGadget(gadget, gadget->id);
}

// Returns the index the gadget had, or -1 for an unknown id. The id leaves its groups even when no
// such gadget is found.
int Window::RemoveGadget(int gadgetId)
{
    LockScope guard(menu->MenuLock());
    RemoveFromGroups(gadgetId);
    Gadget* gadget = LookupGadget(gadgetId);
    if (!gadget) return -1;
    // The menu has to drop its own pointers to the gadget before the delete below, or they would
    // dangle.
    menu->ClearGadgetRefs(gadget);
    int index = gadgets.Remove(gadget);
    gadget->Invalidate();
    delete gadget;
    redrawWhole = 1;
    return index;
}

int Window::MoveGadget(int gadgetId, int x, int y)
{
    LockScope guard(menu->MenuLock());
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    gadget->Move(x, y);
    return 1;
}

int Window::CenterGadgetX(int gadgetId, int y)
{
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    int clientWidth = clientRect.right - clientRect.left;
    // A gadget 100 wide in a client area 640 wide lands at x = (640 - 100) / 2 = 270; one wider
    // than the client area gets a negative x.
    gadget->Move((clientWidth - (gadget->rect.right - gadget->rect.left)) / 2, y);
    return 1;
}

void Window::SetGadgetClickable(int gadgetId, int flag)
{
    if (Gadget* gadget = GetGadget(gadgetId)) gadget->clickable = flag;
}

// Either pointer may be null when that coordinate is not wanted. For an unknown id both outputs
// keep their old values.
int Window::GetGadgetPos(int gadgetId, int* x, int* y)
{
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    if (x) *x = gadget->originX;
    if (y) *y = gadget->originY;
    return 1;
}

int Window::GetGadgetSize(int gadgetId, int* width, int* height)
{
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    if (width) *width = gadget->rect.right - gadget->rect.left;
    if (height) *height = gadget->rect.bottom - gadget->rect.top;
    return 1;
}

int Window::ShowGadget(int gadgetId)
{
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    gadget->Show();
    return 1;
}

int Window::HideGadget(int gadgetId)
{
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    gadget->Hide();
    redrawWhole = 1;
    return 1;
}

int Window::SetGadgetVisible(int gadgetId, int flag)
{
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    if (flag) gadget->Show();
    else gadget->Hide();
    return 1;
}

int Window::IsGadgetVisible(int gadgetId)
{
    Gadget* gadget = GetGadget(gadgetId);
    return gadget ? gadget->visible : 0;
}

namespace {

// Runs the operation for each of count ids; 0 for a count below 1, else 1.
int ForEachId(Window* window, int (Window::*operation)(int), int count, va_list ids)
{
    if (count < 1) return 0;
    // Single results are dropped, so an unknown id does not stop the ones after it. The caller
    // must really pass count ints, as va_arg cannot check.
    for (int i = 0; i < count; i++) (window->*operation)(va_arg(ids, int));
    return 1;
}

}  // namespace

int Window::ShowGadgets(int count, ...)
{
    va_list ids;
    va_start(ids, count);
    int result = ForEachId(this, &Window::ShowGadget, count, ids);
    va_end(ids);
    return result;
}

int Window::HideGadgets(int count, ...)
{
    va_list ids;
    va_start(ids, count);
    int result = ForEachId(this, &Window::HideGadget, count, ids);
    va_end(ids);
    return result;
}

int Window::AddButton(int gadgetId, int x, int y, const char* spriteName, int mode, int selected)
{
    int error = 0;
    Button* button = new Button(gadgetId, mode, x, y, this, spriteName, &error);
    // This must come before the message below, because a failed button has already been deleted
    // when AdoptGadget returns 0.
    if (!AdoptGadget(button, error)) return 0;
    button->HandleMessage(GM_SET_SELECTED, selected ? 1 : 0, 0);
    return 1;
}

int Window::AddTextButton(int gadgetId, int x, int y, const char* fontName, const char* caption, int toggle,
                          const char* spriteName)
{
    int error = 0;
    TextButton* button = new TextButton(gadgetId, x, y, fontName, caption, spriteName, toggle, this, &error);
    return AdoptGadget(button, error);
}

// The text is built in a local buffer that is gone once this returns, so the pointer is good just
// for the duration of the message. A null format gives an empty text.
int Window::GadgetPrintf(int gadgetId, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    FormatStringV(text, sizeof text, format ? format : "", args);
    va_end(args);
    return int(GadgetNotify(gadgetId, GADGET_ANY, GM_SET_TEXT, 0, reinterpret_cast<MenuParam>(text)));
}

int Window::SetButtonState(int gadgetId, int on)
{
    return int(GadgetNotify(gadgetId, GADGET_BUTTON, GM_SET_SELECTED, on ? 1 : 0, 0));
}

int Window::IsButtonSelected(int gadgetId)
{
    // Comparing with 1 makes a missing gadget or one of another kind count as not selected.
    return GadgetNotify(gadgetId, GADGET_BUTTON, GM_IS_SELECTED, 0, 0) == 1;
}

int Window::SetButtonRepeat(int gadgetId)
{
    return int(GadgetNotify(gadgetId, GADGET_BUTTON, GM_SET_MODE, BUTTON_REPEAT, 0));
}

// Three separate messages, each with its own lookup and kind check; the result is that of the last
// one.
int Window::SetTextButtonColors(int gadgetId, uint32_t normal, uint32_t hover, uint32_t selected)
{
    GadgetNotify(gadgetId, GADGET_TEXT_BUTTON, GM_SET_COLOUR, MenuParam(normal), 0);
    GadgetNotify(gadgetId, GADGET_TEXT_BUTTON, GM_SET_HOVER_COLOUR, MenuParam(hover), 0);
    return int(GadgetNotify(gadgetId, GADGET_TEXT_BUTTON, GM_SET_ACTIVE_COLOUR, MenuParam(selected), 0));
}

int Window::SetTextButtonStyle(int gadgetId, uint32_t alignment, int16_t width, int16_t height, int16_t xOffset,
                               int16_t yOffset)
{
    StyleBlock style{width, height, xOffset, yOffset, alignment, 0};
    return int(GadgetNotify(gadgetId, GADGET_TEXT_BUTTON, GM_SET_STYLE, 0, reinterpret_cast<MenuParam>(&style)));
}

int Window::SetTextButtonState(int gadgetId, int on)
{
    return int(GadgetNotify(gadgetId, GADGET_TEXT_BUTTON, GM_SET_SELECTED, on ? 1 : 0, 0));
}

int Window::IsTextButtonSelected(int gadgetId)
{
    return GadgetNotify(gadgetId, GADGET_TEXT_BUTTON, GM_IS_SELECTED, 0, 0) == 1;
}

int Window::SetTextButtonText(int gadgetId, const char* text)
{
    return int(GadgetNotify(gadgetId, GADGET_TEXT_BUTTON, GM_SET_TEXT, 0, reinterpret_cast<MenuParam>(text)));
}

// Null when the gadget is missing or is no text button, since the 0 of GadgetNotify becomes the
// pointer.
const char* Window::GetTextButtonText(int gadgetId)
{
    return reinterpret_cast<const char*>(GadgetNotify(gadgetId, GADGET_TEXT_BUTTON, GM_GET_TEXT, 0, 0));
}

// An id of -1 ends the list early, even in first place: {5, -1, 7} makes a group of 5 alone, and
// {-1} an empty group that still takes an index.
int Window::AddGroupArray(uint32_t type, int count, const int* ids)
{
    if (count < 1 || !ids) return -1;
    auto* group = new GadgetGroup{type, {}};
    for (int i = 0; i < count && ids[i] != -1; i++) group->members.push_back(ids[i]);
    return AppendGroup(group);
}

int Window::AddGroup(uint32_t type, int count, ...)
{
    if (count < 1) return -1;
    auto* group = new GadgetGroup{type, {}};
    va_list args;
    va_start(args, count);
    // With count 4 and the ids 3, 4, -1, 9 the members are 3 and 4.
    for (int i = 0; i < count; i++) {
        int id = va_arg(args, int);
        // The first id is taken even when it is -1.
        if (i > 0 && id == -1) break;
        group->members.push_back(id);
    }
    va_end(args);
    return AppendGroup(group);
}

// Takes ownership of the group, which ClearGroups deletes. Its rules are applied at once, and ids
// without a gadget are skipped, so gadgets should be added before their group.
int Window::AppendGroup(GadgetGroup* group)
{
    int index = groups.Count();
    groups.Add(group);
    ApplyGroup(group, -1);
    return index;
}

GadgetGroup* Window::GroupAt(int index) const { return static_cast<GadgetGroup*>(groups.Get(index)); }

// Works in two passes. With -1 it picks the member that should hold the group's state, then calls
// itself with that id; with a member id it brings the others in line with that member.
void Window::ApplyGroup(GadgetGroup* group, int memberId)
{
    if (!group || group->members.empty()) return;
    // A copy, because the messages sent below can lead back into the window and change the group's
    // list during the loops.
    const std::vector<int32_t> members = group->members;
    if (memberId == -1) {
        int chosen = -1;
        if (group->type == GROUP_RADIO) {
            // The first selected member in list order wins: of {11, 12, 13} with 12 and 13
            // selected, 12 is chosen and the second pass clears 13.
            for (int32_t m : members) {
                Gadget* g = GetGadget(m);
                if (g && g->HandleMessage(GM_IS_SELECTED, 0, 0) == 1) {
                    chosen = m;
                    break;
                }
            }
            if (chosen == -1) {
                // Selecting it runs the rules for it in turn.
                chosen = members[0];
                if (Gadget* first = GetGadget(chosen)) first->HandleMessage(GM_SET_SELECTED, 1, 0);
            }
        } else if (group->type == GROUP_ONE_VISIBLE) {
            for (int32_t m : members) {
                Gadget* g = GetGadget(m);
                if (g && g->visible) {
                    chosen = m;
                    break;
                }
            }
            if (chosen == -1) {
                if (Gadget* first = GetGadget(members[0])) first->Show();
                // No second pass is needed, as no member was visible and there is nothing to hide.
                return;
            }
        }
        // For exclusive groups and tab chains chosen is still -1, so creating one changes no
        // gadget.
        if (chosen != -1) ApplyGroup(group, chosen);
        return;
    }
    switch (group->type) {
    case GROUP_RADIO:
    case GROUP_EXCLUSIVE: {
        const int radio = group->type == GROUP_RADIO;
        Gadget* member = GetGadget(memberId);
        if (!member) return;
        // A member that was just deselected leaves its siblings alone, which is how an exclusive
        // group can end up with none selected. This also ends the recursion should clearing a
        // sibling below lead back here with that sibling's id.
        if (member->HandleMessage(GM_IS_SELECTED, 0, 0) == 0) {
            member->Enable();
            return;
        }
        for (int32_t m : members) {
            Gadget* g = GetGadget(m);
            if (!g) continue;
            if (m == memberId) {
                // The selected radio member is disabled so that a click cannot deselect it; its
                // siblings are enabled again to stay selectable.
                if (radio) g->Disable();
                continue;
            }
            g->HandleMessage(GM_SET_SELECTED, 0, 0);
            if (radio) g->Enable();
        }
        if (menu) menu->redrawNow = 1;
        break;
    }
    case GROUP_ONE_VISIBLE:
        // Hides the others without showing memberId itself, so that member has to be visible
        // already.
        for (int32_t m : members) {
            if (m == memberId) continue;
            if (Gadget* g = GetGadget(m)) g->Hide();
        }
        if (menu) menu->redrawNow = 1;
        break;
    default: break;
    }
}

// Just the first group holding the id is served. A gadget in both a radio group and a tab chain
// follows whichever was added earlier.
void Window::OnGroupMember(int memberId)
{
    for (int i = 0; i < groups.Count(); i++) {
        GadgetGroup* group = GroupAt(i);
        const std::vector<int32_t>& members = group->members;
        for (size_t at = 0; at < members.size(); at++) {
            if (members[at] != memberId) continue;
            if (group->type == GROUP_TAB_CHAIN) {
                // The remainder wraps the chain: in {4, 5, 6} the member after 6, at index 2, is
                // (2 + 1) % 3 = 0, which is 4.
                const int next = members[(at + 1) % members.size()];
                if (menu) {
                    menu->SetFocusGadget(FindGadget(next));
                    menu->SetActiveGadget(this, next);
                }
            } else {
                ApplyGroup(group, memberId);
            }
            return;
        }
    }
}

// A group left without members stays in the list, so the indexes handed out by AddGroup remain
// valid.
void Window::RemoveFromGroups(int memberId)
{
    for (int i = 0; i < groups.Count(); i++) {
        std::vector<int32_t>& members = GroupAt(i)->members;
        // Going backwards, an erase shifts just the members already checked, so repeated ids are
        // all removed.
        for (size_t at = members.size(); at-- > 0;)
            if (members[at] == memberId) members.erase(members.begin() + long(at));
    }
}

void Window::ClearGroups()
{
    for (int i = 0; i < groups.Count(); i++) delete GroupAt(i);
    groups.Clear();
}

void Window::AddKeyBinding(int gadgetId, int key)
{
    for (int i = 0; i < keyBindings.Count(); i++) {
        auto* binding = static_cast<KeyBinding*>(keyBindings.Get(i));
        // A repeated pair is ignored, or one key press would send the gadget GM_BOUND_KEY twice.
        // One key may still serve several gadgets.
        if (binding->gadgetId == gadgetId && binding->key == key) return;
    }
    keyBindings.Add(new KeyBinding{gadgetId, key});
}

void Window::ClearKeyBindings()
{
    for (int i = 0; i < keyBindings.Count(); i++) delete static_cast<KeyBinding*>(keyBindings.Get(i));
    keyBindings.Clear();
}

// Each matching binding fires, not just the first. RemoveGadget leaves bindings in place, so those
// whose gadget is gone are passed over and do not count as handled.
int Window::OnKey(int key)
{
    int fired = 0;
    for (int i = 0; i < keyBindings.Count(); i++) {
        auto* binding = static_cast<KeyBinding*>(keyBindings.Get(i));
        if (binding->key != key) continue;
        Gadget* gadget = FindGadget(binding->gadgetId);
        if (!gadget) continue;
        gadget->HandleMessage(GM_BOUND_KEY, key, 0);
        fired = 1;
    }
    return fired;
}
