// The modal requesters and the backdrop under them.
#include "menu/requester.h"

#include "core/language.h"
#include "core/list.h"
#include "core/strings.h"
#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "menu/gadget.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/style_block.h"
#include "menu/window.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "core/safeguards.h"

namespace {

// The look every requester shares: a gradient from the top-left and bottom-right corners to the others.
constexpr uint32_t LOOK_MAIN = 0x785A3C;
constexpr uint32_t LOOK_CORNERS = 0x516171;
constexpr uint32_t CAPTION_NORMAL = 0x00FFFF;
constexpr uint32_t CAPTION_HOVER = 0xFFFFFF;
constexpr uint32_t CAPTION_SELECTED = 0xC8C8C8;
constexpr uint32_t MESSAGE_COLOUR = 0xFFFFFF;
constexpr uint32_t PROMPT_COLOUR = 0xC0C0C0;

constexpr int KEY_RETURN = 13;
constexpr int KEY_ESCAPE = 27;

constexpr int MESSAGE_MARGIN = 20;       // below the button row
constexpr int MESSAGE_BUTTON_SLOT = 180;  // the least width per button
constexpr int MESSAGE_BUTTON_BOX = 160;

constexpr int INPUT_MIN_WIDTH = 280;
constexpr int INPUT_MARGIN = 20;
constexpr int INPUT_HEIGHT = 85;
constexpr int INPUT_FIELD_WIDTH = 200;
constexpr int INPUT_PROMPT_Y = 5;
constexpr int INPUT_FIELD_Y = 25;
constexpr int INPUT_ROW_Y = 45;
constexpr int INPUT_BUTTON_BOX = 120;

// The input colours: normal, editing, hover and caret.
constexpr uint32_t INPUT_COLOURS[4] = {0x000000, 0xFFFFFF, 0x0000C8, 0xC8C8C8};

// The window ids of the backdrops shown, the topmost last.
IntArray& Backdrops()
{
    static IntArray stack;
    return stack;
}

// What the frame pieces add to a client area across and down.
void FrameExtent(MenuSystem* menu, int* across, int* down)
{
    int w[4] = {}, h[4] = {};
    const int pieces[4] = {FRAME_LEFT, FRAME_RIGHT, FRAME_TOP, FRAME_BOTTOM};
    for (int i = 0; i < 4; i++)
        if (Sprite* s = menu->FrameSprite(pieces[i])) s->GetFullSize(&w[i], &h[i]);
    *across = w[0] + w[1];
    *down = h[2] + h[3];
}

// The largest client area of a requester centred by its client size whose frame stays on the screen.
void LargestClient(MenuSystem* menu, int* width, int* height)
{
    int across = 0, down = 0;
    FrameExtent(menu, &across, &down);
    *width = std::max(1, menu->ScreenWidth() - 2 * across);
    *height = std::max(1, menu->ScreenHeight() - 2 * down);
}

// A hidden frame window of the requester look, centred on its client size, waiting on result.
Window* CreateRequesterWindow(MenuSystem* menu, int width, int height, RequesterResult* result)
{
    int id = menu->CreateFrameWindow((menu->ScreenWidth() - width) >> 1, (menu->ScreenHeight() - height) >> 1, width,
                                     height, RequesterCallback, LOOK_MAIN, WINDOW_COLOUR_UNSET, LOOK_CORNERS,
                                     LOOK_CORNERS);
    Window* window = menu->FindWindow(id);
    if (window) window->userData = result;
    return window;
}

// Button index of the requester with the shared look in a box of boxWidth; 1 when it was made.
int AddRequesterButton(Window* window, int index, int y, const char* caption, int boxWidth)
{
    const int id = REQUESTER_BUTTON + index;
    int plain = 0;
    if (!window->AddTextButton(id, 0, y, REQUESTER_FONT, caption, 0, REQUESTER_BUTTON_SPRITE)) {
        // Without its pieces the requester would have no way out but quitting: the caption alone is
        // the button then.
        if (!window->AddTextButton(id, 0, y, REQUESTER_FONT, caption, 0, nullptr)) return 0;
        plain = 1;
    }
    window->SetTextButtonColors(id, CAPTION_NORMAL, CAPTION_HOVER, CAPTION_SELECTED);
    window->SetTextButtonStyle(id, ALIGN_CENTRED, int16_t(boxWidth), 0, 0, 0);
    if (plain) {
        Gadget* button = window->FindGadget(id);
        button->SetSize(boxWidth, button->rect.bottom - button->rect.top);
    }
    return 1;
}

// A line of the requester's text, shown as it stands, centred at the height y.
void AddRequesterLine(Window* window, int id, int y, const char* text, uint32_t colour)
{
    if (!window->AddText(id, 0, 0, REQUESTER_FONT, "")) return;
    window->SetPlainText(id, text);
    window->CenterGadgetX(id, y);
    window->SetTextColor(id, colour);
}

// Shows the window, makes it modal (with the gadget active when one is given) and waits for a button
// or the quit event; the window that was modal before is modal again afterwards.
void Wait(MenuSystem* menu, Window* window, RequesterResult* result, int activeGadget)
{
    Window* previous = menu->GetModalWindow();
    const int previousId = previous ? previous->id : -1;
    menu->ShowWindow(window->id);
    menu->SetModalWindow(window);
    if (activeGadget >= 0) menu->SetActiveGadget(window, activeGadget);
    RunModal(menu, window, &result->done);
    if (Window* back = menu->FindWindow(previousId)) menu->SetModalWindow(back);
}

// The lines of a text split at line feeds, at most limit of them.
std::vector<std::string> SplitLines(const char* text, int limit)
{
    std::vector<std::string> lines;
    const char* start = text ? text : "";
    for (;;) {
        const char* end = strchr(start, '\n');
        if (int(lines.size()) >= limit) break;
        lines.emplace_back(start, end ? size_t(end - start) : strlen(start));
        if (!end) break;
        start = end + 1;
    }
    return lines;
}

int ClientHeightFor(int lines, int lineHeight) { return int((lines + 1.6) * lineHeight) + MESSAGE_MARGIN; }

int RunMessageRequester(const char* text, int count, const char* const* captions)
{
    MenuSystem* menu = MenuSystem::Current();
    if (!menu || count < 1) return REQUESTER_NO_FONT;
    count = std::min(count, REQUESTER_MAX_BUTTONS);
    ShowBackdrop();
    Font* font = menu->GetFont(REQUESTER_FONT);
    if (!font) {
        RemoveBackdrop();
        return REQUESTER_NO_FONT;
    }
    const int lh = font->lineHeight;
    int maxWidth = 0, maxHeight = 0;
    LargestClient(menu, &maxWidth, &maxHeight);
    // Lines beyond the limit, or beyond what the screen holds above the buttons, are left out.
    int limit = REQUESTER_MAX_LINES;
    while (limit > 1 && ClientHeightFor(limit, lh) > maxHeight) limit--;
    std::vector<std::string> lines = SplitLines(text, limit);
    const int n = int(lines.size());

    int width = MESSAGE_BUTTON_SLOT * count;
    for (const std::string& line : lines) width = std::max(width, font->TextWidth(line.c_str()));
    width = std::min(width, maxWidth);
    const int height = ClientHeightFor(n, lh);

    RequesterResult result{0, -1};
    Window* window = CreateRequesterWindow(menu, width, height, &result);
    if (!window) {
        menu->ReleaseFont(font);
        RemoveBackdrop();
        return REQUESTER_NO_FONT;
    }
    for (int i = 0; i < n; i++) AddRequesterLine(window, i, int((i + 0.3) * lh), lines[i].c_str(), MESSAGE_COLOUR);

    const int rowY = int((n + 0.6) * lh);
    const int slot = width / count;
    const int box = std::min(MESSAGE_BUTTON_BOX, slot);
    int made = 0;
    for (int i = 0; i < count; i++) {
        if (!AddRequesterButton(window, i, rowY, captions[i], box)) continue;
        made++;
        if (count == 1) {
            window->CenterGadgetX(REQUESTER_BUTTON, rowY);
            continue;
        }
        int buttonWidth = 0, buttonHeight = 0;
        window->GetGadgetSize(REQUESTER_BUTTON + i, &buttonWidth, &buttonHeight);
        window->MoveGadget(REQUESTER_BUTTON + i, (slot - buttonWidth) / 2 + i * slot, rowY);
    }
    if (count == 1) {
        window->AddKeyBinding(REQUESTER_BUTTON, KEY_RETURN);
        window->AddKeyBinding(REQUESTER_BUTTON, KEY_ESCAPE);
    } else if (count == 2) {
        window->AddKeyBinding(REQUESTER_BUTTON, KEY_RETURN);
        window->AddKeyBinding(REQUESTER_BUTTON + 1, KEY_ESCAPE);
    }
    // A requester without any button could only be left by quitting.
    if (made) Wait(menu, window, &result, -1);
    menu->DeleteWindow(window);
    menu->ReleaseFont(font);
    RemoveBackdrop();
    if (!made) return REQUESTER_NO_FONT;
    return result.buttonId < 0 ? REQUESTER_QUIT : result.buttonId - REQUESTER_BUTTON;
}

// The formatted text with one button (language text 66) or two (67 and 68).
int FormattedRequester(int buttons, const char* format, va_list args)
{
    char text[REQUESTER_FORMAT_SIZE];
    FormatStringV(text, sizeof text, format ? format : "", args);
    if (buttons == 1) return MessageRequester(text, 1, GetText(66));
    return MessageRequester(text, 2, GetText(67), GetText(68));
}

}  // namespace

