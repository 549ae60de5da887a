// The Slider gadget: its sprite set and geometry, the gradient fill, values and positions, dragging,
// stepping, paging and the linked label.
#include "menu/slider.h"

#include "core/strings.h"
#include "gfx/canvas.h"
#include "gfx/sprite.h"
#include "menu/gadget_support.h"
#include "menu/menu_system.h"
#include "menu/window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Draws and runs a slider or gauge built from sprite pieces, with its geometry worked out along
// and across the track so that one set of formulas serves both orientations. The constructor loads
// the pieces and lays out the track, then BuildFill paints the gradient and measures where it
// lies, which PositionOf, Drag and the thumb positions depend on. HandleMessage takes the input: a
// grabbed thumb goes to Drag, a press on the bare track starts a repeat that calls Page and Step.
// Value changes pass through SetValue, which leaves redrawing and notifying the window to its
// callers.
constexpr uint32_t DLG_TYPE_GAUGE = 109;
constexpr uint32_t DLG_TYPE_SLIDER = 110;
constexpr uint32_t DLG_TYPE_GAUGE_VERTICAL = 111;
constexpr uint32_t DLG_TYPE_SLIDER_VERTICAL = 112;
constexpr int LABEL_TEXT_SIZE = 256;
constexpr char kFallbackFormat[] = "%d";

// The ordered-dither offsets by p mod 4 (rows) and q mod 4.
constexpr int kDither[4][4] = {{0, -2, 1, -1}, {-2, 2, -3, 3}, {2, 0, 1, -1}, {-4, 4, -3, 3}};

// One toolkit-wide paging direction: -1 until the first paging step of a press fixes it.
int gPagingDirection = -1;

// Page hands the value on to Step, where 0 adds the step and anything else subtracts it, so the
// first two numbers matter.
enum PagingDirection : int { PAGE_UP = 0, PAGE_DOWN = 1, PAGE_ON_THUMB = 2 };

// Shift 0 gives the channel passed first to MakeColor, 8 the second and 16 the third.
int Channel(uint32_t colour, int shift) { return int((colour >> shift) & 0xFF); }

// Brings a 64-bit result back into the range of int instead of letting it wrap.
int ClampInt(int64_t v)
{
    return int(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX));
}

}  // namespace

// Splits a sprite name into its base and the number of the first piece: "BAR_12.SPR" gives "BAR"
// and 12. The two digits must follow the last underscore directly, and whatever comes after them
// is dropped. Any other name is returned whole, with first at 0.
std::string SliderSpriteBase(const char* name, int* first)
{
    *first = 0;
    std::string base = name ? name : "";
    const size_t underscore = base.rfind('_');
    if (underscore == std::string::npos || underscore + 2 >= base.size()) return base;
    const char a = base[underscore + 1], b = base[underscore + 2];
    if (a < '0' || a > '9' || b < '0' || b > '9') return base;
    *first = (a - '0') * 10 + (b - '0');
    return base.substr(0, underscore);
}

// Tells whether a format can be printed with a single int argument. "%3d%%" passes; "%s", "%ld"
// and "%*d" fail, as does "%d of %d", which would read an argument that is not there.
int IsIntegerFormat(const char* format)
{
    if (!format) return 0;
    int conversions = 0;
    for (const char* p = format; *p; p++) {
        if (*p != '%') continue;
        p++;
        if (*p == '%') continue;
        while (*p && strchr("-+ #0", *p)) p++;
        while (*p >= '0' && *p <= '9') p++;
        if (*p == '.') {
            p++;
            while (*p >= '0' && *p <= '9') p++;
        }
        // The end of the string is tested first because strchr also finds the terminating zero, so
        // a lone "%" at the end would pass otherwise.
        if (!*p || !strchr("diouxXc", *p)) return 0;
        conversions++;
    }
    // A text without a conversion is accepted too, since printf ignores surplus arguments.
    return conversions <= 1;
}

