#pragma once
// The two records the program hands to the brush engine once at start-up: the addresses of the program
// state the engine reads and writes, and the program functions the engine calls back. The program fills
// both in this order and keeps every global they name at its address for the whole run.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;
struct canvas;
class IPictureDatabase;
class ZizuduvOre;

// Slots of the context record; each holds the address of the program global named.
enum EngineContextSlot : int {
    ctx_color_set_colors = 0,         // handle of the current colour set's colours
    ctx_color_set_count = 1,          // int16_t
    ctx_clone_source_points = 2,      // double[4][2]
    ctx_clone_dest_points = 3,        // double[4][2]
    ctx_clone_dest_points_left = 4,   // int16_t
    ctx_clone_offset2_h = 5,          // int16_t
    ctx_clone_offset2_v = 6,          // int16_t
    ctx_clone_source_x = 7,           // int16_t[4]
    ctx_clone_source_y = 8,           // int16_t[4]
    ctx_clone_dest_x = 9,             // int16_t[4]
    ctx_clone_dest_y = 10,            // int16_t[4]
    ctx_clone_offset_h = 11,          // int16_t
    ctx_clone_offset_v = 12,          // int16_t
    ctx_clone_next_source_point = 13, // int16_t
    ctx_clone_point_count = 14,       // int16_t
    ctx_dab_max_height = 15,          // int16_t
    ctx_dab_max_width = 16,           // int16_t
    ctx_engine_word = 17,             // uint32_t, the engine's own
    ctx_diffusion_table = 18,         // int16_t*
    ctx_diffusion_table_count = 19,   // int16_t
    ctx_grain_width = 20,             // int16_t
    ctx_grain_height = 21,            // int16_t
    ctx_grain_row_bytes = 22,         // int16_t
    ctx_grain_offset_v = 23,          // int16_t
    ctx_grain_offset_h = 24,          // int16_t
    ctx_paper_byte_a = 25,            // uint8_t
    ctx_paper_byte_b = 26,            // uint8_t
    ctx_paper_value = 27,             // uint8_t
    ctx_captured_dab_rows = 28,       // int16_t
    ctx_captured_dab_cols = 29,       // int16_t
    ctx_dab_set_value_a = 30,         // int16_t
    ctx_dab_set_value_b = 31,         // int16_t
    ctx_color_command_color = 32,     // uint32_t
    ctx_main_color = 33,              // uint32_t 0x00RRGGBB
    ctx_additional_color = 34,        // uint32_t 0x00RRGGBB
    ctx_dab_set_count = 35,           // int16_t
    ctx_stroke_tick = 36,             // uint32_t
    ctx_sampling_option = 37,         // uint8_t
    ctx_main_resource_file = 38,      // int16_t
    ctx_support_resource_file = 39,   // int16_t
    ctx_brush_draw_style = 40,        // uint8_t
    ctx_general_options = 41,         // uint8_t
    ctx_value_slot_129 = 42,          // uint8_t
    ctx_packed_brush = 43,            // Handle or null
    ctx_sampling_mode = 44,           // int16_t
    ctx_well = 45,                    // uint32_t, well_init's answer at the stroke's start
    ctx_stroke_value = 46,            // int32_t
    ctx_gradient_ramp = 47,           // uint32_t*, the current gradient's colour ramp
    ctx_color_hook = 48,              // EngineHook, filled by the engine or null
    ctx_stroke_hook = 49,             // EngineHook, filled by the engine or null
    ctx_dab_store_proc = 50,          // the engine's current dab store procedure
    ctx_current_dab = 51,             // BrushDab*, the brush controls' current dab object
    ctx_dab_sets = 52,                // array of the current brush's dab picture sets
    ctx_grain_bytes = 53,             // Handle of the paper grain texture
    ctx_brush_controls_record = 54,
    ctx_clone_source_picture = 55,    // picture*
    ctx_stroke_picture = 56,          // picture* the stroke paints on
    ctx_stroke_target = 57,           // picture* the stroke's target
    ctx_current_canvas = 58,          // canvas*
    ctx_stroke_layer = 59,            // picture* the layer that receives the stroke
    ctx_undo_saving = 60,             // uint8_t, the stroke's undo step is open
    ctx_loaded_color = 61,            // uint32_t, colour loaded into the well at the stroke's start
    ctx_current_variant = 62,         // BrushVariant
    ctx_built_variant = 63,           // BrushVariant as the dab was last built
    ctx_ink_sample_row = 64,          // uint32_t**, the liquid ink renderer's sample row A
    ctx_ink_colour_row = 65,          // uint32_t**, its colour row
    ctx_ink_scratch_count = 66,       // int32_t*, entries of the scratch buffer
    ctx_ink_scratch = 67,             // uint32_t**, the scratch buffer of liquid ink strokes
    ctx_stroke_started = 68,          // uint8_t
    ctx_dab_methods = 69,             // DabMethodObject**, the engine's table of 20 dab method objects
    engine_context_slots = 70
};

