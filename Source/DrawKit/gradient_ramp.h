#pragma once
// Gradient ramps: a position from 0 to 1 mapped to a colour 0x00RRGGBB (the top byte always 0). A ramp is
// a table of evenly spaced colours or a list of colour stops whose segments blend in RGB or in HSL with
// the hue going up or down, optionally shaped by the slopes at their ends; a repeat mode folds or repeats
// the position first. For fast look-ups the ramp is sampled once into a table of 8193 colours.
//
// Ramps are kept as named 'FSRA' resources of a core-library resource file. In memory order the resource
// is a 32-byte header (int16 type: 1 or 2 a colour table, 3 colour stops; int16 0; int16 count, -1 for the
// default black-to-white ramp with nothing after the header; int16 repeat mode; int32 0; int32 0x10000;
// 16 zero bytes), then the data: count 32-bit colours (32 + 4 count bytes), or count stop entries of 16
// bytes (int16 0, int16 0, int32 position in 16.16, uint32 colour, int32 slope in 16.16) and count - 1
// segment entries of 8 bytes (int16 flags, 2 when the segment is not shaped; int16 colour space + 1;
// int32 0), 24 + 24 count bytes. The resource layer stores it big-endian ('FSRA' is among the types the
// program converts).
#include <cstdint>

class TQXResourceFile;

// The ramp's one error: no such resource, a resource too short for its count or with a count out of range,
// or memory short.
constexpr int32_t kGradientRampError = int32_t(0x80010002u);
constexpr uint32_t kGradientResourceType = 0x46535241u; // 'FSRA'
constexpr int32_t kGradientTableLast = 8192;            // the table holds entries 0 .. 8192

enum GradientKind : int32_t {
    kGradientColorTable = 0,
    kGradientColorStops = 1,
};

// How a segment blends from its stop to the next.
enum GradientColorSpace : int32_t {
    kGradientRgb = 0,
    kGradientHslUp = 1,   // the hue goes up
    kGradientHslDown = 2, // the hue goes down
};

struct GradientStop {
    float position; // 0 .. 1, ascending
    uint32_t color;
    float slope;
    int32_t shaped;      // 1: the segment starting here follows the slopes of its two stops
    int32_t color_space; // of the segment starting here (GradientColorSpace); 0 on the last stop
};

class GradientRamp {
  public:
    // Black to white, repeat mode 0. When the two colours cannot be had the colours are null and the ramp
    // evaluates to black.
    GradientRamp();
    ~GradientRamp();
    GradientRamp(const GradientRamp&) = delete;
    GradientRamp& operator=(const GradientRamp&) = delete;

    // The 'FSRA' resource of that name in file. 0, or kGradientRampError with the ramp left exactly as it
    // was: a failed load never leaves the ramp without colours.
    int32_t Load(const char* name, TQXResourceFile& file);
    // Replaces the 'FSRA' resource of that name in file and writes the file; 0, kGradientRampError when
    // memory is short, or the first nonzero result of the resource calls.
    int32_t Save(const char* name, TQXResourceFile& file) const;

    // The exact colour at x after the repeat mode.
    uint32_t Evaluate(float x) const;
    // Entry i of the table becomes Evaluate(i / 8192); the table is allocated when there is none.
    void BuildTable();
    // From the table (built first when there is none): entry 0 at and below 0, entry 8192 at and above 1,
    // between them the two neighbouring entries blended. Without a table, Evaluate at x within 0 .. 1.
    uint32_t ColorAt(float x);

    // t exactly 0 gives a, exactly 1 gives b; between, each channel a + nearest(t (b - a)).
    static uint32_t BlendRgb(uint32_t a, uint32_t b, float t);
    // Through HSL, the hue going down or up around the circle.
    static uint32_t BlendHsl(uint32_t a, uint32_t b, float t, bool hue_down);
    // Hue with blue at 0, red at 1/3 and green at 2/3 (from -1/6 to 5/6); saturation and lightness 0 .. 1.
    static void RgbToHsl(uint32_t color, float& h, float& s, float& l);
    // The inverse, for h from 0 to 1.
    static uint32_t HslToRgb(float h, float s, float l);

    // Fields in the order other code relies on.
    int32_t kind = kGradientColorTable;
    int32_t count = 2;
    GradientStop* stops = nullptr; // kind 1: count stops (kit block)
    uint32_t* colors = nullptr;    // kind 0: count colours (kit block)
    int32_t repeat_mode = 0;       // 0 .. 5; others act as 0
    uint32_t* table = nullptr;     // 8193 colours once built (kit block)
};