// Pieces are numbered from first: 0 to 2 the track, 3 to 5 the fill, 6 to 8 the thumb as normal,
// dragged and hover. A gauge loads no thumb and keeps thumbCount at 0, which the input methods
// take as nothing to grab. If a required piece is missing, error becomes 2 and fillImage stays
// null, so Draw does nothing.
Slider::Slider(int id, int isGauge, int x, int y, int given, Window* window, const char* spriteName, int isVertical,
               int* error)
    : Gadget(id, x, y, window), gauge(isGauge ? 1 : 0), fillFromThumb(0), fillWhole(0), thumbBaseX(0),
      thumbBaseY(0), fillX(0), fillY(0), dragging(0), values{0, 0}, rangeMin(0), rangeMax(100), clampMin(0),
      clampMax(100), trackLength(0), fillStart(0), length(given), labelId(-1), vertical(isVertical ? 1 : 0),
      continuous(0), overThumb(0), step(-1), colourStart(0x0000FFFF), colourMiddle(0x00FFFFFF),
      colourEnd(0x00FF0000), fillImage(nullptr), trackPositions{0, 0, 0}, thumbPositions{}, thumbCount(0),
      acrossMin(0), thickness(0)
{
    kind = GADGET_SLIDER;
    if (error) *error = 0;
    int first = 0;
    base = SliderSpriteBase(spriteName, &first);
    int complete = window && window->menu ? 1 : 0;
    for (int i = 0; i < SLIDER_PIECES && complete; i++) complete = LoadSprite(first + i, 1, &trackPieces[i]);
    for (int i = 0; i < SLIDER_PIECES && complete; i++) complete = LoadSprite(first + 3 + i, 1, &fillPieces[i]);
    if (complete && !gauge) {
        complete = LoadSprite(first + 6, 1, &thumbs[0][THUMB_NORMAL]) &&
                   LoadSprite(first + 7, 1, &thumbs[0][THUMB_DRAGGED]);
        // The hover picture is optional, so the result is ignored; DrawThumb falls back to the
        // normal one.
        if (complete) LoadSprite(first + 8, 0, &thumbs[0][THUMB_HOVER]);
        thumbCount = 1;
    }
    if (!complete) {
        if (error) *error = 2;
        return;
    }

    int full = 0, lo = 0, hi = 0;
    for (int i = 0; i < SLIDER_PIECES; i++) {
        // Besides the total length, the loop collects the band across the track that holds the
        // three pieces, whose offsets and sizes may differ.
        full += FullAlong(trackPieces[i].sprite);
        const Box box = BoxOf(trackPieces[i].sprite);
        lo = i ? std::min(lo, box.across) : box.across;
        hi = i ? std::max(hi, box.across + box.acrossSize) : box.across + box.acrossSize;
    }
    // The track is at least as long as its three pieces in a row. With pieces of 10, 20 and 10, a
    // given length of 30 becomes 40; with 100 the pieces start at 0, 10 and 90 and the middle one
    // is repeated in between.
    length = std::max(given, full);
    acrossMin = lo;
    thickness = hi - lo;
    trackPositions[0] = 0;
    trackPositions[1] = FullAlong(trackPieces[0].sprite);
    trackPositions[2] = length - FullAlong(trackPieces[2].sprite);
    ToXY(BoxOf(trackPieces[0].sprite).along, acrossMin, &fillX, &fillY);

    const Canvas* screen = window->menu->GetCanvas();
    const int w = std::max(vertical ? thickness : length, 1), h = std::max(vertical ? length : thickness, 1);
    // Pure green is the colour key, so whatever BuildFill sets to it stays transparent.
    fillImage = new Sprite(w, h, uint32_t(screen->MakeColor(0, 255, 0)), 16, IMAGE_COLOR_KEY);
    BuildFill();
}

// The sprites go back to the menu system, which handed them out, while the fill image belongs to
// the slider and is deleted here. Pieces loaded before a failed set-up are released here as well.
Slider::~Slider()
{
    MenuSystem* menu = window ? window->menu : nullptr;
    if (menu) {
        for (SpriteInfo& s : trackPieces) menu->ReleaseSprite(&s);
        for (SpriteInfo& s : fillPieces) menu->ReleaseSprite(&s);
        for (auto& set : thumbs)
            for (SpriteInfo& s : set) menu->ReleaseSprite(&s);
    }
    delete fillImage;
}

// Builds the name from the base and a number of at least two digits, so base "BAR" and 9 give
// "BAR_09.spr". The window and its menu must exist; the callers check that first.
int Slider::LoadSprite(int number, int required, SpriteInfo* out)
{
    char name[CACHE_KEY_SIZE + 16];
    FormatString(name, sizeof name, "%s_%02d.spr", base.c_str(), number);
    return window->menu->GetSprite(name, required, out);
}

// The sprite's offset and size, with x and y exchanged for a vertical slider. A null sprite gives
// an empty box at 0.
Slider::Box Slider::BoxOf(const Sprite* sprite) const
{
    int ox = 0, oy = 0, w = 0, h = 0;
    if (sprite) {
        sprite->GetOffset(&ox, &oy);
        sprite->GetDimensions(&w, &h);
    }
    return vertical ? Box{oy, ox, h, w} : Box{ox, oy, w, h};
}

int Slider::FullAlong(const Sprite* sprite) const
{
    int w = 0, h = 0;
    if (sprite) sprite->GetFullSize(&w, &h);
    return vertical ? h : w;
}

