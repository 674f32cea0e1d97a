#pragma once
// The brush variant record: one complete set of brush settings, copied by value, with the numbers its
// fields hold. The program has one current variant that the brush controls edit, the stroke driver paints
// with and the brush engine reads in place. Only the record lives here, so that the engine and the
// palettes read it without the code that drives it: swapping variants is `Brushes/variant_swap.h`, the
// dab and method families of a variant `Brushes/variant_kinds.h`.
#include <cstddef>
#include <cstdint>
#include <cstdio>

class TQXFile;
struct XML_ParserStruct;

// Dab types (dab_type). 0..3 are the computed dabs that the engine builds.
enum DabType : int32_t {
    dab_circular = 0,
    dab_single_pixel = 1,
    dab_static_bristle = 2,
    dab_captured = 3,
    dab_camel_hair = 4,
    dab_flat = 5,
    dab_palette_knife = 6,
    dab_bristle_spray = 7,
    dab_airbrush = 8,
    dab_pixel_airbrush = 9,
    dab_line_airbrush = 10,
    dab_projection = 11,
    dab_rendered = 12,
    dab_liquid_ink_camel_hair = 13,
    dab_liquid_ink_flat = 14,
    dab_liquid_ink_palette_knife = 15,
    dab_liquid_ink_bristle_spray = 16,
    dab_liquid_ink_airbrush = 17,
    dab_water_color_camel_hair = 18,
    dab_water_color_flat = 19,
    dab_water_color_palette_knife = 20,
    dab_water_color_bristle_spray = 21,
    dab_water_color_airbrush = 22,
    dab_digital_oil_tool = 23,
};

// The dab types in runs of the table above: the computed dabs, liquid ink and watercolour.
inline bool dab_type_is_computed_dab(int32_t dab_type) {
    return dab_type <= dab_captured;
}
inline bool dab_type_is_liquid_ink(int32_t dab_type) {
    return dab_type >= dab_liquid_ink_camel_hair && dab_type <= dab_liquid_ink_airbrush;
}
inline bool dab_type_is_water_color(int32_t dab_type) {
    return dab_type >= dab_water_color_camel_hair && dab_type <= dab_water_color_airbrush;
}

// Paint sources (brush_source).
enum BrushSource : int16_t {
    source_color = 0,
    source_gradient = 1,
    source_gradient_repeat = 2,
    source_pattern = 3,
    source_pattern_with_mask = 4,
    source_pattern_opacity = 5,
};

// Stroke types (stroke_type); 10 + n is plug-in stroke n.
enum StrokeType : int16_t {
    stroke_single = 0,
    stroke_multi = 1,
    stroke_rake = 2,
    stroke_image_hose = 3,
    stroke_plugin_first = 10,
};

// Methods (pen_type): how dabs combine with the picture; 100 + n is plug-in method n. 5 has no name.
enum PenType : int16_t {
    pen_flat_overwrite = 1,
    pen_opacity = 2,
    pen_subtractive = 3,
    pen_grain_flat_opacity = 4,
    pen_grain_pen_subtractive = 6,
    pen_grain_threshold_overwrite = 7,
    pen_grain_bandpass_opacity = 8,
    pen_grain_bandpass_subtractive = 9,
    pen_bandpass_subtractive = 10,
    pen_clone_opacity = 11,
    pen_grain_clone_opacity = 12,
    pen_clone_flat_overwrite = 13,
    pen_grain_clone_bandpass_opacity = 14,
    pen_eraser = 15,
    pen_mask_colorize = 16,
    pen_drop = 17,
    pen_clone_drop = 18,
    pen_remove_density = 19,
    pen_increase_density = 20,
    pen_grain_threshold_subtractive = 21,
    pen_grain_wet_subtractive = 22,
    pen_wet_remove_density = 23,
    pen_wet_diffuse_subtractive = 24,
    pen_grain_drop = 25,
    pen_hard_drop = 26,
    pen_hard_grain_drop = 27,
    pen_frisket = 28,
    pen_flat_frisket = 29,
    pen_grain_bandpass_opacity_mask = 30,
    pen_grain_threshold_overwrite_mask = 31,
    pen_grain_pen_opacity_mask = 32,
    pen_linoleum = 33,
    pen_grain_colorize = 34,
    pen_grain_wet_paint_subtractive = 35,
    pen_wet_paint_remove_density = 36,
    pen_wet_paint_diffuse_subtractive = 37,
    pen_plugin_first = 100,
};

