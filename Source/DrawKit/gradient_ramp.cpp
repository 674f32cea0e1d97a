/*
 * Turns a position along a gradient into a colour, from evenly spaced colours or from positioned
 * stops with a blend per segment, and reads and writes such ramps as named resources. Evaluate
 * applies the repeat mode, finds the neighbouring colours and blends them in RGB or HSL.
 * BuildTable samples Evaluate at even steps, and ColorAt interpolates between those samples,
 * building the table on first use. Load replaces the ramp and then rebuilds the table; other code
 * that alters the ramp once a table exists must call BuildTable too, or ColorAt keeps giving the
 * old colours.
 */
#include "DrawKit/gradient_ramp.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "DrawKit/float_rounding.h"
#include "DrawKit/kit_memory.h"
#include "Platform/Tollix/tollix_allocator.h"
#include "Platform/Tollix/tollix_resource_file.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xffffff;
constexpr int32_t kHeaderBytes = 32;
constexpr int32_t kStopBytes = 16;
constexpr int32_t kSegmentBytes = 8;
constexpr int16_t kDefaultRampCount = -1;
constexpr int16_t kTypeColorTable = 1; // Load also reads 2 as a colour table
constexpr int16_t kTypeColorTable2 = 2;
constexpr int16_t kTypeColorStops = 3;
constexpr int16_t kSegmentNotShaped = 2;

// Resource fields in memory order.
int16_t get16(const uint8_t* p) {
    // Copied bytewise because a field's address inside the resource data need not be aligned for
    // its type.
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
int32_t get32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void put16(uint8_t* p, int16_t v) {
    std::memcpy(p, &v, 2);
}
void put32(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}

// 16.16 of a float, truncated toward zero; values beyond the 32-bit range stop at its ends.
int32_t to_fixed(float value) {
    // Truncation loses less than 1/65536: 0.3 becomes 19660 and loads back as about 0.29999.
    const double scaled = std::trunc(double(value) * 65536.0);
    if (!(scaled > -2147483648.0)) return INT32_MIN; // NaN too
    if (scaled > 2147483647.0) return INT32_MAX;
    return int32_t(scaled);
}

uint8_t channel(uint32_t color, int shift) {
    return uint8_t(color >> shift);
}

int32_t clamp_byte(int32_t v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// The position after the repeat mode.
double repeat_position(int32_t mode, double x) {
    const double twice = 2 * x;
    switch (mode) {
    // Forth and back: 0.25 gives 0.5, 0.5 gives 1, and 0.75 gives 0.5 again.
    case 1:
        return twice >= 1 ? 2 - twice : twice;
    // Twice the same way: 0.75 gives 0.5. The second run starts at 0.5 itself, which gives 0.
    case 2:
        return twice >= 1 ? twice - 1 : twice;
    case 3:
        return 1 - x;
    case 4:
        return 1 - repeat_position(1, x);
    case 5:
        return 1 - repeat_position(2, x);
    default:
        return x;
    }
}

float at_most_one(float v) {
    return v > 1.0f ? 1.0f : v;
}

} // namespace

GradientRamp::GradientRamp() {
    colors = static_cast<uint32_t*>(kit_alloc_block(2 * sizeof(uint32_t)));
    if (colors) {
        colors[0] = kBlack;
        colors[1] = kWhite;
    }
}

GradientRamp::~GradientRamp() {
    if (stops) kit_free_block(stops);
    if (colors) kit_free_block(colors);
    if (table) kit_free_block(table);
}

uint32_t GradientRamp::BlendRgb(uint32_t a, uint32_t b, float t) {
    // The ends return the colour whole, top byte included; blends in between leave the top byte 0.
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t ca = channel(a, shift), cb = channel(b, shift);
        // A channel going from 100 to 200 at 0.25 gives 125. The clamp matters when a shaped
        // segment yields a t below 0.
        out |= uint32_t(clamp_byte(ca + float_to_short_nearest(t * float(cb - ca)))) << shift;
    }
    return out;
}

// Hue is a fraction of a turn that starts at blue: blue is 0, red 1/3, green 2/3. HslToRgb relies
// on the same origin. When blue is the largest channel and green exceeds red, the hue is negative,
// which BlendHsl wraps after blending.
void GradientRamp::RgbToHsl(uint32_t color, float& h, float& s, float& l) {
    constexpr float kUnit = 1.0f / 255.0f;
    const float r = float(channel(color, 16)) * kUnit;
    const float g = float(channel(color, 8)) * kUnit;
    const float b = float(channel(color, 0)) * kUnit;
    const float max = std::fmax(r, std::fmax(g, b));
    const float min = std::fmin(r, std::fmin(g, b));
    l = (max + min) / 2;
    const float delta = max - min;
    // Greys leave here, ahead of the divisions: delta is 0, and for white 2 - max - min is 0 as
    // well.
    if (delta == 0.0f) {
        h = 0;
        s = 0;
        return;
    }
    s = at_most_one(l <= 0.5f ? delta / (max + min) : delta / (2 - max - min));
    if (r == max)
        h = (2 * delta + g - b) / (6 * delta);
    else if (g == max)
        h = (4 * delta + b - r) / (6 * delta);
    else
        h = (r - g) / (6 * delta);
}

