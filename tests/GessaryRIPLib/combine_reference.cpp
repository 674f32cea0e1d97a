/*
 * Computes, pixel by pixel, the result a combine method should give, and builds the random rows to
 * try it on. Control enters at ref_pixel, which sends the float variant to ref_float and the
 * others to ref_colour, where a weight and a target colour are blended with dither. A pixel's top
 * byte counts backwards: 0 is full coverage and 255 is none. Dither offsets come from a RefRing
 * and dissolve decisions from a RefRandom, so pixels must be evaluated in processing order to keep
 * both in step. Methods 1 and 25 read the absorbance and density tables, so install_absorb_tables
 * has to run before them.
 */
#include "combine_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "Base/random_generator.h"

namespace combine_ref {

// The argument's numeric value indexes the array, so the ten strings must stay in enumerator
// order; a value outside 0..9 would read past the end.
const char* variant_name(V v) {
    static const char* const names[] = {"mask_flat",    "mask_float",   "mask_norm",   "mask_inv",
                                        "invmask_flat", "invmask_norm", "invmask_inv", "nomask_flat",
                                        "nomask_norm",  "nomask_inv"};
    return names[static_cast<int>(v)];
}

// The first four booleans say whether the source's top byte is used, whether it is inverted,
// whether the destination's is used and whether that is inverted. The fifth is set for the float
// variant alone.
Flags flags_for(V v) {
    switch (v) {
    case V::mask_flat:
        return {true, false, false, false, false};
    case V::mask_float:
        return {true, false, false, false, true};
    case V::mask_norm:
        return {true, false, true, false, false};
    case V::mask_inv:
        return {true, false, true, true, false};
    case V::invmask_flat:
        return {true, true, false, false, false};
    case V::invmask_norm:
        return {true, true, true, false, false};
    case V::invmask_inv:
        return {true, true, true, true, false};
    case V::nomask_flat:
        return {false, false, false, false, false};
    case V::nomask_norm:
        return {false, false, true, false, false};
    case V::nomask_inv:
        return {false, false, true, true, false};
    }
    return {};
}

// Reads 191 consecutive values from the shared generator, starting wherever its ring position
// stands. The result is therefore a rotation of the ring, not necessarily its drawing order.
RefRing::RefRing() {
    IRandomData& data = *random_data_instance();
    for (int i = 0; i < 191; ++i)
        values_.push_back(data.NextValue());
}

namespace {

// The ring in the order it was drawn: the captured cycle rotated to match the four-lane table,
// whose row i holds ring value i scaled down.
std::vector<int32_t> ring_in_draw_order() {
    std::vector<int32_t> cycle = RefRing().values();
    const int16_t* table = random_data_instance()->GetTable4(0);
    if (table == nullptr) throw std::runtime_error("no four-lane table");
    // c is the place in drawing order of the first captured value. With c = 3, ring[3] is cycle[0]
    // and ring[0] is cycle[188]. Adding 191 before the remainder keeps the index from going
    // negative.
    for (int c = 0; c < 191; ++c) {
        bool match = true;
        // Just the first of the four lanes is compared, after dropping the value's low 9 bits; the
        // first rotation that agrees on all 191 rows is taken.
        for (int i = 0; i < 191 && match; ++i)
            match = table[4 * i] == (cycle[(i - c + 191) % 191] >> 9);
        if (match) {
            std::vector<int32_t> ring(191);
            for (int i = 0; i < 191; ++i)
                ring[i] = cycle[(i - c + 191) % 191];
            return ring;
        }
    }
    throw std::runtime_error("ring and table disagree");
}

// The generator's state after the ring's last draw, found from the ring's values.
int32_t state_after_ring(const std::vector<int32_t>& ring) {
    const int32_t known = ring[0] - 0x1555; // bits 15..29 of the state that gave the first value
    int32_t found = 0;
    int matches = 0;
    // The first ring value fixes 15 of the state's 31 bits. The other 16, bit 30 and bits 0..14,
    // are tried exhaustively, giving 65536 candidates that are each replayed against the remaining
    // ring values until one disagrees.
    for (int32_t high = 0; high < 2; ++high) {
        for (int32_t low = 0; low < 0x8000; ++low) {
            int32_t st = (high << 30) | (known << 15) | low;
            // 0 and 0x7FFFFFFF are not accepted as generator states, so those candidates are
            // skipped.
            if (st <= 0 || st == 0x7FFFFFFF) continue;
            bool ok = true;
            for (int n = 1; n < 191 && ok; ++n) {
                int32_t x;
                // Draws above 0x5555 are rejected and redrawn, so a ring entry may use up several
                // steps. Accepted entries lie in 0x1555..0x6AAA.
                do {
                    st = random_step(st);
                    x = (st >> 15) & 0x7FFF;
                } while (x > 0x5555);
                ok = x + 0x1555 == ring[n];
            }
            if (ok) {
                // By now st has been stepped through the whole ring, so this stores the state
                // after the last entry, not the starting candidate.
                found = st;
                ++matches;
            }
        }
    }
    // No survivor or more than one both mean the state is not known for certain, so neither is
    // accepted.
    if (matches != 1) throw std::runtime_error("generator state not recovered");
    return found;
}

// Steps the caller's state first, then returns its bits 12..27, a value in 0..65535.
uint32_t draw_from(int32_t& st) {
    st = random_step(st);
    return (static_cast<uint32_t>(st) >> 12) & 0xFFFF;
}

} // namespace

// Finds the live generator's position by running a real dissolve of 160 pixels and looking for the
// same copy pattern in a replayed sequence. The probe itself uses up live draws, and after
// construction each dissolved pixel must be matched by one draw() to stay aligned.
RefRandom::RefRandom() {
    const int32_t after_ring = state_after_ring(ring_in_draw_order());

    // Probe: dissolve at half opacity without masks copies a pixel exactly when 0x8000 >= R.
    IRIP& rip = RIP_instance();
    // The probe's setup changes the procedure and opacity on the shared instance, so both are
    // saved here and put back afterwards.
    combine_proc saved_proc = rip.GetFloatCombineProc();
    unsigned short saved_opacity = rip.GetFloatCombineOpacity();
    constexpr short kDissolve = 9;
    constexpr bool channel_view = false, use_mask = false, invert_mask = false, dest_mask = false,
                   invert_dest_mask = false, dest_alpha = false;
    rip.float_combine_setup(0x8000, channel_view, kDissolve, use_mask, invert_mask, dest_mask,
                            invert_dest_mask, dest_alpha);
    constexpr int kProbe = 160;
    // Black destination and white source make the outcome readable: a non-zero dst entry was
    // copied, a zero one was not.
    std::vector<uint32_t> dst(kProbe, 0), src(kProbe, 0x00FFFFFF);
    rip.GetFloatCombineProc()(dst.data(), src.data(), kProbe);
    rip.SetFloatCombineProc(saved_proc);
    rip.SetFloatCombineOpacity(saved_opacity);

    // Every draw since the ring was made was a dissolve pixel; find how many came before the probe.
    constexpr int kSearch = 1 << 22;
    // The extra kProbe entries let the last search offset still compare a full window without
    // running off the end.
    std::vector<uint8_t> bits(kSearch + kProbe);
    int32_t st = after_ring;
    for (auto& b : bits)
        b = 0x8000 >= draw_from(st);
    for (int k = 0; k < kSearch; ++k) {
        int i = 0;
        while (i < kProbe && bits[k + i] == (dst[i] != 0))
            ++i;
        if (i == kProbe) {
            // Replays from the start because st has already run to the end of the search. If 10
            // draws came before the probe, k is 10 and 170 draws are skipped, leaving state_ just
            // past the probe.
            state_ = after_ring;
            for (int n = 0; n < k + kProbe; ++n)
                draw_from(state_);
            return;
        }
    }
    throw std::runtime_error("dissolve probe not found in the generator's sequence");
}

uint32_t RefRandom::draw() {
    return draw_from(state_);
}

int16_t g_absorbance[256];
uint8_t g_density[2047];

// Fills both tables and hands them to the program, so the reference and the tested code use the
// same values. A channel of 0 has absorbance 1020, which maps to density 255 - 127 = 128; two such
// absorbances add up to 2040, which maps to 0. That sum is the largest index two table entries can
// make, within the 2047 entries.
void install_absorb_tables() {
    for (int c = 0; c < 256; ++c)
        g_absorbance[c] = static_cast<int16_t>((255 - c) * 4); // 0..1020
    for (int k = 0; k < 2047; ++k)
        g_density[k] = static_cast<uint8_t>(255 - std::min(k, 2040) / 8);
    RIP_instance().SetAbsorbtionDensityTables(g_absorbance, g_density);
}

// Divides by 32768 rounding down, where plain division would round towards zero: -1 gives -1 and
// -32769 gives -2.
int32_t floor_shift15(int32_t x) {
    return x >= 0 ? x / 32768 : -((-x + 32767) / 32768);
}

// Moves each channel from d towards t by w/65536, with r as the rounding offset shared by all
// three channels. From 100 to 200 with w = 32768 and r = 16384, the sum is 1654784, which shifts
// down to 50 and gives 150. Ring offsets stay below 32768, so w = 0 leaves d's channels unchanged.
// The top byte of the result is 0 and is filled in by ref_pixel.
uint32_t ref_dither(uint32_t d, uint32_t t, uint32_t w, int32_t r) {
    uint32_t out = 0;
    for (int sh = 16; sh >= 0; sh -= 8) {
        int32_t cd = (d >> sh) & 255, ct = (t >> sh) & 255;
        int32_t c = cd + floor_shift15(r + int32_t(w / 2) * (ct - cd));
        out |= uint32_t(c) << sh;
    }
    return out;
}

// Takes coverage and channels already multiplied by it, and divides the coverage back out. With a
// = 0.5 and r = 0.25, both the top byte and red are 127.5, truncated to 127.
uint32_t ref_pack(float a, float r, float g, float b) {
    // Written as a negated test so that a NaN coverage also gives the empty pixel; it also
    // prevents dividing by zero below.
    if (!(a > 0)) return 0xFF000000u;
    // NaN becomes 0 here, since clamp would pass it through.
    auto unit = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); };
    auto byte = [](float v) { return uint32_t(std::clamp(std::trunc(v), 0.0f, 255.0f)); };
    return byte(255 - 255 * a) << 24 | byte(unit(r) * 255 / a) << 16 | byte(unit(g) * 255 / a) << 8 |
           byte(unit(b) * 255 / a);
}