int MessageRequester(const char* text, int buttonCount, const char* caption, ...)
{
    const char* captions[REQUESTER_MAX_BUTTONS] = {};
    const int count = std::min(std::max(buttonCount, 0), REQUESTER_MAX_BUTTONS);
    if (count > 0) captions[0] = caption;
    va_list args;
    va_start(args, caption);
    for (int i = 1; i < count; i++) captions[i] = va_arg(args, const char*);
    va_end(args);
    return RunMessageRequester(text, buttonCount, captions);
}

int ShowMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int answer = FormattedRequester(1, format, args);
    va_end(args);
    return answer == REQUESTER_NO_FONT ? 0 : 1;
}

int AskQuestion(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int answer = FormattedRequester(2, format, args);
    va_end(args);
    return answer == 0 ? 1 : 0;
}

char* InputRequester(const char* prompt, const char* initialText, int maxLength, const char* okCaption,
                     const char* cancelCaption)
{
    MenuSystem* menu = MenuSystem::Current();
    if (!menu) return nullptr;
    Font* font = menu->GetFont(REQUESTER_FONT);
    if (!font) return nullptr;
    const TextStyle* style = menu->GetTextStyle();
    if (!prompt) prompt = "";
    int maxWidth = 0, maxHeight = 0;
    LargestClient(menu, &maxWidth, &maxHeight);
    // As wide as the prompt is in pixels: its length in characters says nothing about that.
    const int width = std::min(std::max(font->TextWidth(prompt) + INPUT_MARGIN, INPUT_MIN_WIDTH), maxWidth);

    RequesterResult result{0, -1};
    Window* window = CreateRequesterWindow(menu, width, INPUT_HEIGHT, &result);
    if (!window) {
        menu->ReleaseFont(font);
        return nullptr;
    }
    AddRequesterLine(window, REQUESTER_PROMPT, INPUT_PROMPT_Y, prompt, PROMPT_COLOUR);
    if (window->AddInput(REQUESTER_INPUT, 0, 0, REQUESTER_FONT, initialText ? initialText : "", INPUT_FIELD_WIDTH)) {
        window->SetInputMaxLength(REQUESTER_INPUT, maxLength);
        window->CenterGadgetX(REQUESTER_INPUT, INPUT_FIELD_Y);
        window->SetInputColor(REQUESTER_INPUT, INPUT_COLOURS[0]);
        window->SetInputEditColor(REQUESTER_INPUT, INPUT_COLOURS[1]);
        window->SetInputHoverColor(REQUESTER_INPUT, INPUT_COLOURS[2]);
        window->SetInputCursorColor(REQUESTER_INPUT, INPUT_COLOURS[3]);
    }
    const char* captions[2] = {okCaption ? okCaption : style->okCaption, cancelCaption ? cancelCaption : style->cancelCaption};
    const int slot = width / 2;
    int made = 0;
    for (int i = 0; i < 2; i++) {
        if (!AddRequesterButton(window, i, INPUT_ROW_Y, captions[i], INPUT_BUTTON_BOX)) continue;
        made++;
        window->MoveGadget(REQUESTER_BUTTON + i, (slot - INPUT_BUTTON_BOX) / 2 + i * slot, INPUT_ROW_Y);
    }
    window->AddKeyBinding(REQUESTER_BUTTON, KEY_RETURN);
    window->AddKeyBinding(REQUESTER_BUTTON + 1, KEY_ESCAPE);
    if (made) Wait(menu, window, &result, REQUESTER_INPUT);

    char* typed = nullptr;
    const char* text = result.buttonId == REQUESTER_BUTTON ? window->GetInputText(REQUESTER_INPUT) : nullptr;
    if (text) {
        const size_t length = strlen(text);
        typed = new char[length + 1];
        memcpy(typed, text, length + 1);
    }
    menu->DeleteWindow(window);
    menu->ReleaseFont(font);
    return typed;
}

