// The face composer's part library: two backgrounds and six lists of part sprites of one part set.
#pragma once

#include <cstdint>
#include <vector>

class Canvas;
class LoadClass;
class Sprite;

constexpr int FACE_LISTS = 6;
// How far a part may be moved from its place, in pixels either way.
constexpr int FACE_OFFSET_LIMIT = 10;

// One element of a part list.
struct FacePart {
    int32_t dx;
    int32_t dy;
    Sprite* sprite;  // owned; null only for the empty first element of list 05
};

class PlayerFace {
public:
    // Loads the backgrounds and, for set 1 ('w') or 0 ('b'), each list's files numbered 01, 02, ... up
    // to the first that cannot be loaded. List 05 starts with an empty element: its element 0 is no part.
    PlayerFace(Canvas* canvas, LoadClass* files, int set);
    virtual ~PlayerFace();
    PlayerFace(const PlayerFace&) = delete;
    PlayerFace& operator=(const PlayerFace&) = delete;

    // Background 00, then element p[k] of list k for k = 00 .. 05 at (x + dx, y + dy), then background 01.
    // An index beyond its list and the empty element draw nothing.
    void Draw(Canvas* canvas, int x, int y, const uint8_t p[FACE_LISTS]);
    void ResetOffsets();
    // The element of the list, or null when the index lies outside it.
    FacePart* Element(int list, int index);
    int Count(int list) const;

    // By their file suffix: lists[0] is list 00 ("%c%02d_00.spr"), ... lists[5] list 05.
    std::vector<FacePart> lists[FACE_LISTS];
    Sprite* background0;  // drawn first, null when missing
    Sprite* background1;  // drawn last, null when missing
};