namespace {

// Channel 0 is bits 16..23 and channel 2 is the lowest byte.
int ch(uint32_t p, int c) {
    return (p >> (16 - 8 * c)) & 255;
}
uint32_t rgb(int r, int g, int b) {
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Combines the opacity with s and t, the source's and destination's top bytes, into a 16-bit
// weight. Multiplying by 257 stretches a byte to 0..65535, while a product of two bytes peaks at
// 65025, so those variants stop at 65024 even at opacity 65535. With op up to 0xFFFF the products
// fit in 32 unsigned bits.
uint32_t weight(V v, uint32_t op, uint32_t s, uint32_t t) {
    switch (v) {
    case V::mask_flat:
    case V::mask_float:
        return (op * (65535 - 257 * s)) >> 16;
    case V::mask_norm:
        return (op * ((255 - s) * t)) >> 16;
    case V::mask_inv:
        return (op * ((255 - s) * (255 - t))) >> 16;
    case V::invmask_flat:
        return (op * 257 * s) >> 16;
    case V::invmask_norm:
        return (op * (s * t)) >> 16;
    case V::invmask_inv:
        return (op * (s * (255 - t))) >> 16;
    case V::nomask_flat:
        return op;
    case V::nomask_norm:
        return (op * 257 * t) >> 16;
    case V::nomask_inv:
        return (op * (65535 - 257 * t)) >> 16;
    }
    return 0;
}

// The same products as weight() before the shift, for method 25. The two variants without a case
// here return 0, so nomask_flat must be handled before calling.
uint32_t product(V v, uint32_t op, uint32_t s, uint32_t t) {
    switch (v) {
    case V::mask_flat:
        return op * (65535 - 257 * s);
    case V::mask_norm:
        return op * ((255 - s) * t);
    case V::mask_inv:
        return op * ((255 - s) * (255 - t));
    case V::invmask_flat:
        return op * 257 * s;
    case V::invmask_norm:
        return op * (s * t);
    case V::invmask_inv:
        return op * (s * (255 - t));
    case V::nomask_norm:
        return op * 257 * t;
    case V::nomask_inv:
        return op * (65535 - 257 * t);
    default:
        return 0;
    }
}

// Gives the full-strength result for methods that treat channels independently, and -1 for the
// rest. ref_colour probes with (0, 0) to tell them apart, so a method added here must return a
// non-negative value for that pair.
int target_channel(int method, int cd, int cs) {
    switch (method) {
    case 3:
        return 255 - cd;
    case 4:
    case 11:
        // Dividing by 256 means 255 with 255 gives 254, not 255.
        return cd * cs / 256;
    case 12:
        return 255 - (255 - cd) * (255 - cs) / 255;
    case 13:
        return cd < 128 ? 2 * cd * cs / 255 : 255 - (511 - 2 * cd) * (255 - cs) / 255;
    case 14:
        // The shift is at most about a quarter of the range: cd = 0 with cs = 255 gives 63, and cd
        // = 255 with cs = 0 gives 191.
        return cs >= 128 ? cd + (cs - 128) * (255 - cd) / 510 : cd - cd * (128 - cs) / 510;
    case 15:
        return cs < 128 ? 2 * cd * cs / 255 : 255 - (511 - 2 * cs) * (255 - cd) / 255;
    case 17:
        return std::min(cd, cs);
    case 18:
        return std::max(cd, cs);
    }
    return -1;
}

bool is_colour_model(int m) {
    return m == 2 || m == 6 || (m >= 21 && m <= 24);
}

// Swaps components between the two pixels in HLS or HSV form, held in the upper three bytes.
// Callers must check is_colour_model first, because the last switch treats any unlisted method as
// 24.
uint32_t model_target(int method, uint32_t d, uint32_t s) {
    auto h = [](uint32_t p) { return p >> 24; };
    auto sat = [](uint32_t p) { return (p >> 16) & 255; };
    auto lv = [](uint32_t p) { return (p >> 8) & 255; };
    auto pack = [](uint32_t a, uint32_t b, uint32_t c) { return a << 24 | b << 16 | c << 8; };
    if (method == 2 || method == 6) {
        uint32_t pd = rgb_to_hls(d), ps = rgb_to_hls(s);
        if (method == 2) return hls_to_rgb(pack(h(ps), sat(ps), lv(pd)));
        return hls_to_rgb(pack(lv(ps), sat(pd), lv(pd)));
    }
    uint32_t pd = rgb_to_hsv(d), ps = rgb_to_hsv(s);
    switch (method) {
    case 21:
        return hsv_to_rgb(pack(h(ps), sat(pd), lv(pd)));
    case 22:
        return hsv_to_rgb(pack(h(pd), sat(ps), lv(pd)));
    case 23:
        return hsv_to_rgb(pack(h(ps), sat(ps), lv(pd)));
    default:
        return hsv_to_rgb(pack(h(pd), sat(pd), lv(ps)));
    }
}

// The weights add up to 100 and the sum is not divided, so results run from 0 to 25500 and are
// meant for comparing with each other.
int luminance(uint32_t p) {
    return 30 * ch(p, 0) + 59 * ch(p, 1) + 11 * ch(p, 2);
}

struct Unpacked {
    float a, c[3];
};
// Turns the inverted top byte into coverage and multiplies the channels by it. The scale is
// applied to coverage and channels alike, so they stay consistent.
Unpacked unpack(uint32_t p, float scale = 1.0f) {
    Unpacked u;
    u.a = 1.0f - float(p >> 24) / 255.0f;
    for (int c = 0; c < 3; ++c)
        u.c[c] = float(ch(p, c)) / 255.0f * u.a;
    if (scale != 1.0f) {
        u.a *= scale;
        for (float& c : u.c)
            c *= scale;
    }
    return u;
}

// Weights the absorbances by the area covered by source alone, by destination alone and by both,
// where they add. With both pixels fully covering, k is simply the sum of the two table entries.
uint32_t ref_absorb_float(uint32_t op, uint32_t d, uint32_t s) {
    float o = float(op) / 65536.0f;
    Unpacked us = unpack(s, o), ud = unpack(d);
    float as = us.a, ad = ud.a;
    float a = as + ad - as * ad;
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        int A_s = g_absorbance[ch(s, c)], A_d = g_absorbance[ch(d, c)];
        int k;
        // With no coverage at all there is nothing to divide by, so the colour is an average of
        // the two absorbances weighted o to 1.
        if (a == 0) {
            k = int((A_s * o + A_d) / (1 + o));
        } else {
            float As = A_s / 1024.0f * as, Ad = A_d / 1024.0f * ad;
            k = int(((1 - ad) * As + (1 - as) * Ad + ad * as * (Ad + As)) * 1024 / a);
        }
        out |= uint32_t(g_density[k]) << (16 - 8 * c);
    }
    uint32_t top = a == 0 ? 255 : uint32_t(255 - 255 * a);
    return top << 24 | out;
}

// Splits the source coverage a into q = a * a, mixed into the destination's colour, and g = a - q,
// laid over that mix as absorbance. For a = 0.5 each part is 0.25. f is the coverage after mixing
// and r the final coverage.
uint32_t ref_wet_float(uint32_t op, uint32_t d, uint32_t s) {
    float o = float(op) / 65536.0f;
    float a = unpack(s, o).a, ad = unpack(d).a;
    float q = a * a, g = a - q, f = ad + q - ad * q;
    float r = f + g - f * g;
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        int cs = ch(s, c), cd = ch(d, c);
        int k;
        if (f == 0) {
            k = int((g_absorbance[cs] * o + g_absorbance[cd]) / (1 + o));
        } else {
            // The two weights add up to f, so dividing by f gives a plain channel value in 0..255
            // that can index the table.
            int M = int((cd / 255.0f * ad * (1 - q) + cs / 255.0f * q) * 255 / f);
            float Am = g_absorbance[M] / 1024.0f * f, As = g_absorbance[cs] / 1024.0f * g;
            k = int(((1 - f) * As + (1 - g) * Am + f * g * (Am + As)) * 1024 / r);
        }
        out |= uint32_t(g_density[k]) << (16 - 8 * c);
    }
    uint32_t top = f == 0 ? 255 : uint32_t(255 - 255 * r);
    return top << 24 | out;
}

