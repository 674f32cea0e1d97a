#pragma once
// 32-bit rectangles (left, top, right, bottom). The long_rect_* functions take every edge as inside.
#include <cstdint>

struct FixedPoint;
struct Rect;

struct LongRect {
    int32_t left, top, right, bottom;

    // The drawing kit's operations (Source/DrawKit/kit_long_rect.cpp), whose rules differ from the
    // long_rect_* functions below: right and bottom lie outside, a rectangle is empty when right < left
    // or bottom < top (right = left is not empty), bounds start from (0x7fffffff, 0x7fffffff,
    // 0x80000000, 0x80000000), and points are FixedPoints (h, v), whole pixels or 16.16 like the rect.
    // Moves wrap at 32 bits.
    LongRect& Set(int32_t new_top, int32_t new_left, int32_t new_bottom, int32_t new_right); // note the order
    void SetFromRect(const Rect& r);
    Rect& ToRect(Rect& out) const; // each value cut to 16 bits
    void SetEmptyBounds();
    bool IsInside(const LongRect& other) const;
    // Rectangles that only touch are disjoint; neither is tested for emptiness.
    bool IsDisjoint(const LongRect& other) const;
    bool ContainsPoint(const FixedPoint& p) const;
    // Neither is tested for emptiness: the empty bounds start takes the other rect whole.
    void Union(const LongRect& other);
    // The result may be empty and is left as it comes.
    void Intersect(const LongRect& other);
    void IncludePoint(const FixedPoint& p);
    // Offset, +=, -= and Inset leave an empty rectangle unchanged; Inset with negative values grows it.
    void Offset(const FixedPoint& p);
    LongRect& operator+=(const FixedPoint& p);
    LongRect& operator-=(const FixedPoint& p);
    void Inset(int32_t dh, int32_t dv);
    // The sums halved toward zero; no test for emptiness.
    FixedPoint& Center(FixedPoint& out) const;
    void SetTopLeft(const FixedPoint& p);
    void SetTopRight(const FixedPoint& p);
    void SetBottomRight(const FixedPoint& p);
    void SetBottomLeft(const FixedPoint& p);
    FixedPoint& GetTopLeft(FixedPoint& out) const;
    FixedPoint& GetTopRight(FixedPoint& out) const;
    FixedPoint& GetBottomRight(FixedPoint& out) const;
    FixedPoint& GetBottomLeft(FixedPoint& out) const;
    void GetCorners(FixedPoint& top_left, FixedPoint& top_right, FixedPoint& bottom_right,
                    FixedPoint& bottom_left) const;
    int32_t Width() const;  // 0 for an empty rectangle
    int32_t Height() const; // 0 for an empty rectangle
    // The whole pixels covering a 16.16 rectangle: left and top rounded down, right and bottom up, each
    // cut to a signed 16-bit value (the empty bounds start becomes (32767, 32767, -32768, -32768)).
    void FixedToInt(LongRect& out) const;
    // Whole pixels to 16.16; an empty source gives the empty bounds start.
    void IntToFixed(const LongRect& src);
    // Each value times the 16.16 factor, rounded to nearest, ties to even (exactly 12.0 multiplies in
    // integers); an empty rectangle is left unchanged.
    void Scale(int32_t s);
    void SwapBytes(); // each value byte-reversed, for big-endian files
};
struct LongPoint {
    int32_t h, v;
};

bool long_rect_contains_rect(const LongRect* inner, const LongRect* outer);
bool long_rects_disjoint(const LongRect* a, const LongRect* b);
bool long_point_in_rect(const LongPoint* pt, const LongRect* r);
// The start value of a bounds union: nothing is inside it.
void long_rect_set_empty_bounds(LongRect* r);
void long_rect_union(const LongRect* src, LongRect* dst);
void long_rect_add_point(const LongPoint* pt, LongRect* r);
