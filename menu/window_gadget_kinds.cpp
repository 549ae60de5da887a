// A window's Add calls and one-message wrappers for texts, inputs, sliders, statics and graphics.
#include "gfx/animation.h"
#include "menu/graphic_gadget.h"
#include "menu/input_gadget.h"
#include "menu/menu_system.h"
#include "menu/slider.h"
#include "menu/static_gadget.h"
#include "menu/style_block.h"
#include "menu/text_gadget.h"
#include "menu/window.h"

#include "core/safeguards.h"

namespace {

// Gives a window's callers plain functions for gadgets they know by id. The Add calls construct a
// gadget with this window as its parent and hand it over to the window, mostly through
// AdoptGadget. The other calls turn their arguments into one or more messages for GadgetNotify,
// naming the gadget kind they are meant for. Text, structures and results that are pointers travel
// as integers and are cast back at the other end, so the types on both sides have to agree.
MenuParam AsParam(const char* text) { return reinterpret_cast<MenuParam>(text); }

}  // namespace

int Window::AddText(int gadgetId, int x, int y, const char* fontName, const char* text)
{
    int error = 0;
    // The constructor reports through error, which goes to AdoptGadget together with the gadget,
    // so a failed construction is dealt with there and not here.
    Gadget* gadget = new Text(gadgetId, x, y, fontName, text, this, &error);
    return AdoptGadget(gadget, error);
}

int Window::AddInput(int gadgetId, int x, int y, const char* fontName, const char* text, int width)
{
    int error = 0;
    Gadget* gadget = new Input(gadgetId, x, y, fontName, text, width, this, &error);
    return AdoptGadget(gadget, error);
}

int Window::AddSlider(int gadgetId, int x, int y, int length, const char* spriteName, int gauge, int vertical)
{
    int error = 0;
    // The Slider constructor takes its arguments in another order than this call: the gauge comes
    // before the position, and the window before the sprite name. Several of them are ints, so the
    // compiler would not notice a swap.
    Gadget* gadget = new Slider(gadgetId, gauge, x, y, length, this, spriteName, vertical, &error);
    return AdoptGadget(gadget, error);
}

int Window::AddStatic(int gadgetId, int x, int y, const char* spriteName)
{
    StaticSource source;
    // The sprite is fetched before the gadget exists, so an unknown name returns 0 with nothing to
    // undo.
    if (!menu->GetSprite(spriteName, 0, &source.sprite)) return 0;
    return AdoptGadget(new Static(gadgetId, x, y, STATIC_SPRITE, source, nullptr, 1, this), 0);
}

int Window::AddAnimation(int gadgetId, int x, int y, const char* fileName)
{
    int error = 0;
    StaticSource source;
    // A window without a canvas of its own uses the menu's.
    source.animation = new Animation(canvas ? canvas : menu->GetCanvas(), menu->GetFiles(), fileName, &error);
    if (error) {
        // No gadget holds the animation yet, so it has to be deleted here.
        delete source.animation;
        return 0;
    }
    return AdoptGadget(new Static(gadgetId, x, y, STATIC_ANIMATION, source, fileName, 1, this), 0);
}

Graphic* Window::AddGraphic(int gadgetId, int x, int y, int width, int height, int bitsPerPixel)
{
    auto* graphic = new Graphic(gadgetId, x, y, width, height, bitsPerPixel, this);
    AddGadget(graphic, gadgetId);
    return graphic;
}

int Window::SetTextColor(int gadgetId, uint32_t colour)
{
    return int(GadgetNotify(gadgetId, GADGET_TEXT, GM_SET_COLOUR, colour, 0));
}

int Window::SetText(int gadgetId, const char* text)
{
    return int(GadgetNotify(gadgetId, GADGET_TEXT, GM_SET_TEXT, 0, AsParam(text)));
}

int Window::SetPlainText(int gadgetId, const char* text)
{
    // Differs from SetText in the flag alone, which is sent in the first parameter where SetText
    // sends 0.
    return int(GadgetNotify(gadgetId, GADGET_TEXT, GM_SET_TEXT, TEXT_AS_TYPED, AsParam(text)));
}

const char* Window::GetText(int gadgetId)
{
    // The answer is a pointer carried in an integer, so an answer of 0 reaches the caller as null.
    return reinterpret_cast<const char*>(GadgetNotify(gadgetId, GADGET_TEXT, GM_GET_TEXT, 0, 0));
}

int Window::SetTextStyle(int gadgetId, uint32_t alignment, int16_t width, int16_t height, uint32_t verticalMode)
{
    // The block lives on this function's stack and is passed by address, so whoever handles the
    // message must copy what it needs before returning.
    StyleBlock style{width, height, 0, 0, alignment, verticalMode};
    return int(GadgetNotify(gadgetId, GADGET_TEXT, GM_SET_STYLE, 0, reinterpret_cast<MenuParam>(&style)));
}

int Window::SetInputColor(int gadgetId, uint32_t colour)
{
    return int(GadgetNotify(gadgetId, GADGET_INPUT, GM_SET_COLOUR, colour, 0));
}

int Window::SetInputEditColor(int gadgetId, uint32_t colour)
{
    return int(GadgetNotify(gadgetId, GADGET_INPUT, GM_SET_ACTIVE_COLOUR, colour, 0));
}

int Window::SetInputHoverColor(int gadgetId, uint32_t colour)
{
    return int(GadgetNotify(gadgetId, GADGET_INPUT, GM_SET_HOVER_COLOUR, colour, 0));
}

