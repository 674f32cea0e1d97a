#pragma once
// The text block: everything that makes a text layer text. It owns the placement that holds and draws
// the characters and embeds the frame that carries the text's origin and curve; every setter keeps the
// placement in step, so after any setter the placement draws what the block says.
//
// Setters answer 1 when they took the value and 0 when it equals the old one (float settings marked so:
// within 0.005 of it); callers use the answer to open undo steps and to redraw.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Shapes/float_geometry.h"
#include "Shapes/text_path_curve.h"

class CFont;
class CTextPlacement;
struct canvas;
struct text_layer;

constexpr int32_t text_buffer_size = 1024; // at most 1023 bytes of text and the zero

struct text_block {
    char assigned_text[text_buffer_size];
    char text[text_buffer_size];
    CFont* font;
    float point_size;
    float layout_size;
    float ratio;
    float angle; // radians
    float slant;
    float tracking;
    float leading;
    int32_t justification; // 0, 1 or 2
    float opacity;
    float blur;
    float motion_dir;
    int32_t blur_method; // 0 soft, else directional
    int32_t text_code;   // kept for the text record only
    int32_t curve_mode;
    int16_t composite_method;
    int32_t shadow_method; // 0 none, 1 behind the letters, 2 inside them
    float shadow_opacity;
    float shadow_blur;
    float shadow_motion_dir;
    int32_t shadow_blur_method;
    int32_t shadow_code; // kept for the text record only
    int16_t shadow_composite_method;
    Point shadow_offset; // v, h
    CTextPlacement* placement;
    uint32_t color;        // 0x00RRGGBB
    uint32_t shadow_color; // 0x00RRGGBB
    text_layer* layer;
    DTCurveTransformation frame;
    uint8_t kept_flag_b;
    uint8_t kept_flag_a;
    canvas* document;
    uint8_t failed;
};

// Construction and destruction. The caller tests failed after init_text_block.
void init_text_block(text_block* b, text_layer* layer, canvas* document);
void destroy_text_block(text_block* b);
// A new block constructed for the layer, or null when memory is short; failed may still be set.
text_block* new_text_block(text_layer* layer, canvas* document);
void delete_text_block(text_block* b);

// Copies at most n bytes of the text and always writes a zero into byte n - 1.
void get_text(const text_block* b, char* buffer, int32_t n);

// Font.
int32_t set_font(text_block* b, CFont* font);
int32_t set_font_by_name(text_block* b, const char* name);
void choose_initial_font(text_block* b);

// Size and shape.
int32_t set_point_size(text_block* b, float points);
int32_t set_layout_size(text_block* b, float size);
int32_t take_tool_point_size(text_block* b);
int32_t set_ratio(text_block* b, float ratio);
int32_t set_angle(text_block* b, float radians);
int32_t set_slant(text_block* b, float slant);
void update_text_matrix(text_block* b);

// Layout parameters.
int32_t set_tracking(text_block* b, float tracking);
int32_t set_leading(text_block* b, float leading);
int32_t set_justification(text_block* b, int32_t justification);
int32_t set_opacity(text_block* b, float opacity);
int32_t set_composite_method(text_block* b, int16_t method);
int32_t set_shadow_opacity(text_block* b, float opacity);
int32_t set_shadow_composite_method(text_block* b, int16_t method);
int32_t set_shadow_offset(text_block* b, Point offset);
int32_t default_shadow_offset(text_block* b);
int32_t offset_shadow_by(text_block* b, Point offset);
// The shadow dragged by a float offset: the block keeps the placement's new offset to whole pixels.
void move_shadow_by(text_block* b, const float offset[2]);

// Blur.
int32_t set_blur(text_block* b, float blur);
int32_t set_motion_dir(text_block* b, float direction);
int32_t set_blur_method(text_block* b, int32_t method);
int32_t set_shadow_blur(text_block* b, float blur);
int32_t set_shadow_motion_dir(text_block* b, float direction);
int32_t set_shadow_blur_method(text_block* b, int32_t method);
void route_blur(text_block* b);
void route_shadow_blur(text_block* b);