// q and p are the highest and lowest channel; in each sixth of the turn one channel slides between
// them while the others hold. Lightness 0.5 and saturation 1 give q = 1 and p = 0, so hue 0.25, in
// the second sixth, gives red 1, green 0 and blue 2 - 1.5 = 0.5.
uint32_t GradientRamp::HslToRgb(float h, float s, float l) {
    float q = l <= 0.5f ? l * (1 + s) : l + s - l * s;
    float p = 2 * l - q;
    const float d = q - p;
    q = at_most_one(q);
    p = at_most_one(p);
    float r, g, b;
    if (h < 1.0f / 6) {
        r = at_most_one(p + 6 * d * h), g = p, b = q;
    } else if (h < 1.0f / 3) {
        r = q, g = p, b = at_most_one(p + 2 * d - 6 * d * h);
    } else if (h < 0.5f) {
        r = q, g = p + 6 * d * (h - 1.0f / 3), b = p;
    } else if (h < 2.0f / 3) {
        r = at_most_one(p + 4 * d - 6 * d * h), g = q, b = p;
    } else if (h < 5.0f / 6) {
        r = p, g = q, b = at_most_one(p + 6 * d * h - 4 * d);
    } else {
        r = p, g = at_most_one(p + 6 * d - 6 * d * h), b = q;
    }
    // A hue outside 0 .. 1 could take a channel below 0; it stops there.
    return uint32_t(clamp_byte(float_to_short_nearest(r * 255))) << 16 |
           uint32_t(clamp_byte(float_to_short_nearest(g * 255))) << 8 |
           uint32_t(clamp_byte(float_to_short_nearest(b * 255)));
}

uint32_t GradientRamp::BlendHsl(uint32_t a, uint32_t b, float t, bool hue_down) {
    float ha, sa, la, hb, sb, lb;
    RgbToHsl(a, ha, sa, la);
    RgbToHsl(b, hb, sb, lb);
    // Shifts the end hue by a turn where needed so that the path runs the asked way. From red,
    // 1/3, to blue, 0, going up makes the end 1 and passes green, 2/3, halfway; going down keeps 0
    // and passes magenta, 1/6.
    if (hue_down) {
        if (hb > ha) hb -= 1;
    } else if (hb < ha) {
        hb += 1;
    }
    float h = ha + (hb - ha) * t;
    const float s = sa + (sb - sa) * t;
    const float l = la + (lb - la) * t;
    // Brings the hue back to 0 .. 1, which HslToRgb expects: -0.25 becomes 0.75.
    h -= float(floor_float_to_short(h));
    return HslToRgb(h, s, l);
}

uint32_t GradientRamp::Evaluate(float x) const {
    const double p = repeat_position(repeat_mode, double(x));
    if (kind == kGradientColorStops) {
        if (!stops || count < 1) return kBlack;
        int32_t i = 0;
        // Needs stops in ascending order. Where several share a position, the last of them wins.
        while (i < count - 1 && !(p < stops[i + 1].position))
            ++i;
        const GradientStop& from = stops[i];
        // Past this line p lies strictly between two stops, so the divisor below is above zero.
        if (p <= from.position || i == count - 1) return from.color;
        const GradientStop& to = stops[i + 1];
        float t = float((p - from.position) / (double(to.position) - from.position));
        if (from.shaped) {
            const float s0 = from.slope, s1 = to.slope;
            // A cubic from 0 to 1 that leaves with slope s0 and arrives with slope s1. Slopes 1
            // and 1 give t back unchanged; slopes 0 and 0 ease both ends, taking 0.25 to 0.15625.
            t = ((s0 + s1 - 2) * t + (3 - 2 * s0 - s1)) * t * t + s0 * t;
        }
        if (t >= 1.0f) return to.color;
        switch (from.color_space) {
        case kGradientHslUp:
            return BlendHsl(from.color, to.color, t, false);
        case kGradientHslDown:
            return BlendHsl(from.color, to.color, t, true);
        default: // unknown spaces blend as RGB
            return BlendRgb(from.color, to.color, t);
        }
    }
    if (!colors || count < 1) return kBlack;
    const float last = float(count - 1);
    // With 5 colours, 0.6 gives 2.4, which is 0.4 of the way from colors[2] to colors[3].
    float g = float(p) * last;
    // Positions outside the ramp take its end colours.
    if (!(g > 0.0f)) g = 0.0f;
    if (g > last) g = last;
    const int32_t i = floor_float_to_short(g);
    // Keeps colors[i + 1] inside the array, also for a ramp of one colour.
    if (i >= count - 1) return colors[count - 1];
    return BlendRgb(colors[i], colors[i + 1], g - float(i));
}