// A hook the engine may install in slot 48 or 49: (query or message, value, data) -> answer.
using EngineHook = bool (*)(int32_t, int32_t, void*);

struct GessaryGlobalContext {
    void* slot[engine_context_slots];
};

// A callback whose arguments no engine code uses yet.
using EngineCallback = void (*)();

// What the engine reads of the pictures one dab paints into, as the program answers for that dab. The
// engine knows pictures only by their addresses; the picture record stays the program's.
struct EngineDabTarget {
    IPictureDatabase* db = nullptr;     // the target's image plane
    int16_t height = 0, width = 0;      // the target's size
    int16_t origin_h = 0, origin_v = 0; // the target's position in the document
    bool is_layer = false;              // a layer rather than the document's canvas
    bool preserve_transparency = false; // a layer that keeps its transparency
    // The stroke picture's position: the paper grain is read there.
    int16_t grain_origin_h = 0, grain_origin_v = 0;
    // The document's image plane when its drawing is limited to its selection (held in its pixels' top
    // byte); else null.
    IPictureDatabase* selection_db = nullptr;
    // The target's impasto depth plane (0..0xFFFF, 0x8000 flat), null when it has none.
    IPictureDatabase* depth_db = nullptr;
    // A watercolour layer's water (f32), suspended and deposited pigment planes (absorbances packed red
    // 20-29, green 10-19, blue 0-9), and the absorbance of each 8-bit channel value (0..1023) that its
    // pigment is laid by; all null for other targets.
    IPictureDatabase* water_db = nullptr;
    IPictureDatabase* suspended_db = nullptr;
    IPictureDatabase* deposited_db = nullptr;
    const int16_t* absorbance = nullptr;
    // A liquid ink layer's ink volume plane (f32 per pixel corner: the sample at (v, h) lies on the
    // top-left corner of pixel (v, h); -0.5 holds no ink) and its ink colour plane (0x00RRGGBB per
    // pixel); both null for other targets.
    IPictureDatabase* ink_volume_db = nullptr;
    IPictureDatabase* ink_color_db = nullptr;
    // A pixel picture's wet-paint object and the plane it paints into (wet values: top byte 255 minus the
    // wet coverage, then red, green, blue; 0 holds none); both null while the picture has no wet paint.
    ZizuduvOre* wet_paint = nullptr;
    IPictureDatabase* wet_paint_db = nullptr;
};