// Shadow, colour and codes.
int32_t set_shadow_method(text_block* b, int32_t method);
int32_t set_text_color(text_block* b, uint32_t color);
int32_t set_shadow_color(text_block* b, uint32_t color);
int32_t set_text_code(text_block* b, int32_t code);
int32_t set_shadow_code(text_block* b, int32_t code);

// Frame and curve.
int32_t set_curve_mode(text_block* b, int32_t mode);
int32_t set_centering(text_block* b, float centering);
// The frame curve's anchors (0 the start, then the end of each segment): deleting one re-lays the text
// out, selecting one (-1 none) or changing its kind (1 smooth, 2 corner) refreshes the layer; 1 when the
// curve changed.
int32_t delete_curve_point(text_block* b, int32_t index);
// Adds an anchor where a press at p (picture units) asks for it: the index of the new anchor, the text
// re-laid out; -1, nothing changed, when p is on a handle.
int32_t add_curve_point_at(text_block* b, Point p);
int32_t select_curve_point(text_block* b, int32_t index);
int32_t set_curve_point_kind(text_block* b, int32_t kind);
// 0 with no anchor selected, 1 for the start, else the selected anchor's kind.
int32_t selected_curve_point_kind(const text_block* b);
// The frame's flag byte (kept for the text record); on a change the layer is refreshed.
int32_t set_frame_flag(text_block* b, uint8_t flag);
// Turns the curve back to no rotation, moving the text so that its anchor stays where it was; 0 when
// it was not turned.
int32_t reset_curve_rotation(text_block* b);
// Adds to the curve's rotation (kept in [0, 2 pi)); 1 when it changed.
int32_t rotate_text_curve(text_block* b, double radians);
// The default curve again.
int32_t reset_text_curve(text_block* b);
float text_centering(const text_block* b);
bool centering_from_justification(text_block* b);
Point text_anchor_point(const text_block* b);
int32_t center_text_on_layer(text_block* b);
int32_t curve_block_size(const text_block* b);

// The settings a block sets back to their defaults, each through its setter.
enum text_default : int16_t {
    kTextDefaultShadowBlurMethod, // 0
    kTextDefaultShadowMotionDir,  // 0
    kTextDefaultShadowBlur,       // 0
    kTextDefaultShadowOpacity,    // 1.0
    kTextDefaultBlurMethod,       // 0
    kTextDefaultMotionDir,        // 0
    kTextDefaultBlur,             // 0
    kTextDefaultOpacity,          // 1.0
    kTextDefaultJustification,    // 0
    kTextDefaultLeading,          // 1.0
    kTextDefaultTracking,         // 0
    kTextDefaultSlant,            // 0
    kTextDefaultAngle,            // 0
    kTextDefaultRatio,            // 0.5
    kTextDefaultPointSize,        // 24 points
    kTextDefaultFont,             // the initial font; 1 when the font stayed the same
    kTextDefaultCount
};
// The setter's answer; 0 for a setting outside the list.
int32_t reset_text_setting(text_block* b, text_default which);

// Copies every setting of another block: codes, kept flags, curve mode and colours directly, then the
// frame; then, for a block with a layer, the text, font, sizes, shape, layout, blur, origin and shadow
// through their setters (otherwise directly). 0 when the frame or the font cannot be taken over.
int32_t copy_text_settings(text_block* b, const text_block* other);

// The placement's origin (the frame's origin) and shadow offset as floats.
void get_text_origin(const text_block* b, float out[2]);
void set_text_origin_floats(text_block* b, const float p[2]);
void get_text_shadow_offset(const text_block* b, float out[2]);
void set_text_shadow_offset_floats(text_block* b, const float p[2]);

// Bounds of everything the placement draws, of the shadow, and of the text grown by its blur.
void text_block_bounds(const text_block* b, float_rect& out);
void text_frame_bounds(const text_block* b, float_rect& out);
void text_bounds(const text_block* b, float_rect& out);
uint32_t text_character_count(const text_block* b);
void text_set_selection(text_block* b, uint32_t start, uint32_t end);
void text_set_caret(text_block* b, uint32_t index);
