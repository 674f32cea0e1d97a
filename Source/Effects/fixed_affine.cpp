#include "Effects/fixed_affine.h"

namespace {

constexpr int32_t kOne = 0x10000;

// n / 65536 rounded to nearest, ties to even. The numerator is a sum of two exact 64-bit products, so it
// is carried in 128 bits.
int64_t round_quotient(__int128 n) {
    __int128 q = n >> 16; // floor
    const int64_t rem = static_cast<int64_t>(n - (q << 16));
    if (rem > 0x8000 || (rem == 0x8000 && (q & 1) != 0)) ++q;
    return static_cast<int64_t>(q);
}

int32_t to_int32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

bool is_translation(const FixedAffine* t) {
    return t->b == 0 && t->c == 0 && t->a == kOne && t->d == kOne;
}

} // namespace

void fixed_affine_set(FixedAffine* t, int32_t a, int32_t b, int32_t c, int32_t d, int32_t tx, int32_t ty,
                      int32_t ox, int32_t oy) {
    *t = FixedAffine{a, b, c, d, tx, ty, ox, oy};
}

void fixed_affine_get(const FixedAffine* t, int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* tx,
                      int32_t* ty, int32_t* ox, int32_t* oy) {
    if (a) *a = t->a;
    if (b) *b = t->b;
    if (c) *c = t->c;
    if (d) *d = t->d;
    if (tx) *tx = t->tx;
    if (ty) *ty = t->ty;
    if (ox) *ox = t->ox;
    if (oy) *oy = t->oy;
}

void fixed_affine_shift(FixedAffine* t, const LongPoint* p) {
    t->tx = to_int32(int64_t{t->tx} + p->h);
    t->ty = to_int32(int64_t{t->ty} + p->v);
}

void fixed_affine_shift_origin(FixedAffine* t, const LongPoint* p) {
    t->ox = to_int32(int64_t{t->ox} + p->h);
    t->oy = to_int32(int64_t{t->oy} + p->v);
}

void fixed_affine_map_point_to(const FixedAffine* t, const LongPoint* in, LongPoint* out) {
    const int64_t dx = int64_t{in->h} - t->ox;
    const int64_t dy = int64_t{in->v} - t->oy;
    int64_t x, y;
    if (is_translation(t)) {
        x = dx + t->tx;
        y = dy + t->ty;
    } else if (t->b == 0 && t->c == 0) {
        x = round_quotient(__int128{t->a} * dx) + t->tx;
        y = round_quotient(__int128{t->d} * dy) + t->ty;
    } else {
        x = round_quotient(__int128{t->a} * dx + __int128{t->c} * dy) + t->tx;
        y = round_quotient(__int128{t->d} * dy + __int128{t->b} * dx) + t->ty;
    }
    out->h = to_int32(x);
    out->v = to_int32(y);
}

void fixed_affine_map_point(const FixedAffine* t, LongPoint* p) {
    fixed_affine_map_point_to(t, p, p);
}

void fixed_affine_map_vector(const FixedAffine* t, LongPoint* v) {
    if (is_translation(t)) return;
    const int64_t x = v->h, y = v->v;
    if (t->b == 0 && t->c == 0) {
        v->h = to_int32(round_quotient(__int128{t->a} * x));
        v->v = to_int32(round_quotient(__int128{t->d} * y));
        return;
    }
    v->h = to_int32(round_quotient(__int128{t->a} * x + __int128{t->c} * y));
    v->v = to_int32(round_quotient(__int128{t->d} * y + __int128{t->b} * x));
}

void fixed_affine_map_rect(const FixedAffine* t, LongRect* r) {
    if (r->right < r->left || r->bottom < r->top) return;
    LongPoint corners[4] = {
        {r->left, r->top}, {r->right, r->top}, {r->right, r->bottom}, {r->left, r->bottom}};
    for (auto& p : corners)
        fixed_affine_map_point(t, &p);
    LongRect out{corners[0].h, corners[0].v, corners[0].h, corners[0].v};
    for (const auto& p : corners)
        long_rect_add_point(&p, &out);
    *r = out;
}