// Undoes the exchange made by BoxOf, turning a position along and across the track into x and y.
void Slider::ToXY(int along, int across, int* x, int* y) const
{
    *x = vertical ? across : along;
    *y = vertical ? along : across;
}

// Paints the gradient into the fill image. The fill pieces serve as a mask: they are drawn first,
// then their magenta pixels are replaced by the gradient and the others by the colour key. The
// extent of the magenta pixels gives fillStart and trackLength, so this has to run before thumbs
// are placed.
void Slider::BuildFill()
{
    if (!fillImage || !window || !window->menu) return;
    const Canvas* screen = window->menu->GetCanvas();
    for (uint32_t* c : {&colourStart, &colourMiddle, &colourEnd}) {
        // A colour this close to pure green could end up equal to the colour key and leave holes
        // in the fill.
        if (*c != SLIDER_COLOUR_AVERAGE && Channel(*c, 0) < 16 && Channel(*c, 16) < 16 && Channel(*c, 8) >= 248)
            *c = SLIDER_NEAR_KEY_COLOUR;
    }
    fillImage->Clear(nullptr, -1);
    const int w = fillImage->GetWidth(), h = fillImage->GetHeight();
    Canvas canvas(screen);
    canvas.Attach(reinterpret_cast<uint16_t*>(fillImage->GetData()), w, h, w * 2);

    // The fill pieces lie where the track pieces lie, seen from the fill image's corner.
    const int fillAlong = vertical ? fillY : fillX;
    auto drawAt = [&](Sprite* s, int along) {
        int x, y;
        ToXY(along - fillAlong, -acrossMin, &x, &y);
        s->Draw(&canvas, x, y);
    };
    drawAt(fillPieces[0].sprite, trackPositions[0]);
    drawAt(fillPieces[2].sprite, trackPositions[2]);
    const int middle = FullAlong(fillPieces[1].sprite);
    // A middle piece without length would keep the loop below from ending.
    if (middle > 0) {
        const int endAlong = trackPositions[2] - fillAlong;
        // The clip cuts the last repetition where the end piece begins, so that it does not paint
        // over that piece.
        canvas.SetClip(0, 0, vertical ? w : endAlong, vertical ? endAlong : h);
        for (int along = trackPositions[1]; along < trackPositions[2]; along += middle) drawAt(fillPieces[1].sprite, along);
        canvas.ResetClip();
    }

    uint32_t mid = colourMiddle;
    if (mid == SLIDER_COLOUR_AVERAGE) {
        mid = 0;
        // Averaged channel by channel: 0x0000FFFF and 0x00FF0000 give 0x007F7F7F.
        for (int shift : {0, 8, 16}) mid |= uint32_t((Channel(colourStart, shift) + Channel(colourEnd, shift)) / 2) << shift;
    }
    const uint16_t magenta = uint16_t(screen->MakeColor(255, 0, 255));
    const uint16_t key = uint16_t(fillImage->GetColorKey());
    const int span = vertical ? h : w;
    const double half = span / 2.0;
    int lowest = -1, highest = -1;
    for (int y = 0; y < h; y++) {
        uint16_t* row = canvas.pixels + size_t(y) * canvas.pitch;
        for (int x = 0; x < w; x++) {
            if (row[x] != magenta) {
                row[x] = key;
                continue;
            }
            // p counts from the end where the values start, which is the bottom of a vertical
            // slider, and q counts across.
            const int p = vertical ? h - 1 - y : x, q = vertical ? x : y;
            int rgb[3];
            for (int c = 0; c < 3; c++) {
                const int shift = 8 * c;
                double v;
                // The gradient has two halves, start to middle and middle to end. For a channel
                // going from 0 to 255 over a span of 100, p = 25 gives 127.5, cut to 127 before
                // the dither offset is added.
                if (p < half) v = Channel(colourStart, shift) + p * 2.0 * (Channel(mid, shift) - Channel(colourStart, shift)) / span;
                else v = Channel(mid, shift) + (p - half) * 2.0 * (Channel(colourEnd, shift) - Channel(mid, shift)) / span;
                // The dither adds or takes up to 4, which can leave the range of a byte at either
                // end.
                rgb[c] = std::clamp(int(v) + kDither[p & 3][q & 3], 0, 255);
            }
            row[x] = uint16_t(screen->MakeColor(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2])));
            lowest = lowest < 0 ? p : std::min(lowest, p);
            highest = std::max(highest, p);
        }
    }
    fillStart = lowest < 0 ? 0 : lowest;
    // Both ends count: marks from 4 to 103 give a fillStart of 4 and a trackLength of 100. Without
    // marks both are 0, and Drag then does nothing.
    trackLength = lowest < 0 ? 0 : highest - lowest + 1;
    PlaceThumbs();
}

