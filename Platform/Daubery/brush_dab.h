#pragma once
// The engine's built dab (the dab object handed to build_brush) and the rasteriser that turns a dab
// instance into coverage rows: coverage is integrated over each pixel, so a dab moved by part of a
// pixel moves its coverage smoothly and hard edges fall off over about one pixel.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Daubery/dab_engine.h"

struct BrushVariant;
class DabMethodObject;

struct BrushDab {
    bool built = false;
    int32_t dab_type = 0;
    uint32_t profile = 10;
    float radius = 0; // radius the dab was built at, pixels
    // StaticBristle: bristle strength 0..1 over the dab, side by side values, u and v from -1 to 1.
    std::vector<float> bristles;
    int bristle_side = 0;
    // Captured: the captured picture's coverage 0..1, rows by cols, fitted into the dab's circle.
    std::vector<float> captured;
    int captured_rows = 0;
    int captured_cols = 0;
    // The settings of the variant a tool's dab was built from (dab types above the computed ones,
    // which the program never asks to build).
    uint64_t settings_key = 0;
    // The current main colour as the program last handed it over (0x00RRGGBB), and the method object
    // of the dab kind in use (dab types 4 to 23), null until one is chosen.
    uint32_t colour = 0;
    DabMethodObject* method = nullptr;
};

// Largest bristle texture side; bigger dabs scale it up.
constexpr int kMaxBristleSide = 512;

// The computed dab whose shape the dab has: its own type for 0..3, else its tool's form (liquid ink and
// watercolour types take the form of the tool of the same name).
int32_t dab_form(const BrushDab& dab);
// Whether dab was built from the variant as it is now; false when it must be built again.
bool dab_is_current(const BrushDab& dab, const BrushVariant& v);
// Builds dab from a variant. Answers 0 when built; 1 for dab types the engine does not build here,
// 2 when the captured picture cannot be read; the dab is then left unbuilt.
int16_t build_dab_from_variant(BrushDab& dab, const BrushVariant& v);
// The bristle texture of a StaticBristle dab (exposed for tests of the bristle settings).
// bristle_random_volume (0..1) lets each bristle hold less paint, at random, on top of its random
// strength; its draws come from a generator of their own, so the bristles' places stay.
void build_bristles(BrushDab& dab, float radius, float feature_size, float min_feature_size,
                    float bristle_fraction, float scale_size, float random_size, float bristle_random_size,
                    uint32_t seed, float bristle_random_volume = 0.0f);

// A radial dab's coverage for columns first .. end of a row whose first pixel centre lies at (u, v) in
// dab units, each next one (du, dv) further; values times scale. The vector form and its scalar twin
// give the same values.
void radial_span_scalar(const struct RadialTable& tab, float u, float v, float du, float dv, int first,
                        int end, float scale, float* out);
void radial_span_vector(const struct RadialTable& tab, float u, float v, float du, float dv, int first,
                        int end, float scale, float* out);

// Coverage of one dab instance, row by row.
class DabRaster {
  public:
    // Prepares for one dab of the built dab; false when the dab covers no pixel (or is not built).
    bool begin(const BrushDab& dab, const DabInstance& d);
    // Pixel rectangle the dab may touch (bottom and right outside).
    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Coverage 0..1 of row y (top() <= y < top() + height()) for the width() pixels from left().
    void row(int y, float* out) const;
    // The same for the part of the row the dab can cover, [*first, *end) of the width() pixels; out is
    // written there only, each value times scale. An empty part has *first == *end.
    void row_span(int y, float* out, int* first, int* end, float scale = 1.0f) const;

  private:
    enum class Kind { single_pixel, radial, shaped, bristle, captured };
    void shaped_row(int y, float* out, int first, int end) const;
    void texture_row(int y, float* out, int first, int end, const float* tex, int tex_w, int tex_h, float su,
                     float sv) const;

    Kind kind_ = Kind::radial;
    const BrushDab* dab_ = nullptr;
    const struct RadialTable* table_ = nullptr;
    uint32_t profile_ = 10;
    float cx_ = 0, cy_ = 0;
    // u = (dx * ux + dy * uy), v = (dx * vx + dy * vy), dx and dy from the centre in pixels.
    float ux_ = 0, uy_ = 0, vx_ = 0, vy_ = 0;
    float step_sq_ = 1, inv_step_sq_ = 1; // squared length of one column's step in dab units
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// The brush state the program hands over with set_brush_state_opacity and set_brush_state_grain
// (0..1); the current variant's own values until the first such call.
float brush_state_opacity();
float brush_state_grain();
