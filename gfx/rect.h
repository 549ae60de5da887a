// A rectangle of four signed edges; right and bottom are exclusive.
#pragma once

#include <algorithm>
#include <cstdint>

// Empty means no pixel inside: right <= left or bottom <= top. Rect{} is the empty rectangle every
// caller writes; the edges of an empty rectangle mean nothing.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    int32_t Width() const { return IsEmpty() ? 0 : right - left; }
    int32_t Height() const { return IsEmpty() ? 0 : bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Overlaps(const Rect& other) const { return !Intersect(other).IsEmpty(); }

    // The area both cover; Rect{} when they do not meet.
    Rect Intersect(const Rect& other) const
    {
        Rect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
               std::min(bottom, other.bottom)};
        return r.IsEmpty() ? Rect{} : r;
    }

    // The smallest rectangle holding both; an empty one adds nothing.
    Rect Unite(const Rect& other) const
    {
        if (other.IsEmpty()) return IsEmpty() ? Rect{} : *this;
        if (IsEmpty()) return other;
        return Rect{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                    std::max(bottom, other.bottom)};
    }

    Rect Offset(int dx, int dy) const { return Rect{left + dx, top + dy, right + dx, bottom + dy}; }

    bool operator==(const Rect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const Rect& other) const { return !(*this == other); }
};