// Pixels from the start of the fill to a value, from 0 to trackLength.
int Slider::PositionOf(int value) const
{
    // An empty range or a track without fill marks puts every value at the start.
    if (rangeMax == rangeMin || trackLength < 1) return 0;
    // The differences are taken in 64 bits so that extreme limits cannot overflow. A reversed
    // range works as well: from 100 down to 0, the value 25 gives -75 / -100 = 0.75, which is 150
    // on a track of 200.
    const double ratio = double(int64_t(value) - rangeMin) / double(int64_t(rangeMax) - rangeMin);
    const double pos = std::trunc(ratio * trackLength);
    // Values may lie outside the range, because the clamp limits can be set apart from it and a
    // gauge is not clamped.
    return pos < 0 ? 0 : pos > trackLength ? trackLength : int(pos);
}

// Gives the sprite position that puts the middle of thumb t on the first pixel of the fill and
// centres it across the track. Subtracting the box's own offset turns the corner of the visible
// part into the sprite's origin.
void Slider::ThumbBase(int t, int* along, int* across) const
{
    const Box box = BoxOf(thumbs[t][THUMB_NORMAL].sprite);
    const int fillAlong = vertical ? fillY : fillX;
    const int span = vertical ? (fillImage ? fillImage->GetHeight() : 0) : 0;
    // A vertical slider counts its values from the bottom.
    const int centre = vertical ? fillAlong + span - 1 - fillStart : fillAlong + fillStart;
    *along = centre - box.alongSize / 2 - box.along;
    *across = acrossMin + thickness / 2 - box.acrossSize / 2 - box.across;
}

// Must run after a change of value, range or fill, because drawing and hit tests use the stored
// positions. They are relative to the gadget's origin; a vertical slider moves its thumbs upwards,
// hence the minus.
void Slider::PlaceThumbs()
{
    for (int t = 0; t < thumbCount; t++) {
        int along, across;
        ThumbBase(t, &along, &across);
        if (t == 0) ToXY(along, across, &thumbBaseX, &thumbBaseY);
        const int pos = PositionOf(values[t]);
        ToXY(vertical ? along - pos : along + pos, across, &thumbPositions[t][0], &thumbPositions[t][1]);
    }
    SetRectangle();
}

// The rectangle covers the track and the thumbs at both ends of their travel, so it does not
// change with the value and a redraw of it takes in the old and the new thumb position.
void Slider::SetRectangle()
{
    const Box start = BoxOf(trackPieces[0].sprite), end = BoxOf(trackPieces[2].sprite);
    int x0, y0, x1, y1;
    ToXY(trackPositions[0] + start.along, acrossMin, &x0, &y0);
    ToXY(trackPositions[2] + end.along + end.alongSize, acrossMin + thickness, &x1, &y1);
    Rect box{x0, y0, x1, y1};
    for (int t = 0; t < thumbCount; t++) {
        const Sprite* s = thumbs[t][THUMB_NORMAL].sprite;
        int ox = 0, oy = 0, w = 0, h = 0;
        s->GetOffset(&ox, &oy);
        s->GetDimensions(&w, &h);
        int along, across;
        ThumbBase(t, &along, &across);
        for (int pos : {0, trackLength}) {
            int x, y;
            ToXY(vertical ? along - pos : along + pos, across, &x, &y);
            box = box.Unite(Rect{x + ox, y + oy, x + ox + w, y + oy + h});
        }
    }
    // Up to here the box is relative to the gadget; the origin moves it to the window's client
    // area.
    rect = box.Offset(originX, originY);
}

// Expects coordinates relative to the gadget's origin. The upper bounds are exclusive.
int Slider::OnTrack(int x, int y) const
{
    const Box start = BoxOf(trackPieces[0].sprite), end = BoxOf(trackPieces[2].sprite);
    const int along = vertical ? y : x, across = vertical ? x : y;
    return along >= trackPositions[0] + start.along && along < trackPositions[2] + end.along + end.alongSize &&
           across >= acrossMin && across < acrossMin + thickness;
}

// Besides answering, this records in overThumb what lies under the mouse: 1 or 2 for a thumb, -1
// for none. The press handling and DrawThumb read it afterwards.
int Slider::HitTest(int x, int y)
{
    if (!thumbCount) return 0;
    const int order[2] = {thumbCount == 2 && !vertical ? 1 : 0, thumbCount == 2 && !vertical ? 0 : 1};
    for (int t : order) {
        if (t >= thumbCount) continue;
        const Sprite* s = thumbs[t][THUMB_NORMAL].sprite;
        // The test is made per pixel, so a press on a transparent corner of the thumb counts as
        // one beside it.
        if (s->IsOpaqueAt(s->GetData(), s->GetDataSize(), x - thumbPositions[t][0], y - thumbPositions[t][1])) {
            if (overThumb != t + 1) Invalidate();
            overThumb = t + 1;
            return 1;
        }
    }
    if (overThumb > 0) Invalidate();
    overThumb = -1;
    // The track takes a press too, so that holding it pages the slider.
    return OnTrack(x, y);
}