// The pen types in runs of the table above: the watercolour methods, the mask methods (which only the
// mask method table reaches, never the method menus) and the wet paint methods.
inline bool pen_type_is_water_color(int16_t pen_type) {
    return pen_type >= pen_grain_wet_subtractive && pen_type <= pen_wet_diffuse_subtractive;
}
inline bool pen_type_is_mask_method(int16_t pen_type) {
    return pen_type >= pen_frisket && pen_type <= pen_linoleum;
}
inline bool pen_type_is_wet_paint(int16_t pen_type) {
    return pen_type >= pen_grain_wet_paint_subtractive && pen_type <= pen_wet_paint_diffuse_subtractive;
}

// Liquid ink kinds (liquid_ink_type).
enum LiquidInkType : int16_t {
    ink_plus_color = 1,
    ink_only = 2,
    ink_color_only = 3,
    ink_soften_ink_plus_color = 4,
    ink_soften_ink_only = 5,
    ink_soften_color_only = 6,
    ink_resist = 7,
    ink_erase = 8,
    ink_presoftened_ink_plus_color = 9,
};

// Dab profiles (profile, oil_profile).
enum Profile : uint32_t {
    profile_cusp = 1,
    profile_cubic = 2,
    profile_linear = 3,
    profile_rounded = 4,
    profile_water_color = 5,
    profile_trapezoid = 6,
    profile_soft_round = 7,
    profile_pointed_rake = 8,
    profile_flat_rake = 9,
    profile_flat = 10,
    profile_chisel = 11,
    profile_wedge = 12,
};

// Impasto draw methods (z_drawing_type).
enum ZDrawingType : int16_t {
    z_default = 0,
    z_pen = 1,
    z_pen_limit = 2,
    z_pen_grain = 3,
    z_pen_original_lum = 4,
    z_pen_weaving = 5,
};

// Colour variability kinds (color_variability_type).
enum ColorVariabilityType : int16_t {
    variability_hsv = 0,
    variability_rgb = 1,
    variability_gradient = 2,
    variability_color_set = 3,
};

// What drives an expression (the fifteen *_animator fields).
enum ExpressionSource : uint8_t {
    expr_none = 1,
    expr_velocity = 2,
    expr_angle = 3,
    expr_pressure = 4,
    expr_wheel = 5,
    expr_tilt = 6,
    expr_bearing = 7,
    expr_rotation = 8,
    expr_clone = 9,
    expr_random = 10,
    expr_sequential = 11,
};

// Clone mapping kinds (clone_type).
enum CloneType : uint8_t {
    clone_no_offset_0 = 0,
    clone_normal_1 = 1,
    clone_rotate_scale_2 = 2,
    clone_scale_2 = 3,
    clone_rotate_2 = 4,
    clone_rotate_mirror_2 = 5,
    clone_rotate_scale_shear_3 = 6,
    clone_bilinear_4 = 7,
    clone_perspective_4 = 8,
};

// dab_flags
enum DabFlags : uint32_t {
    dab_flag_single_pixel = 0x1,
    dab_flag_new_format = 0x2,
    dab_flag_pen_picture = 0x4,
    dab_flag_pen_speckle = 0x8,
    dab_flag_pen_structured_clone = 0x10,
    dab_flag_save_restore_damping = 0x20,
    dab_flag_save_restore_mouse_params = 0x40,
};

// behavior_flags
enum BehaviorFlags : uint32_t {
    behavior_grain = 0x1,
    behavior_bristle_model = 0x2,
    behavior_random_grain_lookup = 0x4,
    behavior_size_invert = 0x8,
    behavior_random_clone_lookup = 0x10,
    behavior_full_edge = 0x20,
    behavior_two_dimensional_well = 0x40,
    behavior_jitter_invert = 0x80,
    behavior_opacity_invert = 0x100,
    behavior_grain_invert = 0x200,
    behavior_color_invert = 0x400,
    behavior_angle_invert = 0x800,
    behavior_resaturation_invert = 0x1000,
    behavior_bleed_invert = 0x2000,
    behavior_feature_size_invert = 0x4000,
    behavior_flow_invert = 0x8000,
    behavior_depth_invert = 0x10000,
    behavior_rank1_invert = 0x20000,
    behavior_rank2_invert = 0x40000,
    behavior_rank3_invert = 0x80000,
    behavior_volume_invert = 0x100000, // not carried by brush definition files
    behavior_multi_color_brush = 0x200000,
};

