#pragma once
// The paint well of a stroke: the colour the brush carries. It is loaded at the stroke's start
// (well_init), resaturates toward the brush colour, picks up the colour under each dab (bleed) and,
// with tapering resaturation, dries out over the stroke's distance. A pixel well keeps one colour per
// cell across the dab (the rake's bristles each paint from their own cell).
#include <cstdint>

struct BrushVariant;

// Cells of the pixel well across the dab.
constexpr int kPixelWellCells = 16;

// True when the variant exchanges paint with the picture (bleed above 0, or a pixel well): the dab
// colour then comes from the well; otherwise each dab paints the brush colour itself.
bool well_in_use(const BrushVariant& v);
// True when the variant's dabs take up the colour under them (bleed above 0): each dab's colour then
// comes from the picture as the stroke has left it, so the stroke smears rather than holding one paint.
bool well_picks_up(const BrushVariant& v);
// The fraction of paint left after travelled pixels: 1 without tapering resaturation, falling
// linearly to 0 at resat_taper_dist with it.
float well_dryout(const BrushVariant& v, float travelled);
// One dab's colour from the well cell (0 for the whole well): picks up the target's colour under the
// dab at (x, y) in target coordinates with weight bleed (0..1), then resaturates toward brush with
// weight resat (0..1); answers the well's new colour.
uint32_t well_paint_dab(int cell, uint32_t brush, float resat, float bleed, float x, float y, float radius);
// The pixel well's depth at a cell, 0..1, and whether the depth well was loaded for this stroke.
bool well_depth_loaded();
float well_cell_depth(int cell);
// True once well_init ran for the current stroke; the colour it loaded.
bool well_loaded();
// A stroke's first point takes the well loaded for it: true when well_init ran since the last first
// point took it (a well left from an earlier stroke is not taken).
bool well_take_for_stroke();
uint32_t well_loaded_colour();
// A replay's well loaded with clone colour takes that colour here, where the replay put its first
// point (target coordinates); nothing otherwise.
void well_load_clone_at(float x, float y);
// Forgets the stroke's well (the stroke ended).
void well_reset();