int Slider::HitTestHover(int, int) { return 1; }

void Slider::Post(int message, int value)
{
    if (window) window->PostMessage(id, message, value);
}

// Shows a value in the linked label, which is looked up by id at each call, so a label that no
// longer exists is simply passed over.
void Slider::ShowLabel(int value)
{
    if (labelId < 0 || !window) return;
    Gadget* label = window->FindGadget(labelId);
    if (!label) return;
    char text[LABEL_TEXT_SIZE];
    // The format came from outside with GM_SET_LABEL and is given one int, so one that does not
    // fit is replaced by "%d".
    const char* format = IsIntegerFormat(labelFormat.c_str()) ? labelFormat.c_str() : kFallbackFormat;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    snprintf(text, sizeof text, format, value);
#pragma GCC diagnostic pop
    // The text is a local buffer and is gone once this method returns.
    label->HandleMessage(GM_SET_TEXT, 0, reinterpret_cast<MenuParam>(text));
}

void Slider::SetValue(int value, int thumb)
{
    if (thumb < 0 || thumb >= SLIDER_MAX_THUMBS) return;
    // std::clamp needs its bounds in order, while the limits may be reversed. A gauge has no
    // thumbs and takes the value as given.
    if (thumbCount) value = std::clamp(value, std::min(clampMin, clampMax), std::max(clampMin, clampMax));
    values[thumb] = value;
    // Neither a message nor a redraw follows from here: callers compare the value before and after
    // and act on a real change.
    PlaceThumbs();
    ShowLabel(value);
}

void Slider::Step(int direction)
{
    if (!clickable) return;
    int64_t s = step;
    // A negative step stands for 5 percent of the clamp range: 0 to 100 gives 5. For 0 to 10 the
    // division gives 0, which the next line raises to 1. A reversed range gives a negative step,
    // so that adding still moves towards clampMax.
    if (s < 0) s = (int64_t(clampMax) - clampMin) * 5 / 100;
    if (s > -1 && s < 1) s = clampMax < clampMin ? -1 : 1;
    const int old = values[0];
    SetValue(ClampInt(direction ? old - s : old + s), 0);
    // At the end of the range nothing moves and no message is sent.
    if (values[0] == old) return;
    // The window gets the same sequence as from a drag: the start with the old value, then the
    // change, then the final value.
    Post(MM_SLIDER_START, old);
    if (continuous) Post(MM_SLIDER_CHANGED, values[0]);
    Post(MM_SLIDER, values[0]);
    Invalidate();
}

void Slider::Drag(const MouseState* mouse)
{
    if (!mouse || !thumbCount || trackLength < 1 || !window) return;
    // Dragging holds the thumb's index plus one. Without a grabbed thumb, as on a right press,
    // thumb 0 moves.
    int t = dragging > 0 ? dragging - 1 : 0;
    if (t >= thumbCount) t = 0;
    int along, across;
    ThumbBase(t, &along, &across);
    const Box box = BoxOf(thumbs[t][THUMB_NORMAL].sprite);
    int rx, ry;
    // The reference point is the thumb's middle at the start of the range, taken to screen
    // coordinates because the mouse position is given in them.
    ToXY(along + box.alongSize / 2 + box.along, across, &rx, &ry);
    rx += originX;
    ry += originY;
    window->ClientToScreen(&rx, &ry);
    // The distance grows towards higher positions, which is to the right, or upwards for a
    // vertical slider.
    const int64_t d = vertical ? int64_t(ry) - mouse->y : int64_t(mouse->x) - rx;
    const double moved = double((int64_t(rangeMax) - rangeMin) * d) / trackLength;
    // Rounds to the nearest value: for 0 to 100 on a track of 200, 51 pixels give 25.5 and so 26.
    // In a reversed range the movement is negative, so the half is subtracted.
    int value = ClampInt(int64_t(rangeMin) + int64_t(std::trunc(rangeMin > rangeMax ? moved - 0.5 : moved + 0.5)));
    if (thumbCount == 2) {
        const int other = values[1 - t];
        // The thumbs keep their order: thumb 1 above thumb 0 when the fill runs from thumb 0, else below.
        const bool keepAbove = (fillFromThumb != 0) == (t == 1);
        value = keepAbove ? std::max(value, other) : std::min(value, other);
    }
    const int old = values[t];
    SetValue(value, t);
    if (values[t] == old) return;
    Invalidate();
    // The final MM_SLIDER follows when the button is released.
    if (continuous) Post(MM_SLIDER_CHANGED, values[t]);
}

