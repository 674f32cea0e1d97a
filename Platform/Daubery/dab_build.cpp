// Building the dab of the current variant and the brush state around it: the store procedure,
// the pen handling, the transform, opacity and grain.
#include <algorithm>
#include <cmath>

#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/dab_method_objects.h"
#include "Platform/Daubery/dab_methods.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"
#include "Source/Brushes/brush_variant.h"

namespace {

BrushDab g_dab;
Rect g_well_rect{};
bool g_buffers = false;
float g_opacity = -1.0f; // below 0: not handed over yet
float g_grain = -1.0f;

using StoreProc = void (*)();

// The store procedure of every method that lays paint straight into the target.
void standard_store() {}

bool is_wet_method(int16_t pen_type) {
    return (pen_type >= pen_grain_wet_subtractive && pen_type <= pen_wet_diffuse_subtractive) ||
           (pen_type >= pen_grain_wet_paint_subtractive && pen_type <= pen_wet_paint_diffuse_subtractive);
}

void set_store_proc(StoreProc proc) {
    if (StoreProc* slot = engine_global<StoreProc>(ctx_dab_store_proc)) *slot = proc;
}

float variant_value(float BrushVariant::*field, float fallback) {
    BrushVariant* v = engine_current_variant();
    return v ? std::clamp(v->*field, 0.0f, 1.0f) : fallback;
}

} // namespace

void wet_store() {}

BrushDab* current_brush_dab() {
    return &g_dab;
}

float brush_state_opacity() {
    return g_opacity >= 0.0f ? g_opacity : variant_value(&BrushVariant::opacity, 1.0f);
}

float brush_state_grain() {
    return g_grain >= 0.0f ? g_grain : variant_value(&BrushVariant::grain, 1.0f);
}

int16_t build_brush(BrushDab* dab, bool) {
    BrushVariant* v = engine_current_variant();
    if (!v) return 1;
    if (!dab) dab = &g_dab;
    int16_t result = build_dab_from_variant(*dab, *v);
    if (dab != &g_dab && result == 0) g_dab = *dab;
    if (result != 0) {
        g_dab.built = false;
        return result;
    }
    if (BrushVariant* built = engine_built_variant(); built && built != v) *built = *v;
    // The kind's method object takes the settings the dab was just built from; a computed dab has none.
    if (dab_type_is_computed_dab(v->dab_type)) g_dab.method = nullptr;
    take_current_dab_method_settings();
    set_pen_type();
    return 0;
}

void dispose_brush() {
    // The program keeps the dab object's address; only its contents go.
    g_dab = BrushDab{};
}

void set_standard_store_level_procs() {
    BrushVariant* v = engine_current_variant();
    set_store_proc(v && is_wet_method(v->pen_type) ? &wet_store : &standard_store);
}

void allocate_brush_buffers() {
    g_buffers = true;
}

bool test_brush_buffers_allocated() {
    return g_buffers;
}

Rect& GetWellBuffRect() {
    return g_well_rect;
}

// After a variant or method change the brush state follows the variant's own opacity and grain until
// the program hands over new ones.
void set_pen_type() {
    g_opacity = -1.0f;
    g_grain = -1.0f;
    set_standard_store_level_procs();
}

// Every dab takes its angle and squeeze from the current variant (or the stroke's expressions) as it
// is laid, so there is no kept transform to re-derive.
void update_transform() {}

void set_brush_state_opacity(Fixed opacity) {
    g_opacity = std::clamp(static_cast<float>(opacity) / 65536.0f, 0.0f, 1.0f);
}

void set_brush_state_grain(Fixed grain) {
    g_grain = std::clamp(static_cast<float>(grain) / 65536.0f, 0.0f, 1.0f);
}

void dab_max_rect(Rect* r, int16_t v, int16_t h) {
    if (!r) return;
    BrushVariant* var = engine_current_variant();
    float radius = var ? std::max(var->radius, 0.0f) : 0.0f;
    if (var) radius *= 1.0f + std::clamp(var->rand_rad, 0.0f, 1.0f);
    int half = static_cast<int>(std::ceil(std::min(radius, 16000.0f))) + 2;
    auto clamp16 = [](int x) { return static_cast<int16_t>(std::clamp(x, -32768, 32767)); };
    *r = Rect{clamp16(v - half), clamp16(h - half), clamp16(v + half + 1), clamp16(h + half + 1)};
}