void GreyPixels(uint16_t* pixels, int count, int is565)
{
    for (int i = 0; i < count; i++) {
        const unsigned p = pixels[i];
        const unsigned red = is565 ? (p >> 8) & 0xF8 : (p >> 7) & 0xF8;
        const unsigned green = is565 ? (p >> 3) & 0xFC : (p >> 2) & 0xF8;
        const unsigned blue = (p & 0x1F) << 3;
        const uint8_t grey = uint8_t((red + 6 * green + 3 * blue) / 19);
        pixels[i] = uint16_t(MakePixel(is565, grey, grey, grey));
    }
}

void ShowBackdrop()
{
    MenuSystem* menu = MenuSystem::Current();
    if (!menu) return;
    IntArray& stack = Backdrops();
    // An id is pushed for every call, -1 when no window could be made, so that each RemoveBackdrop
    // takes away its own.
    int id = -1;
    auto* picture = new Picture(menu->ScreenWidth(), menu->ScreenHeight(), 2);
    if (picture->pixels) {
        Window* top = stack.Count() ? menu->FindWindow(stack.Get(stack.Count() - 1)) : nullptr;
        const Picture* below = top ? top->picture : nullptr;
        if (below && below->pixels && below->size == picture->size) {
            // Grey already: the windows shown over the first backdrop are left out.
            memcpy(picture->pixels, below->pixels, size_t(picture->size));
        } else {
            // Half a transition on the screen would be frozen into the backdrop.
            menu->CompleteTransition();
            if (!menu->GrabScreen(picture)) memset(picture->pixels, 0, size_t(picture->size));
            const int is565 = menu->GetCanvas() ? menu->GetCanvas()->is565 : 0;
            GreyPixels(reinterpret_cast<uint16_t*>(picture->pixels), picture->width * picture->height, is565);
        }
        id = menu->CreatePictureWindow(picture, RequesterCallback);
        menu->ShowWindow(id);
    } else {
        delete picture;
    }
    stack.Push(id);
}

void RemoveBackdrop()
{
    IntArray& stack = Backdrops();
    if (!stack.Count()) return;
    const int id = stack.Get(stack.Count() - 1);
    stack.RemoveAt(stack.Count() - 1);
    MenuSystem* menu = MenuSystem::Current();
    if (!menu) return;
    if (Window* window = menu->FindWindow(id)) menu->DeleteWindow(window);
}

int BackdropCount() { return Backdrops().Count(); }

void RequesterCallback(Window* window, MenuParam id, int message, MenuParam)
{
    if (message != MM_BUTTON || !window || !window->userData) return;
    auto* result = static_cast<RequesterResult*>(window->userData);
    result->buttonId = int32_t(id);
    result->done = 1;
}