void Slider::SetThumbCount(int count)
{
    if (gauge || !window || !window->menu) return;
    if (count == 2 && thumbCount == 1) {
        // The second thumb uses the same base name, but its numbers are fixed and do not depend on
        // the first piece's number.
        if (LoadSprite(SLIDER_SECOND_THUMB, 1, &thumbs[1][THUMB_NORMAL]) &&
            LoadSprite(SLIDER_SECOND_THUMB + 1, 1, &thumbs[1][THUMB_DRAGGED])) {
            LoadSprite(SLIDER_SECOND_THUMB + 2, 0, &thumbs[1][THUMB_HOVER]);
            thumbCount = 2;
        } else {
            // If one of the two required pictures is missing, what was loaded is given back and
            // the slider keeps a single thumb.
            for (SpriteInfo& s : thumbs[1]) window->menu->ReleaseSprite(&s);
        }
    } else if (count == 1 && thumbCount == 2) {
        for (SpriteInfo& s : thumbs[1]) window->menu->ReleaseSprite(&s);
        thumbCount = 1;
        // The second thumb's index must not stay behind in dragging or overThumb once the thumb is
        // gone.
        if (dragging == 2) dragging = 0;
        if (overThumb == 2) overThumb = 0;
    } else {
        return;
    }
    // PlaceThumbs changes the rectangle, so the old area is marked before it and the new one after
    // it.
    Invalidate();
    PlaceThumbs();
    Invalidate();
}

void Slider::StopOwnRepeat()
{
    MenuSystem* menu = window ? window->menu : nullptr;
    // The repeat may belong to another gadget by now, and that one must go on.
    if (menu && menu->RefGadget(REF_REPEAT) == this) menu->StopRepeat();
}

// One step of paging while the button is held on the track. The mouse position is read afresh, so
// moving the mouse during the repeat changes where paging ends.
void Slider::Page()
{
    if (!thumbCount || !window || !window->menu) return;
    int mx = window->menu->MouseX(), my = window->menu->MouseY();
    window->ScreenToClient(&mx, &my);
    const Box box = BoxOf(thumbs[0][THUMB_NORMAL].sprite);
    const int start = (vertical ? originY + thumbPositions[0][1] : originX + thumbPositions[0][0]) + box.along;
    const int mouse = vertical ? my : mx;
    int direction = PAGE_ON_THUMB;
    if (vertical) direction = mouse < start ? PAGE_UP : mouse >= start + box.alongSize ? PAGE_DOWN : PAGE_ON_THUMB;
    else direction = mouse >= start + box.alongSize ? PAGE_UP : mouse < start ? PAGE_DOWN : PAGE_ON_THUMB;
    // The first step after a press fixes the direction. When the thumb has reached or passed the
    // mouse, the directions differ and the repeat stops, instead of the thumb jumping back and
    // forth.
    if (gPagingDirection < 0) gPagingDirection = direction;
    if (direction != PAGE_ON_THUMB && direction == gPagingDirection) Step(direction);
    else StopOwnRepeat();
}

// The fill image stays in one place and is uncovered by a clip, so the gradient does not shift
// with the value. With two thumbs the part between them shows, otherwise the part before or after
// the thumb.
void Slider::DrawFill(Canvas* canvas, int x, int y)
{
    const int w = fillImage->GetWidth(), h = fillImage->GetHeight();
    const int fx = x + fillX, fy = y + fillY;
    Rect band{fx, fy, fx + w, fy + h};
    if (!fillWhole) {
        const int span = vertical ? h : w;
        int from = 0, to = span;
        const int cut0 = fillStart + PositionOf(values[0]);
        if (thumbCount == 2) {
            const int cut1 = fillStart + PositionOf(values[1]);
            from = std::min(cut0, cut1);
            to = std::max(cut0, cut1);
        } else if (fillFromThumb) {
            from = cut0;
        } else {
            to = cut0;
        }
        // From and to count from the bottom when vertical: with h = 120 and a cut at 60, the lower
        // half from fy + 60 to fy + 120 shows.
        band = vertical ? Rect{fx, fy + h - to, fx + w, fy + h - from} : Rect{fx + from, fy, fx + to, fy + h};
    }
    ClipScope clip(canvas, band);
    if (!clip.Empty()) fillImage->Draw(canvas, fx, fy);
}

