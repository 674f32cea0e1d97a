// The drawing kit's operations on LongRect: right and bottom lie outside, and a rectangle with
// right < left or bottom < top is empty. Coordinates move as 32-bit machine words: a move past the int32
// range wraps rather than saturating.
#include "Base/long_rect.h"

#include <algorithm>

#include "Base/fixed_point.h"
#include "DrawKit/fixed_product.h"
#include "Platform/DAR32_14/dar_types.h"

namespace {
constexpr int32_t kTwelve = 0xC0000; // 12.0 in 16.16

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
    if (p.h >= right) right = wrap_add32(p.h, 1);
    top = std::min(top, p.v);
    if (p.v >= bottom) bottom = wrap_add32(p.v, 1);
}

void LongRect::Offset(const FixedPoint& p) {
    if (is_empty(*this)) return;
    left = wrap_add32(left, p.h);
    right = wrap_add32(right, p.h);
    top = wrap_add32(top, p.v);
    bottom = wrap_add32(bottom, p.v);
}

LongRect& LongRect::operator+=(const FixedPoint& p) {
    Offset(p);
    return *this;
}

LongRect& LongRect::operator-=(const FixedPoint& p) {
    if (is_empty(*this)) return *this;
    left = wrap_sub32(left, p.h);
    right = wrap_sub32(right, p.h);
    top = wrap_sub32(top, p.v);
    bottom = wrap_sub32(bottom, p.v);
    return *this;
}

void LongRect::Inset(int32_t dh, int32_t dv) {
    if (is_empty(*this)) return;
    left = wrap_add32(left, dh);
    right = wrap_sub32(right, dh);
    top = wrap_add32(top, dv);
    bottom = wrap_sub32(bottom, dv);
}

FixedPoint& LongRect::Center(FixedPoint& out) const {
    out.h = wrap_add32(left, right) / 2;
    out.v = wrap_add32(top, bottom) / 2;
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

int32_t LongRect::Width() const {
    return is_empty(*this) ? 0 : wrap_sub32(right, left);
}

int32_t LongRect::Height() const {
    return is_empty(*this) ? 0 : wrap_sub32(bottom, top);
}

void LongRect::FixedToInt(LongRect& out) const {
    // The upper half of left and top is their floor; right and bottom are raised by almost one before
    // it is taken (the add wraps). Every result is cut to 16 bits: the kit's pixel space.
    const int32_t l = static_cast<int16_t>(left >> 16);
    const int32_t t = static_cast<int16_t>(top >> 16);
    const int32_t r = static_cast<int16_t>(wrap_add32(right, 0xffff) >> 16);
    const int32_t b = static_cast<int16_t>(wrap_add32(bottom, 0xffff) >> 16);
    out.left = l;
    out.top = t;
    out.right = r;
    out.bottom = b;
}

void LongRect::IntToFixed(const LongRect& src) {
    if (is_empty(src)) {
        SetEmptyBounds();
        return;
    }
    const LongRect s = src; // src may be this rectangle
    left = static_cast<int32_t>(static_cast<uint32_t>(s.left) << 16);
    top = static_cast<int32_t>(static_cast<uint32_t>(s.top) << 16);
    right = static_cast<int32_t>(static_cast<uint32_t>(s.right) << 16);
    bottom = static_cast<int32_t>(static_cast<uint32_t>(s.bottom) << 16);
}

void LongRect::Scale(int32_t s) {
    if (is_empty(*this)) return;
    if (s == kTwelve) {
        // Exactly twelve multiplies in integers, without the rounded product.
        left = static_cast<int32_t>(static_cast<uint32_t>(left) * 12u);
        top = static_cast<int32_t>(static_cast<uint32_t>(top) * 12u);
        right = static_cast<int32_t>(static_cast<uint32_t>(right) * 12u);
        bottom = static_cast<int32_t>(static_cast<uint32_t>(bottom) * 12u);
        return;
    }
    left = fixed_product(s, left);
    top = fixed_product(s, top);
    right = fixed_product(s, right);
    bottom = fixed_product(s, bottom);
}

void LongRect::SwapBytes() {
    left = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(left)));
    top = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(top)));
    right = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(right)));
    bottom = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(bottom)));
}
