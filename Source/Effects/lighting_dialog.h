#pragma once
// The lighting dialog (87): a live preview of the area under the setup's lights, where a click adds a
// light, a drag moves a light's target or aims its handle and Backspace or Delete removes the current
// light; the current light's brightness, distance, elevation and spread, the ambient amount and the
// exposure as sliders; colour swatches of the current light and the ambient light; the lighting library's
// entries. The lights live in the lighting setup and are edited in place; the hooks below are the
// effect's dialog hooks (Base/effect_declaration.h), the runner's dialog loop doing the rest.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_windows.h"

struct event_record;
struct picture;
struct light_record;

bool lighting_dialog_run(void* params);
void lighting_dialog_opened(void* dialog, void* params);
bool lighting_dialog_item_hit(void* dialog, int16_t item, void* params);
bool lighting_dialog_accepted(void* dialog, void* params);
bool lighting_dialog_event(void* dialog, event_record* event, int16_t* item, void* params);

void lighting_dialog_item_proc(WindowPtr dialog, int16_t item);
void draw_lighting_preview(WindowPtr dialog);
void refresh_lighting_preview();
void select_light(light_record* light);
// Samples the rectangle of the target into a grid of grid_rows x grid_columns pixels whose first and
// last rows and columns lie on the rectangle's edges; a grid of one row or column samples the middle.
void sample_lighting_preview_source(picture* target, const Rect& rect, uint32_t* grid, int16_t grid_rows,
                                    int16_t grid_columns);
void render_lighting_preview(const uint32_t* source, uint32_t* output, int16_t rows, int16_t columns);

// What the open dialog shows, for tests: the preview's image rectangle (the dialog's coordinates), the
// output grid, the current light.
struct lighting_dialog_view {
    Rect image{};
    const uint32_t* output = nullptr;
    int16_t rows = 0, columns = 0;
    const light_record* current = nullptr;
};
lighting_dialog_view lighting_dialog_shown();