void Slider::DrawTrack(Canvas* canvas, int x, int y)
{
    auto drawAt = [&](Sprite* s, int along) {
        int px, py;
        ToXY(along, 0, &px, &py);
        s->Draw(canvas, x + px, y + py);
    };
    drawAt(trackPieces[0].sprite, trackPositions[0]);
    drawAt(trackPieces[2].sprite, trackPositions[2]);
    const int middle = FullAlong(trackPieces[1].sprite);
    // Leaves before the loop, which would not end if its step were 0.
    if (middle < 1) return;
    // The last repetition is cut where the end piece begins.
    const int far = 1 << 30;
    ClipScope clip(canvas, vertical ? Rect{-far, -far, far, y + trackPositions[2]} : Rect{-far, -far, x + trackPositions[2], far});
    if (clip.Empty()) return;
    for (int along = trackPositions[1]; along < trackPositions[2]; along += middle) drawAt(trackPieces[1].sprite, along);
}

void Slider::DrawThumb(Canvas* canvas, int t, int x, int y)
{
    int which = THUMB_NORMAL;
    // A grabbed thumb looks dragged only while mouseInside is set.
    if (mouseInside && dragging == t + 1) which = THUMB_DRAGGED;
    else if (mouseInside && overThumb == t + 1 && thumbs[t][THUMB_HOVER].sprite) which = THUMB_HOVER;
    if (Sprite* s = thumbs[t][which].sprite) s->Draw(canvas, x + thumbPositions[t][0], y + thumbPositions[t][1]);
}

void Slider::Draw(Canvas* canvas, int x0, int y0)
{
    if (!canvas || !fillImage) return;
    const int x = originX + x0, y = originY + y0;
    // Places the thumbs again so that the rectangle follows the gadget's current origin.
    PlaceThumbs();
    // The order makes the layers: the fill at the bottom, the track's frame over it, the thumbs on
    // top.
    DrawFill(canvas, x, y);
    DrawTrack(canvas, x, y);
    if (!thumbCount) return;
    const int first = thumbCount == 2 && (dragging == 2 || overThumb == 2 || (!vertical && dragging == 0)) ? 1 : 0;
    DrawThumb(canvas, first, x, y);
    if (thumbCount == 2) DrawThumb(canvas, 1 - first, x, y);
}

// Type 109 (gauge), 110 (slider), 111 (vertical gauge) or 112 (vertical slider); the length in place
// of the width at 20; code 3 and the first track piece's cache name. Own part: the fill colours start,
// middle and end at 300, 304 and 308.
void Slider::Export(DlgRecord* record)
{
    uint32_t type = vertical ? (gauge ? DLG_TYPE_GAUGE_VERTICAL : DLG_TYPE_SLIDER_VERTICAL)
                             : (gauge ? DLG_TYPE_GAUGE : DLG_TYPE_SLIDER);
    record->PutU32(DLG_KIND, type);
    record->PutU32(DLG_WIDTH, uint32_t(length));
    record->PutU32(DLG_CODE, DLG_CODE_NAMED);
    record->PutText(DLG_NAME, DLG_NAME_SIZE, trackPieces[0].name);
    record->PutU32(DLG_OWN, colourStart);
    record->PutU32(DLG_OWN + 4, colourMiddle);
    record->PutU32(DLG_OWN + 8, colourEnd);
}

