// The modal requesters: a message with buttons, a question, a line of text to type, each waiting in a
// modal loop of its own over a grey copy of the screen (the backdrop).
#pragma once

#include "menu/menu_all.h"

#include <cstdint>

// Gadget ids: the message's lines are 0 to n - 1.
constexpr int REQUESTER_PROMPT = 1000;
constexpr int REQUESTER_INPUT = 2000;
constexpr int REQUESTER_BUTTON = 5000;  // button i is 5000 + i

constexpr int REQUESTER_MAX_LINES = 37;
constexpr int REQUESTER_MAX_BUTTONS = 10;
// MessageRequester's answers besides a button's index.
constexpr int REQUESTER_NO_FONT = -1;
constexpr int REQUESTER_QUIT = -5001;
constexpr int REQUESTER_FORMAT_SIZE = 4096;

constexpr char REQUESTER_FONT[] = "BANKGOTHIC_12.fnt";
constexpr char REQUESTER_BUTTON_SPRITE[] = "TXTBUTTON04_00.SPR";

// The running requester's wait, reached through its window's user data.
struct RequesterResult {
    int32_t done;      // 1 once a button was pressed
    int32_t buttonId;  // the pressed button's gadget id, -1 until then
};

// The requesters open on MenuSystem::Current() and run on the main thread, also from inside a window
// callback or another modal loop. The texts are formatted into 4096 bytes (a longer result is cut);
// text that users typed enters only as an argument of "%s".

// One button (language text 66). 0 when no requester could be shown, else 1.
int ShowMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Two buttons (texts 67 on Return, 68 on Escape); 1 for the first, else 0.
int AskQuestion(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text (lines split at line feeds, at most 37 and as many as fit the screen) and buttonCount
// buttons (1 to 10) with the captions that follow. The pressed button's index from 0;
// REQUESTER_NO_FONT without the font or without buttons, REQUESTER_QUIT when the quit event ended it.
int MessageRequester(const char* text, int buttonCount, const char* caption, ...);
// A prompt, an edit field holding initialText and OK and cancel. A new copy of the typed text when OK
// was pressed (the caller deletes it with delete[]); null after cancel, the quit event or without the font.
char* InputRequester(const char* prompt, const char* initialText, int maxLength, const char* okCaption,
                     const char* cancelCaption);

// A window of a grey copy of the screen over everything; a second one copies the first unchanged, so
// that the windows between them are hidden. RemoveBackdrop takes the topmost away.
void ShowBackdrop();
void RemoveBackdrop();
int BackdropCount();
// Greys a 16-bit picture in place (weights 1, 6 and 3 over 19, so it also darkens to about half).
void GreyPixels(uint16_t* pixels, int count, int is565);

// The callback of the requester and backdrop windows: MM_BUTTON ends the wait of the window whose
// user data is a RequesterResult.
void RequesterCallback(Window* window, MenuParam id, int message, MenuParam param);
