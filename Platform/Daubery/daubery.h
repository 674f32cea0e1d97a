#pragma once
// The brush engine's calls as the program uses them. The engine keeps the two records handed to DYInit
// and reads the current variant and the stroke state through them; it reads and writes pixels only
// through the tile library and the program's callbacks.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Daubery/engine_records.h"
#include "Source/Strokes/stroke_records.h"

class IRIP;

// The engine's dab object of the brush controls; its inside is the engine's.
struct BrushDab;

// Start-up: DYInit first, once; the engine keeps both records for the whole run.
void DYInit(GessaryGlobalContext& context, GessaryGlobalFunctions& functions);
// Starts the engine proper on the picture database; false ends start-up.
bool Daubery_brush_init(IRIP& rip);
// True once the brush buffers exist.
bool test_brush_buffers_allocated();

// Dab building. build_brush answers 0 when the dab of the current variant was built; the settings it
// was built from are copied to the built-variant slot of the context.
BrushDab* current_brush_dab();
int16_t build_brush(BrushDab* dab, bool force);
void dispose_brush();
void set_standard_store_level_procs();
void allocate_brush_buffers();
Rect& GetWellBuffRect();
void get_brush_dab_size(Fixed size, Fixed angle, int16_t* height, int16_t* width);
void display_brush_dab(BrushDab* dab, Fixed size, Fixed angle, uint32_t* buffer, int16_t rows, int16_t cols,
                       int32_t row_bytes);
void brush_fpu(uint32_t* buffer, int16_t rows, int16_t cols, int32_t row_bytes, Fixed zoom);
// Re-derive pen handling, the dab transform and the store procedures after a variant change.
void set_pen_type();
void update_transform();
void set_brush_state_opacity(Fixed opacity);
void set_brush_state_grain(Fixed grain);
// The largest rectangle one dab covers, around (h, v).
void dab_max_rect(Rect* r, int16_t v, int16_t h);
// Lays one dab at a 16.16 position and extends *changed by what it touched. angle is the dab angle as a
// 16-bit turn fraction when use_angle is set; value carries a depth or light factor for the callers that
// pass one; the two scales are 16.16; the three random words vary the dab. An image hose variant lays an
// item of the nozzle: then, without use_angle, angle carries the depth factor and scale_a the light factor
// (16.16, 1 for the nearest, fully lit item), and the random words drive the ranks that follow an
// expression.
void dab_of_paint(Fixed x, Fixed y, Rect* changed, int32_t angle, int32_t value, Fixed scale_a, Fixed scale_b,
                  uint16_t rand_a, uint16_t rand_b, uint16_t rand_c, bool use_angle,
                  StructuredCloneParams* nozzle);

// Strokes. Points are in the target's coordinates; option is the stroke's option-key bit.
void Daubery_brush_first_point(BrushSavePnt* p, StrokeParams* params, StructuredCloneParams* nozzle,
                               uint8_t option);
void Daubery_brush_next_point(BrushSavePnt* p, StrokeParams* params, StructuredCloneParams* nozzle,
                              uint8_t option);
void Daubery_brush_draw_end();
// The program's colours changed: the brush lets the mixer's pick-up colours go (and tells the mixer), so
// the next stroke paints the chosen colour.
void Daubery_brush_color_change();

// The paint well. well_init loads the well at a stroke's start and answers the loaded colour.
uint32_t well_init(const BrushSavePnt* p, uint32_t colour, uint8_t clone_sample, bool replay);
bool use_pixel_well();
void pixel_well_init(int16_t x, int16_t y);
bool use_pixel_well_depth();
void pixel_well_depth_init(int16_t x, int16_t y);
bool use_multi_color_loading();

// Clone mapping: target position to clone source position.
void refigure_clone_mapping();
void map_clone_point(int16_t* x, int16_t* y);
void map_clone_short_short(Point* p);

// The dab store procedure of wet paint; the program compares the context's store slot with it.
void wet_store();
