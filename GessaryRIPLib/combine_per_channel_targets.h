#pragma once
// The targets of the per-channel methods that blend with the dither ring (invert, multiply, screen,
// overlay, soft light, hard light, darken and lighten): T(Cd, Cs) for one colour channel, in the scalar
// form (bytes 0..255, divisions truncate) and in a lane form that gives the same bytes, with the
// divisions by 255 and 510 done by a multiply and shifts. Internal to the library (tests run the row
// loops with them directly).
#include <algorithm>
#include <cstdint>

#include "GessaryRIPLib/combine_lanes.h"
#include "GessaryRIPLib/combine_variants.h"

namespace per_channel_targets {

using lanes::ivec;

struct Invert {
    static int32_t target(int32_t cd, int32_t) { return 255 - cd; }
    template <int N> GESSARY_LANES_FN static void lanes(ivec<N>& t, const ivec<N>& cd, const ivec<N>&) {
        t = 255 - cd;
    }
};

// Divided by 256, so white over white gives 254.
struct Multiply {
    static int32_t target(int32_t cd, int32_t cs) { return (cd * cs) >> 8; }
    template <int N> GESSARY_LANES_FN static void lanes(ivec<N>& t, const ivec<N>& cd, const ivec<N>& cs) {
        t = (cd * cs) >> 8;
    }
};

struct Screen {
    static int32_t target(int32_t cd, int32_t cs) { return 255 - ((255 - cd) * (255 - cs)) / 255; }
    template <int N> GESSARY_LANES_FN static void lanes(ivec<N>& t, const ivec<N>& cd, const ivec<N>& cs) {
        ivec<N> q;
        lanes::div255<N>(q, (255 - cd) * (255 - cs));
        t = 255 - q;
    }
};

// Overlay and hard light use 511 so that a deciding channel of 128 gives the other channel exactly. In
// the lane forms each branch's product stays below 65536 in the lanes that take that branch.
struct Overlay {
    static int32_t target(int32_t cd, int32_t cs) {
        if (cd < 128) return (2 * cd * cs) / 255;
        return 255 - ((511 - 2 * cd) * (255 - cs)) / 255;
    }
    template <int N> GESSARY_LANES_FN static void lanes(ivec<N>& t, const ivec<N>& cd, const ivec<N>& cs) {
        ivec<N> dark, light;
        lanes::div255<N>(dark, 2 * cd * cs);
        lanes::div255<N>(light, (511 - 2 * cd) * (255 - cs));
        t = cd < 128 ? dark : 255 - light;
    }
};

struct HardLight {
    static int32_t target(int32_t cd, int32_t cs) {
        if (cs < 128) return (2 * cd * cs) / 255;
        return 255 - ((511 - 2 * cs) * (255 - cd)) / 255;
    }
    template <int N> GESSARY_LANES_FN static void lanes(ivec<N>& t, const ivec<N>& cd, const ivec<N>& cs) {
        ivec<N> dark, light;
        lanes::div255<N>(dark, 2 * cd * cs);
        lanes::div255<N>(light, (511 - 2 * cs) * (255 - cd));
        t = cs < 128 ? dark : 255 - light;
    }
};

// x / 510 is (x >> 1) / 255, both floored.
struct SoftLight {
    static int32_t target(int32_t cd, int32_t cs) {
        if (cs >= 128) return cd + ((cs - 128) * (255 - cd)) / 510;
        return cd - (cd * (128 - cs)) / 510;
    }
    template <int N> GESSARY_LANES_FN static void lanes(ivec<N>& t, const ivec<N>& cd, const ivec<N>& cs) {
        ivec<N> up, down;
        lanes::div255<N>(up, ((cs - 128) * (255 - cd)) >> 1);
        lanes::div255<N>(down, (cd * (128 - cs)) >> 1);
        t = cs >= 128 ? cd + up : cd - down;
    }
};

struct Darken {
    static int32_t target(int32_t cd, int32_t cs) { return std::min(cd, cs); }
    template <int N> GESSARY_LANES_FN static void lanes(ivec<N>& t, const ivec<N>& cd, const ivec<N>& cs) {
        t = cd < cs ? cd : cs;
    }
};

struct Lighten {
    static int32_t target(int32_t cd, int32_t cs) { return std::max(cd, cs); }
    template <int N> GESSARY_LANES_FN static void lanes(ivec<N>& t, const ivec<N>& cd, const ivec<N>& cs) {
        t = cd > cs ? cd : cs;
    }
};

// The target rule of the row loops (combine_normal_rows.h) for a channel rule C: C on red, green and
// blue. No source pixel is skipped.
template <class C> struct PerChannel {
    static constexpr bool kSkipsSome = false;
    static bool skips(uint32_t) { return false; }
    static uint32_t target(uint32_t d, uint32_t s) { return per_channel(d, s, C::target); }

    template <int N>
    GESSARY_LANES_FN static void target_lanes(lanes::uvec<N>& t, const lanes::uvec<N>& d,
                                              const lanes::uvec<N>& s) {
        lanes::Rgb<N> cd, cs, out;
        lanes::unpack_rgb<N>(cd, d);
        lanes::unpack_rgb<N>(cs, s);
        C::template lanes<N>(out.r, cd.r, cs.r);
        C::template lanes<N>(out.g, cd.g, cs.g);
        C::template lanes<N>(out.b, cd.b, cs.b);
        lanes::pack_rgb<N>(t, out);
    }
    template <int N> GESSARY_LANES_FN static void skip_lanes(lanes::ivec<N>& skip, const lanes::uvec<N>&) {
        skip = lanes::ivec<N>{};
    }
};

} // namespace per_channel_targets
