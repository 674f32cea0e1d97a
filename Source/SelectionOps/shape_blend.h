#pragma once
// Blends of shape layers: between each two consecutive selected shape layers (or groups of shapes of the
// same structure) a new group of in-between copies whose paths, stroke widths, colours and opacities
// step from the lower layer to the upper one, as one undo step, and the "blend" script command that
// carries the settings.
#include <cstdint>

#include "Base/fixed_point.h"

struct layer_header;
struct list_node;
struct picture;
struct script_session;
struct script_token;

// The settings of the last blend played; the program keeps one.
struct blend_settings_record {
    double perspective; // 0.01 .. 100; 1 spaces the steps evenly
    int16_t count;      // in-between shapes per pair, 1 .. 100
    int16_t ramp_kind;  // 1 even, 2 ease in, 3 ease out, 4 both
    int16_t color_space; // 1 RGB, 2 HSL with the hue rising, 3 with the hue falling
    uint8_t arc_length;  // points cut to match fractions of the two lengths
    uint8_t align_starts; // closed paths start at their lowest points first
};
extern blend_settings_record blend_settings;

constexpr double kBlendPerspectiveLeast = 0.01;
constexpr double kBlendPerspectiveMost = 100.0;
constexpr int16_t kBlendCountMost = 100;

// The path fraction (16.16) of step fraction t (i / (count + 1)) by the perspective and ramp.
Fixed blend_ramp(double t);
// Colours 0x00RRGGBB mixed by g (16.16) in the current colour space.
uint32_t blend_color(uint32_t a, uint32_t b, Fixed g);
uint16_t blend_opacity(uint16_t a, uint16_t b, Fixed g);
FixedPoint blend_point(FixedPoint p, FixedPoint q, Fixed f);
// Moves the copy q toward t: the path and stroke width by f, colours and opacities by g; groups pair their
// children in list order.
void interpolate_shape(layer_header* q, const layer_header* t, Fixed f, Fixed g);
// Every closed path of the shape or group starts at its lowest point (the middle of a lowest horizontal
// edge); open paths stay as they are.
void align_shape_start(layer_header* x);

// fn(layer, arg) for each selected layer of the list from its last entry to its first, entering unselected
// open groups; each visited layer's depth field gets its nesting depth.
using selected_layer_fn = void (*)(picture* layer, void* arg);
void walk_selected_layers_from_top(list_node* tree, selected_layer_fn fn, int16_t depth, void* arg);

// 0 when the current document's selected layers can be blended; 1 with no document or fewer than two
// selected layers; 2 when they are not shapes or groups of one structure at one depth, or (without the
// arc-length cuts) two paired shapes differ in their point counts.
int16_t blend_menu_state();
// One group of in-between copies from a toward b, in no list; null, with a and b as they were, on failure.
picture* blend_pair(picture* a, picture* b);
// The blend of the current document's selected layers by the current settings, as one undo step; nothing
// when blend_menu_state is not 0.
void blend_selected_layers();
// Writes the blend token of the current settings to every recording session.
void record_blend();
// The settings (held to their ranges) become the current ones, the selected layers are blended and the
// blend is recorded: what playing a blend token or answering the Blend dialog does.
void play_blend(const blend_settings_record& settings);

bool blend_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);