// S and D are already multiplied by their coverages as and ad, and so is the result. Most cases
// are as * ad * B + (1 - ad) * S + (1 - as) * D, with B the blended colour, rearranged to avoid
// dividing by a coverage that may be 0.
float float_channel(int method, float S, float D, float as, float ad, int cd, int cs) {
    float m = cd / 255.0f;
    switch (method) {
    case 0:
    case 8:
    case 9:
        return S + (1 - as) * D;
    case 3:
        return as * ad + D + (1 - ad) * S - 2 * as * D;
    case 4:
    case 11:
        return S * (1 - ad) + S * D + (1 - as) * D;
    case 12:
        return S + D - S * D;
    case 13:
        // Comparing 2 * D with ad asks whether the plain destination colour is at least one half,
        // without a division.
        if (2 * D >= ad) return (1 - ad) * S + (1 - as) * D + as * ad - 2 * (as - S) * (ad - D);
        return (1 - ad) * S + (1 - as) * D + 2 * S * D;
    case 15:
        if (2 * S >= as) return (1 - ad) * S + (1 - as) * D + as * ad - 2 * (ad - D) * (as - S);
        return (1 - ad) * S + (1 - as) * D + 2 * S * D;
    case 14: {
        // The integer target's curve, straight, from the two bytes.
        float k = (cs - 128) / 510.0f;
        float B = cs >= 128 ? m + k * (1 - m) : m + k * m;
        return as * ad * B + (1 - ad) * S + (1 - as) * D;
    }
    case 17:
        // Cross-multiplying by the other pixel's coverage compares the plain colours, so a faint
        // bright pixel is not mistaken for a dark one.
        return ad * S >= as * D ? D + (1 - ad) * S : S + (1 - as) * D;
    case 18:
        return ad * S > as * D ? S + (1 - as) * D : D + (1 - ad) * S;
    case 19:
        return S + D - 2 * std::min(as * D, ad * S);
    }
    return NAN;
}