// pen_control_flags
enum PenControlFlags : uint32_t {
    pen_control_current_variant = 0x1,
    pen_control_save_colors = 0x2,
    pen_control_plugin_brush = 0x100,
    pen_control_plugin_floater = 0x200,
};

// z_drawing_mask
enum ZDrawingMask : int16_t {
    z_mask_draw_color = 0x1,
    z_mask_draw_depth = 0x2,
    z_mask_invert = 0x4,
    z_mask_subtract = 0x8,
};

// clone_flags
enum CloneFlags : uint8_t {
    clone_obey_source_selection = 0x1,
    clone_copy_source_selection = 0x2,
    clone_4pt_tiling = 0x4,
};

// brush_control_flags: which controls the brush controls show for the variant.
enum BrushControlFlags : uint32_t {
    bc_spacing_size = 0x80000000,
    bc_min_spacing = 0x40000000,
    bc_bristles_no = 0x20000000,
    bc_dab_loc_placement = 0x10000000,
    bc_clone_loc_var = 0x8000000,
    bc_clone_loc_time = 0x4000000,
    bc_rand_brush_grain = 0x2000000,
    bc_rand_clone_src = 0x1000000,
    bc_bristle_thickness = 0x800000,
    bc_bristle_clumpiness = 0x400000,
    bc_bristle_hair_scale = 0x200000,
    bc_bristle_scale_size = 0x100000,
    bc_rake_contact_angle = 0x80000,
    bc_rake_brush_scale = 0x40000,
    bc_rake_turn_amount = 0x20000,
    bc_rake_spread_bristle = 0x10000,
    bc_rake_soften_br_edge = 0x8000,
    bc_resaturation = 0x4000,
    bc_bleed = 0x2000,
    bc_dryout = 0x1000,
    bc_diffusion = 0x800,
    bc_wet_fringe = 0x400,
    bc_hc_var = 0x200,
    bc_sc_var = 0x100,
    bc_vc_var = 0x80,
    bc_use_clone_color = 0x40,
    bc_nozzle_scale = 0x20,
    bc_use_brush_grid = 0x10,
    bc_add_to_mask = 0x8,
    bc_clone_type = 0x4,
    bc_use_clone_sel = 0x2,
    bc_copy_clone_sel = 0x1,
};

// brush_control_flags2
enum BrushControlFlags2 : uint32_t {
    bc2_size = 0x80000000,
    bc2_plus_minus_size = 0x40000000,
    bc2_size_step = 0x20000000,
    bc2_squeeze = 0x10000000,
    bc2_angle = 0x8000000,
    bc2_ang_rng = 0x4000000,
    bc2_ang_step = 0x2000000,
    bc2_four_point_cloning = 0x1000000,
    bc2_brush_loading = 0x800000,
    bc2_damping = 0x400000,
    bc2_continuous_time_deposition = 0x200000,
    bc2_source = 0x100000,
    bc2_min_size = 0x80000,
    bc2_feature = 0x40000,
    bc2_impasto_draw_to = 0x20000,
    bc2_impasto_draw_method = 0x10000,
    bc2_impasto_invert = 0x8000,
    bc2_impasto_negative_depth = 0x4000,
    bc2_impasto_depth = 0x2000,
    bc2_impasto_smoothing = 0x1000,
    bc2_impasto_plow = 0x800,
    bc2_airbrush_spread = 0x400,
    bc2_airbrush_flow = 0x200,
    bc2_airbrush_min_flow = 0x100,
};

