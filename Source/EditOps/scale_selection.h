#pragma once
// Scaling the selected layers of the current document by a horizontal and a vertical percentage: shapes
// as geometry about the selected layers' common centre, pixel layers resampled into new layer pictures
// placed about the current layer's centre. One undo step (command 78) and one "scale_selection" token.
#include <cstdint>
#include <span>

#include "Base/fixed_point.h"
#include "Scripts/script_registry.h"

struct picture;

constexpr int16_t kScaleSelectionOpcode = 78;
constexpr int32_t kScaleSelectionTokenLength = 16; // the header and two singles
// The percentages compile and play keep to.
constexpr float kLeastScalePercent = 0.0999f, kMostScalePercent = 1000.0f;

struct scale_settings {
    float x_percent = 100.0f, y_percent = 100.0f;
    FixedPoint anchor{};                      // 16.16 picture point
    Fixed x_factor = 0x10000, y_factor = 0x10000; // for shapes
};
extern scale_settings g_scale;

// Scales the current document's selected layers by g_scale's percentages. A pixel layer whose new size
// falls outside 1..32767 pixels refuses the whole scale (reported) before anything changes; false then,
// and when nothing could be scaled (no layer, a layer of another kind) or a layer could not be made (the
// step is rolled back). True when the layers were scaled, in one open undo step.
bool scale_current_selection();
// A pixel layer resampled by (sx, sy) into a new layer picture of the scaled size centred where the
// layer was, its masks and paths following; keep_selection leaves its selection mask as scaled rather
// than rendered again from the paths. Null (reported) without memory. The layer is left as it is.
picture* scale_layer_picture(picture* layer, double sx, double sy, bool keep_selection);
// A side scaled: trunc(side × scale + 0.5).
int32_t scaled_side(int32_t side, double scale);

void record_scale_selection(float x_percent, float y_percent);
std::span<const script_command_handler> scale_selection_script_handlers();