uint32_t ref_float(int method, uint32_t op, uint32_t d, uint32_t s, RefRandom* rng) {
    const float o = float(op) / 65536.0f;
    if (method == 1) return ref_absorb_float(op, d, s);
    if (method == 25) return ref_wet_float(op, d, s);
    // The rng is read for method 9 alone, once per pixel, and may be null otherwise. A pixel that
    // passes is not copied outright but goes on to be composited below.
    if (method == 9 && weight(V::mask_flat, op, s >> 24, d >> 24) < rng->draw()) return d;
    if (method == 5) {
        // The brighter pixel is laid over the other, and a tie puts the destination on top. The
        // opacity scales whichever pixel is on top, even the destination.
        bool src_wins = luminance(s) > luminance(d);
        Unpacked w = src_wins ? unpack(s, o) : unpack(d, o);
        Unpacked other = src_wins ? unpack(d) : unpack(s);
        float out[3];
        for (int c = 0; c < 3; ++c)
            out[c] = w.c[c] + (1 - w.a) * other.c[c];
        return ref_pack(w.a + other.a - w.a * other.a, out[0], out[1], out[2]);
    }
    Unpacked us = unpack(s, o), ud = unpack(d);
    float out[3];
    for (int c = 0; c < 3; ++c) {
        if (is_colour_model(method)) {
            float B = ch(model_target(method, d, s), c) / 255.0f;
            out[c] = us.a * ud.a * B + (1 - ud.a) * us.c[c] + (1 - us.a) * ud.c[c];
        } else {
            out[c] = float_channel(method, us.c[c], ud.c[c], us.a, ud.a, ch(d, c), ch(s, c));
        }
    }
    return ref_pack(us.a + ud.a - us.a * ud.a, out[0], out[1], out[2]);
}