// Every field in its stored order. Texts are length-prefixed; angles are radians; colours 0x00RRGGBB.
// The last group holds the state of a brush definition read in progress and means nothing outside one.
struct BrushVariant {
    int16_t version_number; // 0: the record holds no variant
    int16_t reserved;
    uint8_t variant_name[64];
    int32_t dab_type;
    uint32_t dab_flags;
    int16_t brush_source;
    int16_t stroke_type;
    int16_t pen_type;
    int16_t liquid_ink_type;
    uint32_t behavior_flags;
    uint32_t pen_control_flags;
    float radius;
    float min_radius_fraction;
    float radius_log;
    float base_angle;
    float delta_angle;
    float min_angle;
    float thinness;
    float spread;
    float feature_size;
    float min_feature_size;
    uint32_t profile;
    uint32_t oil_profile;
    float wet_fringe;
    float factor;
    float rand_rad;
    float speckle_scale;
    float scale_size;
    float bristle_fraction;
    float random_size;
    float bristle_random_size;
    float opacity;
    float grain;
    int16_t z_drawing_type;
    int16_t z_drawing_mask;
    float depth;
    float smoothing;
    float plow;
    uint8_t wet;
    uint8_t diffuse_accurate;
    int16_t post_diffuse;
    float smoothness;
    float volume;
    float min_volume;
    float random_volume;
    float bristle_random_volume;
    float wetness;
    float pickup;
    float dry_rate;
    float evaporation_threshold;
    float diffusion_amount;
    float capillary_factor;
    float grain_soak_in;
    float diffuse_direction;
    float diffuse_direction_amount;
    uint8_t delayed_diffuse;
    float oil_load;
    float oil_viscosity;
    float oil_blend;
    float oil_bristling;
    float oil_clumpiness;
    float oil_wetness;
    float oil_trailoff;
    uint8_t oil_subtractive;
    uint8_t oil_dirty_mode;
    float boost;
    float advance;
    float min_advance;
    float direction;
    uint8_t continuous_time_deposition;
    float flow;
    float min_flow;
    float jitter;
    float damping;
    int16_t ncubicintermediates;
    int16_t njitter;
    uint8_t jitter_strokes;
    uint8_t pressure_radius;
    float contact_angle;
    float bristle_scale;
    float turn;
    int16_t color_variability_type;
    float h_jitter;
    float s_jitter;
    float v_jitter;
    uint32_t foreground_color;
    uint32_t background_color;
    uint8_t clone_sample;
    int16_t clone_jitter_amount;
    int16_t clone_jitter_time_threshold;
    uint8_t clone_type;
    uint8_t clone_flags;
    float resat;
    float bleed;
    float resat_taper_dist;
    uint8_t tapering_resat;
    uint8_t radius_animator;
    uint8_t angle_animator;
    uint8_t feature_size_animator;
    uint8_t flow_animator;
    uint8_t jitter_animator;
    uint8_t opacity_animator;
    uint8_t grain_animator;
    uint8_t graduation_animator;
    uint8_t bleed_animator;
    uint8_t resat_animator;
    uint8_t depth_animator;
    uint8_t rank1_animator;
    uint8_t rank2_animator;
    uint8_t rank3_animator;
    uint8_t volume_animator;
    float mouse_pressure;
    float mouse_tilt;
    float mouse_bearing;
    float mouse_wheel;
    uint8_t pf_identifier[32];
    uint32_t pf_res_type;
    uint8_t pf_private_data[44];
    uint8_t identifier[32];
    uint32_t res_type;
    uint8_t private_data[44];
    uint32_t brush_control_flags;
    uint32_t brush_control_flags2;
    float direction_angle;
    float direction_bleed;
    float direction_color;
    float direction_depth;
    float direction_feature;
    float direction_flow;
    float direction_grain;
    float direction_jitter;
    float direction_opacity;
    float direction_rank;
    float direction_resaturation;
    float direction_size;
    float direction_volume;

    TQXFile* definition_reader;
    uint32_t definition_read_marker; // cleared when a read starts
    uint64_t definition_size;
    uint32_t definition_read_pos;
    uint32_t definition_chunk_length;
    uint32_t definition_unused;
    XML_ParserStruct* definition_parser;
    uint8_t hash_matched;

    // An empty record: every field zero (radius 0, hash_matched false).
    BrushVariant();
    // Copies every field, then clears definition_reader: a copy never continues another's read.
    BrushVariant(const BrushVariant& other);
    // A plain copy of every field.
    BrushVariant& operator=(const BrushVariant& other) = default;
    ~BrushVariant() = default;

