#pragma once
// The brush tools of the dab types above the computed dabs: which computed shape each tool's dab has
// (one mapping, shared by the plain tools, liquid ink and watercolour), how a tool turns and squeezes
// its dab along the stroke, the airbrushes' spray of droplets, and the tools that paint with the
// pixels they cross (the palette knife, the digital oil tool).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Daubery/dab_engine.h"

struct BrushVariant;
class IPictureDatabase;

// The tool a dab type paints as: liquid ink and watercolour types are the camel hair, flat, palette
// knife, bristle spray or airbrush of the same name; other types are their own tool.
int32_t dab_tool_of(int32_t dab_type);
// Dab types 4 to 12 and 23: the tools painted onto pixel layers.
bool dab_type_is_tool(int32_t dab_type);
// The computed dab shape of a tool: bristle textures for the bristled tools, single pixels for the
// pixel airbrush, a round or squeezed dab for the others.
int32_t tool_dab_form(int32_t tool);
// The profile a tool's dab is built with: the bristled brushes rounded, the airbrush soft, the flat,
// knife, projection and line airbrush hard, digital oil its own tip; rendered the variant's tip.
uint32_t tool_dab_profile(int32_t tool, const BrushVariant& v);
// The squeeze (thinness, at most the given one) of a tool's blade: the flat and the knife are thin.
float tool_dab_squeeze(int32_t tool, float thinness);

// Builds the bristle texture of a bristled tool (camel hair, flat, bristle spray, digital oil).
struct BrushDab;
void build_tool_bristles(BrushDab& dab, int32_t tool, const BrushVariant& v);

// Turns and squeezes one dab of a tool at its place on the stroke: bristled tools follow the stroke's
// direction, the flat and the projection the pen's bearing, the knife lies across its way (turned by
// the dab angle).
void shape_tool_dab(const BrushVariant& v, DabInstance& d);

// The airbrushes (8 to 10) spray droplets instead of laying one dab.
bool tool_sprays(int32_t dab_type);
// The droplets of one airbrush dab: at most max, their count from the flow (more flow, more
// droplets), spread over the cone that leans toward the pen's bearing as the pen tilts. Answers the
// count written.
int spray_droplets(const BrushVariant& v, const DabInstance& d, DabInstance* out, int max);
constexpr int kMaxSprayDroplets = 600;

// The knife and the digital oil tool paint with the pixels under them: before a dab is laid,
// tool_colours_begin reads the target where the dab and its source lie (false for other tools or when
// nothing can be read); tool_row_colours then gives each pixel of a row its colour: for the knife the
// pixel where the blade was one dab before, for oil the brush's paint mixed with what lies there.
bool tool_colours_begin(const BrushVariant& v, const DabInstance& d, IPictureDatabase* db, int width,
                        int height, int x0, int y0, int x1, int y1);
void tool_row_colours(int y, int x0, int n, uint32_t* colours);
// The knife: it lays no paint of its own, only moves what lies under it.
bool tool_moves_paint(int32_t dab_type);
// How much paint the digital oil brush still carries (1 full, toward 0 as it trails off), and its
// colour, after the last dab laid.
float oil_paint_remaining();
uint32_t oil_carried_colour();
// Forgets the dirty brush's colour, so that the next oil stroke starts with the main colour.
void oil_clean_brush();