// The callbacks, in the order of the record.
struct GessaryGlobalFunctions {
    void (*mark_document_thumbnails_dirty)(canvas* doc);
    void (*save_undo_tiles_in_rect)(picture* pic, const Rect* r);
    void (*get_picture_dimensions)(picture* pic, int16_t* height, int16_t* width);
    uint32_t (*get_pixel_by_plane)(picture* pic, int16_t kind, int16_t x, int16_t y);
    void (*get_pixel_neighbourhood_by_plane)(picture* pic, int16_t kind, int32_t x, int32_t y, uint32_t* upper,
                                             uint32_t* lower);
    void (*get_pixel_run_by_plane)(picture* pic, int16_t kind, int16_t row, int16_t col, int16_t count,
                                   uint32_t* out);
    void (*put_pixel_run_by_plane)(picture* pic, int16_t kind, int16_t row, int16_t col, int16_t count,
                                   const uint32_t* in);
    void (*show_clone_source_point)(int16_t x, int16_t y);
    void (*forward_fc_max_mask_flat)(uint32_t* dst, const uint32_t* src, int16_t count);
    void (*forward_fc_max_mask_norm)(uint32_t* dst, const uint32_t* src, int16_t count);
    void (*forward_fc_max_mask_inv)(uint32_t* dst, const uint32_t* src, int16_t count);
    void (*forward_fc_opacity_mask_flat)(uint32_t* dst, const uint32_t* src, int16_t count);
    void (*forward_fc_opacity_mask_norm)(uint32_t* dst, const uint32_t* src, int16_t count);
    void (*forward_fc_opacity_mask_inv)(uint32_t* dst, const uint32_t* src, int16_t count);
    uint32_t (*get_plane_pixel_wrapped)(picture* pic, int16_t kind, int16_t x, int16_t y);
    uint32_t (*get_picture_pixel_wrapped)(picture* pic, int16_t x, int16_t y);
    uint32_t (*get_picture_pixel_averaged)(picture* pic, int16_t x, int16_t y, int32_t radius);
    uint16_t (*get_extra_value_averaged)(picture* pic, int16_t x, int16_t y, int32_t radius);
    uint32_t (*get_composite_pixel_averaged)(canvas* doc, int16_t x, int16_t y, int32_t radius);
    uint32_t (*get_mask_pixel_wrapped)(picture* pic, int16_t x, int16_t y);
    uint32_t (*get_composite_pixel)(canvas* doc, int16_t x, int16_t y);
    uint32_t (*get_composite_pixel_below)(canvas* doc, picture* stop_layer, int16_t x, int16_t y);
    uint32_t (*get_pickup_pixel_averaged)(picture* pic, int16_t kind, int16_t x, int16_t y, int32_t radius);
    void (*combine_pixel_as_layer)(const picture* layer, uint32_t* dst, uint32_t src);
    void (*put_plane_pixel)(picture* pic, int16_t kind, int16_t x, int16_t y, uint32_t value);
    uint32_t (*sample_picture_typed)(picture* pic, int32_t x, int32_t y);
    uint32_t (*sample_picture_bilinear)(picture* pic, int32_t x, int32_t y);
    uint32_t (*sample_picture_color)(canvas* doc, int32_t x, int32_t y);
    uint32_t (*sample_layer_color)(canvas* doc, picture* stop_layer, int32_t x, int32_t y);
    uint32_t (*sample_extra_plane)(picture* pic, int32_t x, int32_t y);
    uint32_t (*sample_picture_argb)(picture* pic, int32_t x, int32_t y);
    EngineCallback composite_layer_span;
    void (*fetch_plane_neighbourhood)(picture* pic, int16_t kind, int32_t x, int32_t y, uint32_t* upper,
                                      uint32_t* lower, int32_t* fx, int32_t* fy, const int32_t* area,
                                      int32_t area_shift);
    EngineCallback composite_canvas_row;
    int16_t (*get_layer_origin_x)(picture* pic);
    int16_t (*get_layer_origin_y)(picture* pic);
    void (*restore_cursor)();
    void (*show_watch_cursor)();
    void (*invalidate_canvas_rect)(canvas* doc, const Rect* r);
    EngineCallback begin_undo_rect;
    EngineCallback begin_layer_undo_rect;
    EngineCallback commit_undo_record;
    void (*record_dry_command)();
    void (*recompute_clone_offsets)();
    void (*reset_composite_cache)();
    bool (*prepare_stroke_target)();
    void (*build_gradient_ramp)();
    int16_t (*get_brush_method)();
    uint32_t (*blend_pixels_bilinear)(const uint32_t* upper, const uint32_t* lower, int32_t fx, int32_t fy);
    EngineCallback set_progress;
    void (*notify_brush_lab_variant_changed)();
    EngineCallback start_progress;
    EngineCallback close_progress;
    // Copies the captured dab picture (rows x cols coverage bytes, 255 full) into out; false when the
    // program holds no picture of that size.
    bool (*read_captured_dab)(uint8_t* out, int16_t rows, int16_t cols);
    EngineCallback setup_layer_float_combine;
    void (*engine_begin_stroke_undo)();
    int32_t (*report_error)(int16_t message); // the item that ended the alert
    void (*get_grain_row)(int16_t row, int16_t col, int16_t count, uint8_t* out);
    EngineCallback current_paper;
    int16_t (*save_tile_for_undo)(IPictureDatabase* db, int16_t column, int16_t row, bool undo_on,
                                  IPictureDatabase* undo_db);
    EngineCallback show_text_alert;
    void (*forward_draw_document_view)(canvas* doc, const Rect* r, void* unused);
    void (*limit_to_printable)(uint32_t* pixel);
    // The mixer: whether its dropper remembered a pad point; its pick-up colours (100, 0xAARRGGBB with the
    // coverage on top) copied into both buffers, 1 when it holds some; colours handed in (taken only while
    // "Use Pick-up Color" is on; handed none, it answers whether that is on); whether they hold a sample;
    // the pad pixel at an offset from the remembered point, 255 minus the coverage on top.
    uint8_t (*mixer_sample_point_set)();
    uint8_t (*get_pickup_colors)(uint32_t* first, uint32_t* second, uint8_t* flag);
    uint8_t (*put_pickup_colors)(const uint32_t* colors, uint8_t flag);
    void (*set_pickup_valid)(uint8_t flag);
    uint32_t (*mixer_sample_at)(int32_t dx, int32_t dy);
    EngineCallback prepare_memory_bytes;
    int16_t (*finish_stroke_update)();
    int16_t (*add_stroke_changed_rect)(Rect* r, void* unused, uint8_t force);
    // Fills out for a dab laid on target; stroke_picture (whose position places the paper grain, else the
    // target's) and doc (the current document) may be null. False, out untouched, when target is null or
    // has no valid image plane.
    bool (*describe_dab_target)(picture* target, picture* stroke_picture, canvas* doc, EngineDabTarget* out);
};
static_assert(sizeof(GessaryGlobalFunctions) == 72 * sizeof(void*));