int Window::SetInputCursorColor(int gadgetId, uint32_t colour)
{
    return int(GadgetNotify(gadgetId, GADGET_INPUT, GM_SET_CURSOR_COLOUR, colour, 0));
}

int Window::SetInputText(int gadgetId, const char* text)
{
    return int(GadgetNotify(gadgetId, GADGET_INPUT, GM_SET_TEXT, 0, AsParam(text)));
}

const char* Window::GetInputText(int gadgetId)
{
    return reinterpret_cast<const char*>(GadgetNotify(gadgetId, GADGET_INPUT, GM_GET_TEXT, 0, 0));
}

int Window::SetInputMaxLength(int gadgetId, int length)
{
    return int(GadgetNotify(gadgetId, GADGET_INPUT, GM_SET_MAX_LENGTH, length, 0));
}

int Window::SetSliderParams(int gadgetId, const uint32_t* colours)
{
    // The array is passed as a bare pointer with no count, so the caller has to supply as many
    // colours as the slider reads.
    return int(GadgetNotify(gadgetId, GADGET_SLIDER, GM_SET_FILL_COLOURS, 0, reinterpret_cast<MenuParam>(colours)));
}

int Window::SetSliderContinuous(int gadgetId, int on)
{
    return int(GadgetNotify(gadgetId, GADGET_SLIDER, GM_SET_CONTINUOUS, on, 0));
}

int Window::SetSliderRange(int gadgetId, int minimum, int maximum, int invert)
{
    GadgetNotify(gadgetId, GADGET_SLIDER, GM_SET_MINIMUM, minimum, 0);
    GadgetNotify(gadgetId, GADGET_SLIDER, GM_SET_MAXIMUM, maximum, 0);
    // A range that runs upwards gives 0 and one that runs downwards gives 1; invert swaps the two.
    // So 0 to 100 gives 0, or 1 with invert, and 100 to 0 gives 1, or 0 with invert. Equal ends
    // count as downwards.
    const int fromThumb = invert ? maximum > minimum : maximum <= minimum;
    // The result is the answer to this last message; those to the minimum and maximum are dropped.
    return int(GadgetNotify(gadgetId, GADGET_SLIDER, GM_SET_FILL_FROM_THUMB, fromThumb, 0));
}

int Window::GetSliderRange(int gadgetId, int* minimum, int* maximum)
{
    const int low = int(GadgetNotify(gadgetId, GADGET_SLIDER, GM_GET_MINIMUM, 0, 0));
    const int high = int(GadgetNotify(gadgetId, GADGET_SLIDER, GM_GET_MAXIMUM, 0, 0));
    // Either pointer may be null when the caller wants one end only. The maximum is also the
    // return value.
    if (minimum) *minimum = low;
    if (maximum) *maximum = high;
    return high;
}

int Window::SetSliderPos(int gadgetId, int value, int thumb)
{
    // The value goes in the first parameter and the thumb in the second; GetSliderPos keeps the
    // thumb in the same place.
    return int(GadgetNotify(gadgetId, GADGET_SLIDER, GM_SET_VALUE, value, thumb));
}

int Window::GetSliderPos(int gadgetId, int thumb)
{
    return int(GadgetNotify(gadgetId, GADGET_SLIDER, GM_GET_VALUE, 0, thumb));
}

int Window::SetSliderWheel(int gadgetId, int step)
{
    return int(GadgetNotify(gadgetId, GADGET_SLIDER, GM_SET_STEP, step, 0));
}

int Window::SetSliderLabel(int gadgetId, int textId, const char* format)
{
    // The id of the text gadget goes in the first parameter and the format string in the second.
    return int(GadgetNotify(gadgetId, GADGET_SLIDER, GM_SET_LABEL, textId, AsParam(format)));
}

int Window::SetStaticSprite(int gadgetId, const char* spriteName)
{
    SpriteInfo info;
    if (!menu->GetSprite(spriteName, 0, &info)) return 0;
    // The 1 goes with a sprite obtained from the cache; SetStaticImage sends 0 with the caller's
    // own sprite. Once the message is accepted, the reference is no longer released here.
    const int answer = int(GadgetNotify(gadgetId, GADGET_STATIC, GM_SET_IMAGE, 1, reinterpret_cast<MenuParam>(&info)));
    // Not taken by a static: the reference goes back to the cache.
    if (!answer) menu->ReleaseSprite(&info);
    return answer;
}

int Window::SetStaticImage(int gadgetId, Sprite* sprite)
{
    SpriteInfo info;
    // Just the sprite pointer is filled in, so the info carries no cache name.
    info.sprite = sprite;
    return int(GadgetNotify(gadgetId, GADGET_STATIC, GM_SET_IMAGE, 0, reinterpret_cast<MenuParam>(&info)));
}

Sprite* Window::GetStaticImage(int gadgetId)
{
    const auto* info = reinterpret_cast<const SpriteInfo*>(GadgetNotify(gadgetId, GADGET_STATIC, GM_GET_IMAGE, 0, 0));
    // The answer points to a SpriteInfo, not to the sprite itself, and is null when the message
    // brought back 0.
    return info ? info->sprite : nullptr;
}

int Window::PlayStaticAnimation(int gadgetId, int sequence)
{
    return int(GadgetNotify(gadgetId, GADGET_STATIC, GM_PLAY_ANIMATION, sequence, 0));
}

Graphic* Window::GetGraphic(int gadgetId)
{
    return reinterpret_cast<Graphic*>(GadgetNotify(gadgetId, GADGET_GRAPHIC, GM_GET_CONTENT, 0, 0));
}