// Takes one ring value for each dithered pixel and none for pixels copied or left alone. An extra
// or missing draw would shift the dither of every later pixel.
uint32_t ref_normal(V v, uint32_t op, uint32_t d, uint32_t s, RefRing& ring) {
    const uint32_t st = s >> 24, t = d >> 24;
    // At full opacity the weight is formed without multiplying by op, which would lose one: for
    // mask_flat with st = 101 it is 39578 here but 39577 from weight(). Halved in ref_dither,
    // these become 19789 and 19788.
    if (op == 0xFFFF) {
        uint32_t w;
        switch (v) {
        case V::mask_flat:
            if (st == 255) return d;
            if (st == 0) return rgb(ch(s, 0), ch(s, 1), ch(s, 2));
            w = 65535 - 257 * st;
            break;
        case V::mask_norm:
            w = (255 - st) * t;
            break;
        case V::mask_inv:
            w = (255 - st) * (255 - t);
            break;
        case V::invmask_flat:
            w = 257 * st;
            break;
        case V::invmask_norm:
            w = st * t;
            break;
        case V::invmask_inv:
            w = st * (255 - t);
            break;
        case V::nomask_flat:
            return s & 0xFFFFFF;
        case V::nomask_norm:
            w = 257 * t;
            break;
        default:
            w = 65535 - 257 * t;
            break;
        }
        return ref_dither(d, s, w, ring.next());
    }
    if (v == V::mask_flat) {
        if (st == 255) return d;
        // Uses op directly, because weight() would round it down: 0x8000 would become 0x7FFF.
        if (st == 0) return ref_dither(d, s, op, ring.next());
    }
    return ref_dither(d, s, weight(v, op, st, t), ring.next());
}

