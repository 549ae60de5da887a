// The Slider gadget: a horizontal or vertical track of sprites with one or two thumbs, a dithered
// gradient fill that shows the value, paging toward the pointer and wheel steps; made without thumbs it
// is a gauge that only shows a value.
#pragma once

#include "menu/gadget.h"
#include "menu/sprite_cache.h"

#include <cstdint>
#include <string>

class Canvas;
class Sprite;
struct MouseState;

constexpr int SLIDER_MAX_THUMBS = 2;
constexpr int SLIDER_PIECES = 3;                   // start, middle (repeated), end
constexpr uint32_t SLIDER_COLOUR_AVERAGE = 0xFF000000u;  // a middle colour: the average of start and end
constexpr uint32_t SLIDER_NEAR_KEY_COLOUR = 0x0000F000u;  // what a colour too close to the key becomes
constexpr int SLIDER_SECOND_THUMB = 9;             // the first number of the second thumb's sprites

enum ThumbSprite : int { THUMB_NORMAL = 0, THUMB_DRAGGED = 1, THUMB_HOVER = 2 };

// The base of a sprite set's name and its first number: "SLIDER_03" is base "SLIDER" from 3; a name
// whose last underscore is not followed by two digits is the base itself, from 0.
std::string SliderSpriteBase(const char* name, int* first);

// Whether a label format formats one integer and nothing else (any number of "%%" besides).
int IsIntegerFormat(const char* format);

class Slider : public Gadget {
public:
    // *error = 2 when a required sprite is missing (the caller deletes the slider).
    Slider(int id, int gauge, int x, int y, int length, Window* window, const char* spriteName, int vertical,
           int* error);
    // Gives its sprites back to the cache.
    ~Slider() override;

    void Draw(Canvas* canvas, int x, int y) override;
    void Export(DlgRecord* record) override;
    MenuParam HandleMessage(int message, MenuParam a, MenuParam b) override;
    // A thumb under the point (overThumb its number), else the track (overThumb -1).
    int HitTest(int x, int y) override;
    int HitTestHover(int x, int y) override;

    // Limited to the clamp range unless a gauge; a label shows the value.
    void SetValue(int value, int thumb);
    // Direction 1 lowers thumb 0's value by a step, 0 raises it; posts the change.
    void Step(int direction);
    // The dragged thumb (thumb 0 when none) to the pointer.
    void Drag(const MouseState* mouse);
    // Draws the fill pieces into the fill image and colours their magenta with the gradient.
    void BuildFill();
    // 2 takes the second thumb's sprites, 1 gives them back; other counts change nothing.
    void SetThumbCount(int count);
    // Pixels from the first fill mark to a value along the axis, 0 to trackLength.
    int PositionOf(int value) const;
    int ThumbCount() const { return thumbCount; }

    int32_t gauge;
    int32_t fillFromThumb;
    int32_t fillWhole;
    int32_t thumbBaseX, thumbBaseY;
    int32_t fillX, fillY;
    int32_t dragging;  // the dragged thumb + 1, -1 while the track is held, 0 otherwise
    int32_t values[SLIDER_MAX_THUMBS];
    int32_t rangeMin, rangeMax;
    int32_t clampMin, clampMax;
    int32_t trackLength;
    int32_t fillStart;
    int32_t length;
    int32_t labelId;  // a Text gadget of the window, looked up when used; -1 for none
    std::string labelFormat;
    int32_t vertical;
    int32_t continuous;
    int32_t overThumb;  // the thumb under the pointer + 1, -1 over the track
    int32_t step;       // -1: 5 % of the clamp range
    uint32_t colourStart, colourMiddle, colourEnd;  // 0x00BBGGRR
    SpriteInfo trackPieces[SLIDER_PIECES];
    SpriteInfo fillPieces[SLIDER_PIECES];
    SpriteInfo thumbs[SLIDER_MAX_THUMBS][3];
    Sprite* fillImage;  // owned; 16-bit, keyed on pure green
    int32_t trackPositions[SLIDER_PIECES];  // along the axis: the start piece, the first middle, the end
    int32_t thumbPositions[SLIDER_MAX_THUMBS][2];  // drawing positions relative to the origin

private:
    struct Box {
        int along, across, alongSize, acrossSize;  // the sprite's offset and size
    };
    Box BoxOf(const Sprite* sprite) const;
    int FullAlong(const Sprite* sprite) const;
    void ToXY(int along, int across, int* x, int* y) const;
    // The sprite of the set's base and the number, from the sprite cache.
    int LoadSprite(int number, int required, SpriteInfo* out);
    // Where thumb t is drawn at position 0 along and across the axis.
    void ThumbBase(int t, int* along, int* across) const;
    void PlaceThumbs();
    void SetRectangle();
    void DrawTrack(Canvas* canvas, int x, int y);
    void DrawFill(Canvas* canvas, int x, int y);
    void DrawThumb(Canvas* canvas, int t, int x, int y);
    void Page();
    void StopOwnRepeat();
    void Post(int message, int value);
    void ShowLabel(int value);
    int OnTrack(int x, int y) const;

    std::string base;  // of the sprite set's names
    int32_t thumbCount;
    int32_t acrossMin, thickness;
};