// What a and b mean depends on the message: b is a mouse state, a pointer to colours or text, or a
// plain index. The mouse pointer may therefore be used only in the mouse cases.
MenuParam Slider::HandleMessage(int message, MenuParam a, MenuParam b)
{
    const MouseState* mouse = reinterpret_cast<const MouseState*>(b);
    switch (message) {
    case GM_MOUSE_MOVE:
        if (!mouseInside) Invalidate();
        mouseInside = 1;
        if (dragging > 0) Drag(mouse);
        return dragging;
    case GM_MOUSE_LEAVE:
        // While a thumb is held or the track is paging, the leave is refused and the state kept,
        // so a drag goes on outside the gadget.
        if (dragging) return 1;
        mouseInside = 0;
        overThumb = 0;
        Invalidate();
        return 0;
    case GM_LEFT_DOWN:
        if (!thumbCount) return 0;
        if (mouse && window) {
            int x = mouse->x, y = mouse->y;
            window->ScreenToClient(&x, &y);
            // Tests again at the place of the press, since overThumb may date from an earlier
            // mouse position.
            if (rect.Contains(x, y)) HitTest(x - originX, y - originY);
        }
        // A press beside the thumbs starts paging. The direction is cleared for the next Page to
        // fix, and -1 in dragging marks the press as one without a thumb.
        if (overThumb == -1) {
            gPagingDirection = -1;
            dragging = -1;
            grabbed = 1;
            if (window && window->menu) window->menu->StartRepeat(window, this);
            return 1;
        }
        dragging = overThumb > 0 ? overThumb : 0;
        Invalidate();
        if (dragging <= 0) return 0;
        grabbed = 1;
        Post(MM_SLIDER_START, values[dragging - 1]);
        return dragging;
    case GM_LEFT_UP: {
        StopOwnRepeat();
        if (!thumbCount) return 0;
        // Kept aside because dragging has to be cleared before the final message is posted.
        const int dragged = dragging;
        dragging = 0;
        Invalidate();
        grabbed = 0;
        if (mouse && window) {
            int x = mouse->x, y = mouse->y;
            window->ScreenToClient(&x, &y);
            // Leaves were refused during the drag, so whether the mouse is still inside has to be
            // found out now.
            mouseInside = HitTestAt(x, y);
        }
        // Paging posts nothing here, because Step has already sent its messages.
        if (dragged > 0) Post(MM_SLIDER, values[dragged - 1]);
        return 0;
    }
    case GM_RIGHT_DOWN: Drag(mouse); return 0;
    case GM_DEACTIVATE:
        StopOwnRepeat();
        // The drag is dropped without a final MM_SLIDER; the value stays where the drag left it.
        if (dragging) {
            dragging = 0;
            grabbed = 0;
            Invalidate();
        }
        return 0;
    case GM_SET_FILL_COLOURS:
        // Expects three colours in a row: start, middle, end. With a null pointer the fill is
        // rebuilt from the present ones.
        if (const uint32_t* colours = reinterpret_cast<const uint32_t*>(b)) {
            colourStart = colours[0];
            colourMiddle = colours[1];
            colourEnd = colours[2];
        }
        BuildFill();
        Invalidate();
        return 1;
    case GM_SET_CONTINUOUS: continuous = int32_t(a); return 0;
    case GM_SET_MINIMUM:
        // This moves the clamp limit too, so a narrower clamp has to be set after the range. The
        // present value is not clamped again until the next SetValue.
        rangeMin = clampMin = int32_t(a);
        PlaceThumbs();
        Invalidate();
        return 0;
    case GM_GET_MINIMUM: return rangeMin;
    case GM_SET_MAXIMUM:
        rangeMax = clampMax = int32_t(a);
        PlaceThumbs();
        Invalidate();
        return 0;
    case GM_GET_MAXIMUM: return rangeMax;
    case GM_SET_VALUE: {
        if (b < 0 || b >= SLIDER_MAX_THUMBS) return 0;
        const int old = values[b];
        // Setting a value this way posts no message to the window; it updates the label and
        // redraws if the value changed.
        SetValue(int(a), int(b));
        if (values[b] != old) Invalidate();
        return 0;
    }
    case GM_GET_VALUE: return b >= 0 && b < SLIDER_MAX_THUMBS ? values[b] : 0;
    case GM_SET_LABEL:
        labelId = int32_t(a);
        labelFormat = b ? reinterpret_cast<const char*>(b) : "";
        ShowLabel(values[0]);
        return 0;
    case GM_SET_FILL_FROM_THUMB:
        fillFromThumb = int32_t(a);
        Invalidate();
        return 0;
    case GM_GET_FILL_FROM_THUMB: return fillFromThumb;
    case GM_SET_THUMB_COUNT: SetThumbCount(int(a)); return 0;
    case GM_SET_FILL_WHOLE:
        fillWhole = int32_t(a);
        Invalidate();
        return 0;
    case GM_SET_CLAMP_MINIMUM: clampMin = int32_t(a); return 0;
    case GM_SET_CLAMP_MAXIMUM: clampMax = int32_t(a); return 0;
    case GM_GET_GAUGE: return gauge;
    // A nonzero a steps down, zero steps up.
    case GM_WHEEL: Step(a ? 1 : 0); return 0;
    case GM_GET_STEP: return step;
    case GM_SET_STEP: step = int32_t(a); return 0;
    case GM_GET_THUMB_POS:
        // The position is in client coordinates. For a thumb that does not exist, out is left
        // untouched.
        if (int32_t* out = reinterpret_cast<int32_t*>(b); out && a >= 0 && a < thumbCount) {
            out[0] = originX + thumbPositions[a][0];
            out[1] = originY + thumbPositions[a][1];
        }
        return 0;
    case GM_REPEAT: Page(); return 0;
    case GM_HAS_COLOUR:
    case GM_HAS_ACTIVE_COLOUR:
    case GM_HAS_HOVER_COLOUR:
    case GM_HAS_WIDTH: return 1;
    // The three fill colours are reported through the general style messages: start as the colour,
    // middle as the active one and end as the hover one.
    case GM_STYLE_COLOUR: return MenuParam(colourStart);
    case GM_STYLE_ACTIVE_COLOUR: return MenuParam(colourMiddle);
    case GM_STYLE_HOVER_COLOUR: return MenuParam(colourEnd);
    case GM_STYLE_WIDTH: return length;
    default: return 0;
    }
}