uint32_t ref_colour(int method, V v, uint32_t op, uint32_t d, uint32_t s, RefRing& ring, RefRandom* rng) {
    const uint32_t st = s >> 24, t = d >> 24;
    const uint32_t w = weight(v, op, st, t);
    if (method == 0 || method == 8) return ref_normal(v, op, d, s, ring);
    if (target_channel(method, 0, 0) >= 0) {
        uint32_t target =
            rgb(target_channel(method, ch(d, 0), ch(s, 0)), target_channel(method, ch(d, 1), ch(s, 1)),
                target_channel(method, ch(d, 2), ch(s, 2)));
        return ref_dither(d, target, w, ring.next());
    }
    if (is_colour_model(method)) {
        // A source with no saturation leaves the pixel alone and takes no ring value, except in
        // the invmask_inv variant, which goes on to dither.
        if (method == 22 && v != V::invmask_inv && ((rgb_to_hsv(s) >> 16) & 255) == 0) return d;
        return ref_dither(d, model_target(method, d, s), w, ring.next());
    }
    switch (method) {
    case 1: {
        // This is not the same as a zero weight: with the installed tables, a destination channel
        // of 0 and w = 0 would come out as 128.
        if (v == V::mask_flat && st == 255) return d;
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c)
            out |= uint32_t(g_density[g_absorbance[ch(d, c)] + (g_absorbance[ch(s, c)] * int(w) >> 16)])
                   << (16 - 8 * c);
        return out;
    }
    case 5:
        // The ring advances just for pixels where the source is brighter.
        return luminance(s) > luminance(d) ? ref_dither(d, s, w, ring.next()) : d;
    case 9:
        // One draw is taken whatever the weight, matching the one-draw-per-pixel count that
        // RefRandom relies on.
        return w >= rng->draw() ? s : d;
    case 19:
        return rgb(std::abs(ch(d, 0) - int(w * ch(s, 0) >> 16)), std::abs(ch(d, 1) - int(w * ch(s, 1) >> 16)),
                   std::abs(ch(d, 2) - int(w * ch(s, 2) >> 16)));
    case 25: {
        int32_t h;
        if (v == V::nomask_flat) {
            if (op == 0xFFFF) return s;
            h = int32_t(op >> 1);
        } else {
            // Below 65536 the 16-bit weight is zero and the pixel is kept; otherwise P >> 17 is
            // half that weight, at most 32767.
            uint32_t P = product(v, op, st, t);
            if (P < 65536) return d;
            h = int32_t(P >> 17);
        }
        // The integer form of the split in ref_wet_float, in units of 1/65536. For h = 16384,
        // about half, q is 16384 and e is 16383, a quarter each. Keeping h to 15 bits lets h * h
        // fit in 32 signed bits.
        int32_t q = h * h / 16384, e = h * (32767 - h) / 16384;
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            int cd = ch(d, c), cs = ch(s, c);
            int64_t shifted = (int64_t(cs - cd) * q);
            // Rounds down for negative differences too, as floor_shift15 does, so darkening by any
            // fraction moves at least one step.
            int mixed = cd + int(shifted >= 0 ? shifted / 65536 : -((-shifted + 65535) / 65536));
            out |= uint32_t(g_density[g_absorbance[mixed] + e * g_absorbance[cs] / 65536]) << (16 - 8 * c);
        }
        return out;
    }
    }
    throw std::runtime_error("method without procs");
}

} // namespace