    // The brush definition text of the variant (brush_definition.cpp). Writes nothing when hash_matched
    // is false; clears the plug-in fields the variant does not use. With embedded set the XML declaration
    // line is left out. False when nothing was written or the stream failed.
    bool write_definition(FILE* stream, bool embedded);
    // Reads a whole definition file into the variant: true only when the document parsed, every required
    // setting was present and the brush hash matched. Bad files are reported in alert 540.
    bool read_definition(TQXFile* file, const char* file_name);
    // Starts a read: with no parser, makes one for the definition files (false when that fails); with a
    // parser (the brush lab's tracker list forwards elements itself), adopts it.
    bool begin_definition_read(struct DefinitionReadState* state, const char* file_name,
                               XML_ParserStruct* parser);
    // The presence check and the defaults of optional settings; true when the record is complete.
    bool finish_definition_read(struct DefinitionReadState* state);
    // Reads the older fixed variant record (older_variant.cpp) and names the variant; false, with nothing
    // changed, for a record shorter than the bytes read.
    bool from_older_record(char** record, const uint8_t* name);
};

// The stored offsets of the fields before the definition read state hold in memory too.
static_assert(offsetof(BrushVariant, variant_name) == 4);
static_assert(offsetof(BrushVariant, dab_type) == 68);
static_assert(offsetof(BrushVariant, behavior_flags) == 84);
static_assert(offsetof(BrushVariant, radius) == 92);
static_assert(offsetof(BrushVariant, profile) == 132);
static_assert(offsetof(BrushVariant, z_drawing_type) == 180);
static_assert(offsetof(BrushVariant, wet) == 196);
static_assert(offsetof(BrushVariant, post_diffuse) == 198);
static_assert(offsetof(BrushVariant, delayed_diffuse) == 256);
static_assert(offsetof(BrushVariant, oil_load) == 260);
static_assert(offsetof(BrushVariant, oil_subtractive) == 288);
static_assert(offsetof(BrushVariant, boost) == 292);
static_assert(offsetof(BrushVariant, continuous_time_deposition) == 308);
static_assert(offsetof(BrushVariant, flow) == 312);
static_assert(offsetof(BrushVariant, ncubicintermediates) == 328);
static_assert(offsetof(BrushVariant, jitter_strokes) == 332);
static_assert(offsetof(BrushVariant, contact_angle) == 336);
static_assert(offsetof(BrushVariant, color_variability_type) == 348);
static_assert(offsetof(BrushVariant, h_jitter) == 352);
static_assert(offsetof(BrushVariant, foreground_color) == 364);
static_assert(offsetof(BrushVariant, clone_sample) == 372);
static_assert(offsetof(BrushVariant, clone_jitter_amount) == 374);
static_assert(offsetof(BrushVariant, clone_type) == 378);
static_assert(offsetof(BrushVariant, resat) == 380);
static_assert(offsetof(BrushVariant, tapering_resat) == 392);
static_assert(offsetof(BrushVariant, radius_animator) == 393);
static_assert(offsetof(BrushVariant, volume_animator) == 407);
static_assert(offsetof(BrushVariant, mouse_pressure) == 408);
static_assert(offsetof(BrushVariant, pf_identifier) == 424);
static_assert(offsetof(BrushVariant, pf_res_type) == 456);
static_assert(offsetof(BrushVariant, pf_private_data) == 460);
static_assert(offsetof(BrushVariant, identifier) == 504);
static_assert(offsetof(BrushVariant, res_type) == 536);
static_assert(offsetof(BrushVariant, private_data) == 540);
static_assert(offsetof(BrushVariant, brush_control_flags) == 584);
static_assert(offsetof(BrushVariant, direction_angle) == 592);
static_assert(offsetof(BrushVariant, direction_volume) == 640);

// The program's one current variant; the brush engine reads it in place (context slot 62).
extern BrushVariant current_variant;
// The settings of the last dab build (context slot 63); the engine keeps it current when it builds.
extern BrushVariant built_variant;
// The document window's cached brush cursor dab still matches the variant.
extern uint8_t dab_cursor_valid;