void GradientRamp::BuildTable() {
    // The block is kept across rebuilds, and its samples are overwritten in place.
    if (!table) table = static_cast<uint32_t*>(kit_alloc_block((kGradientTableLast + 1) * sizeof(uint32_t)));
    if (!table) return;
    for (int32_t i = 0; i <= kGradientTableLast; ++i)
        table[i] = Evaluate(float(i) / float(kGradientTableLast));
}

uint32_t GradientRamp::ColorAt(float x) {
    if (!table) BuildTable();
    // Without memory for the table the ramp is evaluated directly, with x held to the range the
    // table would cover.
    if (!table) return Evaluate(x <= 0.0f ? 0.0f : x >= 1.0f ? 1.0f : x);
    if (x <= 0.0f) return table[0];
    if (x >= 1.0f) return table[kGradientTableLast];
    // The samples already include the repeat mode, so x is used as it is. A sharp colour change
    // inside one table step comes out spread over that step.
    const float b = x * float(kGradientTableLast);
    const int32_t i = floor_float_to_short(b);
    if (i >= kGradientTableLast) return table[kGradientTableLast];
    return BlendRgb(table[i], table[i + 1], b - float(i));
}

int32_t GradientRamp::Load(const char* name, TQXResourceFile& file) {
    std::unique_ptr<TQXResource> resource;
    if (file.GetNamedResource(kGradientResourceType, name, resource, 1) != 0 || !resource)
        return kGradientRampError;
    // Everything is checked and the new colours or stops made before the ramp changes, so a resource
    // that is damaged, or memory that runs short, leaves the ramp as it was.
    struct Release {
        // Declared after the resource pointer and so destroyed before it: the release runs on
        // every return below while the object still exists.
        TQXResource& r;
        ~Release() { r.ReleaseResource(); }
    } release{*resource};
    const auto* data = static_cast<const uint8_t*>(resource->GetData());
    const int64_t size = resource->GetSize();
    if (!data || size < kHeaderBytes) return kGradientRampError;
    const int16_t type = get16(data);
    const int16_t stored_count = get16(data + 4);
    const int16_t mode = get16(data + 6);

    int32_t new_kind = kind, new_count = count;
    uint32_t* new_colors = nullptr;
    GradientStop* new_stops = nullptr;
    bool replace = true;
    // Tested before the type, so this count means black to white whatever the type says.
    if (stored_count == kDefaultRampCount) {
        new_kind = kGradientColorTable;
        new_count = 2;
        new_colors = static_cast<uint32_t*>(kit_alloc_block(2 * sizeof(uint32_t)));
        if (!new_colors) return kGradientRampError;
        new_colors[0] = kBlack;
        new_colors[1] = kWhite;
    } else if (type == kTypeColorTable || type == kTypeColorTable2) {
        if (stored_count < 1 || size < kHeaderBytes + 4 * int64_t(stored_count)) return kGradientRampError;
        new_kind = kGradientColorTable;
        new_count = stored_count;
        new_colors = static_cast<uint32_t*>(kit_alloc_block(uint32_t(stored_count) * sizeof(uint32_t)));
        if (!new_colors) return kGradientRampError;
        for (int32_t i = 0; i < new_count; ++i)
            new_colors[i] = uint32_t(get32(data + kHeaderBytes + 4 * i));
    } else if (type == kTypeColorStops) {
        // The header takes 32 bytes, each stop 16 and each segment 8, with one segment fewer than
        // stops: 3 stops need 32 + 48 + 16 = 96, which is 24 + 24 * 3.
        if (stored_count < 2 || size < 24 + 24 * int64_t(stored_count)) return kGradientRampError;
        new_kind = kGradientColorStops;
        new_count = stored_count;
        new_stops =
            static_cast<GradientStop*>(kit_alloc_block(uint32_t(stored_count) * sizeof(GradientStop)));
        if (!new_stops) return kGradientRampError;
        for (int32_t i = 0; i < new_count; ++i) {
            const uint8_t* e = data + kHeaderBytes + kStopBytes * i;
            // Position and slope are 16.16, so 0x8000 reads as 0.5. The last stop keeps the
            // unshaped RGB setting given here, as no segment follows it.
            new_stops[i] = {float(get32(e + 4)) * (1.0f / 65536), uint32_t(get32(e + 8)),
                            float(get32(e + 12)) * (1.0f / 65536), 0, kGradientRgb};
        }
        for (int32_t i = 0; i + 1 < new_count; ++i) {
            const uint8_t* e = data + kHeaderBytes + kStopBytes * new_count + kSegmentBytes * i;
            new_stops[i].shaped = (get16(e) & kSegmentNotShaped) == 0;
            // Stored one higher than in memory; Save adds the 1 back.
            new_stops[i].color_space = get16(e + 2) - 1;
        }
    } else {
        replace = false; // other types carry nothing but the mode
    }

    repeat_mode = mode;
    if (replace) {
        // Both old arrays go, because the kind may change. One of the new pointers is null, and
        // the new kind tells Evaluate to use the other.
        if (stops) kit_free_block(stops);
        if (colors) kit_free_block(colors);
        stops = new_stops;
        colors = new_colors;
        kind = new_kind;
        count = new_count;
    }
    // Needed even when the mode alone changed, because the samples depend on it.
    BuildTable();
    return 0;
}