// The float variant computes its own top byte and leaves the ring untouched; the others keep the
// destination's top byte, whatever ref_colour left there. The rng must be non-null for method 9.
uint32_t ref_pixel(int method, V v, uint32_t op, uint32_t d, uint32_t s, RefRing& ring, RefRandom* rng) {
    if (v == V::mask_float) return ref_float(method, op, d, s, rng);
    return (d & 0xFF000000u) | (ref_colour(method, v, op, d, s, ring, rng) & 0x00FFFFFFu);
}

// Overwrites a random row with runs of 1 to 20 pixels that share a kind: top byte 255, top byte 0,
// top byte 1..254, grey, or, for kind 4, left as drawn. The last run is cut at the row's end.
std::vector<uint32_t> run_row(std::mt19937& gen, int width) {
    std::vector<uint32_t> row = random_row(gen, static_cast<size_t>(width));
    std::uniform_int_distribution<int> kind(0, 4), length(1, 20), partial(1, 254);
    for (int i = 0; i < width;) {
        const int k = kind(gen);
        const int end = std::min(width, i + length(gen));
        for (; i < end; ++i) {
            uint32_t& p = row[static_cast<size_t>(i)];
            if (k == 0) p = (p & 0x00FFFFFFu) | 0xFF000000u;
            if (k == 1) p &= 0x00FFFFFFu;
            if (k == 2) p = (p & 0x00FFFFFFu) | static_cast<uint32_t>(partial(gen)) << 24;
            if (k == 3) p = (p & 0xFF000000u) | (p & 0xFF) * 0x010101u;
        }
    }
    return row;
}

std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

// Favours the extremes: a byte is 0 or 255 with chance 3/16 each, 1, 254 or 128 with 1/16 each,
// and otherwise uniform over 0..255.
std::vector<uint32_t> random_row(std::mt19937& gen, size_t n) {
    std::uniform_int_distribution<int> pick(0, 15), any(0, 255);
    auto byte = [&] {
        switch (pick(gen)) {
        case 0:
        case 1:
        case 2:
            return 0;
        case 3:
        case 4:
        case 5:
            return 255;
        case 6:
            return 1;
        case 7:
            return 254;
        case 8:
            return 128;
        default:
            return any(gen);
        }
    };
    std::vector<uint32_t> row(n);
    for (auto& p : row) {
        p = uint32_t(byte()) << 24 | uint32_t(byte()) << 16 | uint32_t(byte()) << 8 | uint32_t(byte());
        // Some grey pixels, for the colour-model methods' special cases.
        if (pick(gen) == 0) p = (p & 0xFF000000u) | (p & 0xFF) * 0x010101u;
    }
    return row;
}

} // namespace combine_ref
