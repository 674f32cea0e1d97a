// The drawing kit's operations on LongRect: right and bottom lie outside, and a rectangle with
// right < left or bottom < top is empty.
#include "AppShell/long_rect.h"

#include <algorithm>

#include "DocumentWindows/fixed_point.h"
#include "Platform/DAR32_14/dar_types.h"

namespace {
// Coordinates move as 32-bit machine words: a move past the int32 range wraps rather than saturating.
int32_t wrap_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t wrap_sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

bool is_empty(const LongRect& r) {
    return r.right < r.left || r.bottom < r.top;
}
} // namespace

LongRect& LongRect::Set(int32_t new_top, int32_t new_left, int32_t new_bottom, int32_t new_right) {
    left = new_left;
    top = new_top;
    right = new_right;
    bottom = new_bottom;
    return *this;
}

void LongRect::SetFromRect(const Rect& r) {
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
}

Rect& LongRect::ToRect(Rect& out) const {
    out.left = static_cast<int16_t>(left);
    out.top = static_cast<int16_t>(top);
    out.right = static_cast<int16_t>(right);
    out.bottom = static_cast<int16_t>(bottom);
    return out;
}

void LongRect::SetEmptyBounds() {
    left = top = INT32_MAX;
    right = bottom = INT32_MIN;
}

bool LongRect::IsInside(const LongRect& other) const {
    return left >= other.left && right <= other.right && top >= other.top && bottom <= other.bottom;
}

bool LongRect::IsDisjoint(const LongRect& other) const {
    return !(other.left < right && other.top < bottom && left < other.right && top < other.bottom);
}

bool LongRect::ContainsPoint(const FixedPoint& p) const {
    return left <= p.h && p.h < right && top <= p.v && p.v < bottom;
}

void LongRect::Union(const LongRect& other) {
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

void LongRect::Intersect(const LongRect& other) {
    left = std::max(left, other.left);
    top = std::max(top, other.top);
    right = std::min(right, other.right);
    bottom = std::min(bottom, other.bottom);
}

void LongRect::IncludePoint(const FixedPoint& p) {
    left = std::min(left, p.h);
    if (p.h >= right) right = wrap_add(p.h, 1);
    top = std::min(top, p.v);
    if (p.v >= bottom) bottom = wrap_add(p.v, 1);
}

void LongRect::Offset(const FixedPoint& p) {
    if (is_empty(*this)) return;
    left = wrap_add(left, p.h);
    right = wrap_add(right, p.h);
    top = wrap_add(top, p.v);
    bottom = wrap_add(bottom, p.v);
}

LongRect& LongRect::operator+=(const FixedPoint& p) {
    Offset(p);
    return *this;
}

LongRect& LongRect::operator-=(const FixedPoint& p) {
    if (is_empty(*this)) return *this;
    left = wrap_sub(left, p.h);
    right = wrap_sub(right, p.h);
    top = wrap_sub(top, p.v);
    bottom = wrap_sub(bottom, p.v);
    return *this;
}

void LongRect::Inset(int32_t dh, int32_t dv) {
    if (is_empty(*this)) return;
    left = wrap_add(left, dh);
    right = wrap_sub(right, dh);
    top = wrap_add(top, dv);
    bottom = wrap_sub(bottom, dv);
}

FixedPoint& LongRect::Center(FixedPoint& out) const {
    out.h = wrap_add(left, right) / 2;
    out.v = wrap_add(top, bottom) / 2;
    return out;
}

void LongRect::SetTopLeft(const FixedPoint& p) {
    left = p.h;
    top = p.v;
}

void LongRect::SetTopRight(const FixedPoint& p) {
    right = p.h;
    top = p.v;
}

void LongRect::SetBottomRight(const FixedPoint& p) {
    right = p.h;
    bottom = p.v;
}

void LongRect::SetBottomLeft(const FixedPoint& p) {
    left = p.h;
    bottom = p.v;
}

FixedPoint& LongRect::GetTopLeft(FixedPoint& out) const {
    out.h = left;
    out.v = top;
    return out;
}

FixedPoint& LongRect::GetTopRight(FixedPoint& out) const {
    out.h = right;
    out.v = top;
    return out;
}

FixedPoint& LongRect::GetBottomRight(FixedPoint& out) const {
    out.h = right;
    out.v = bottom;
    return out;
}

FixedPoint& LongRect::GetBottomLeft(FixedPoint& out) const {
    out.h = left;
    out.v = bottom;
    return out;
}

void LongRect::GetCorners(FixedPoint& top_left, FixedPoint& top_right, FixedPoint& bottom_right,
                          FixedPoint& bottom_left) const {
    GetTopLeft(top_left);
    GetTopRight(top_right);
    GetBottomRight(bottom_right);
    GetBottomLeft(bottom_left);
}