int32_t GradientRamp::Save(const char* name, TQXResourceFile& file) const {
    const bool stop_kind = kind == kGradientColorStops;
    // The count must fit its 16-bit field, and Load refuses a stop ramp with fewer than two stops.
    if (count < 1 || count > INT16_MAX || (stop_kind ? !stops || count < 2 : !colors))
        return kGradientRampError;
    // Black to white is stored as a bare header. Top bytes are ignored in the match and so are not
    // kept.
    const bool default_ramp =
        !stop_kind && count == 2 && (colors[0] & 0xffffff) == kBlack && (colors[1] & 0xffffff) == kWhite;
    const int32_t size = default_ramp ? kHeaderBytes : stop_kind ? 24 + 24 * count : kHeaderBytes + 4 * count;
    auto* buffer = static_cast<uint8_t*>(QXmalloc(static_cast<unsigned long>(size)));
    if (!buffer) return kGradientRampError;
    std::memset(buffer, 0, size_t(size));
    struct Free {
        uint8_t* p;
        // Declared before the new resource, so the buffer outlives the resource object built on
        // it.
        ~Free() { QXfree(p); }
    } free_buffer{buffer};

    put16(buffer, stop_kind ? kTypeColorStops : kTypeColorTable);
    put16(buffer + 4, default_ramp ? kDefaultRampCount : int16_t(count));
    put16(buffer + 6, int16_t(repeat_mode));
    put32(buffer + 12, 0x10000);
    if (stop_kind) {
        for (int32_t i = 0; i < count; ++i) {
            uint8_t* e = buffer + kHeaderBytes + kStopBytes * i;
            put32(e + 4, to_fixed(stops[i].position));
            put32(e + 8, int32_t(stops[i].color));
            put32(e + 12, to_fixed(stops[i].slope));
        }
        for (int32_t i = 0; i + 1 < count; ++i) {
            uint8_t* e = buffer + kHeaderBytes + kStopBytes * count + kSegmentBytes * i;
            put16(e, stops[i].shaped ? 0 : kSegmentNotShaped);
            put16(e + 2, int16_t(stops[i].color_space + 1));
        }
    } else if (!default_ramp) {
        for (int32_t i = 0; i < count; ++i)
            put32(buffer + kHeaderBytes + 4 * i, int32_t(colors[i]));
    }
    // The buffer stays in memory order: the resource layer turns 'FSRA' data big-endian as it stores it,
    // and back as it reads it, so turning the fields here as well would store them swapped twice.

    std::unique_ptr<TQXResource> old;
    // A resource already under this name is removed first, so that the new one does not become a
    // second; finding none is no error.
    if (file.GetNamedResource(kGradientResourceType, name, old, 1) == 0 && old) {
        if (int32_t err = old->Remove()) return err;
    }
    old.reset();
    std::unique_ptr<TQXResource> resource(new (std::nothrow) TQXResource(
        buffer, size, file.UniqueResourceID(kGradientResourceType), kGradientResourceType, name));
    if (!resource || !resource->IsValid()) return kGradientRampError;
    // A nonzero result from any step ends the save and is returned unchanged. The file is updated
    // last, after the resource is written and released.
    if (int32_t err = file.AddResource(*resource)) return err;
    if (int32_t err = resource->Write()) return err;
    if (int32_t err = resource->ReleaseResource()) return err;
    return file.UpdateResFile(nullptr);
}
