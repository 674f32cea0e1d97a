/*
 * Gives the brush engine its way into the program: one record holds the addresses of the program's
 * globals, the other the functions the engine may call back. build_engine_context fills both and
 * passes them to DYInit, after which the engine reads live values through the stored addresses, so
 * a changed global needs no new hand-off. The variant is the exception, since the engine sees a
 * separate copy that hand_variant_to_engine refreshes. For the pictures a dab paints into,
 * describe_dab_target sorts a picture's planes into named databases according to its kind. Notices
 * to the brush lab pass through a pair of function pointers that stay null until the lab links
 * itself.
 */
#include "Brushes/engine_handoff.h"

#include <type_traits>

#include "AppShell/brush_engine_options.h"
#include "Base/general_prefs.h"
#include "AppShell/support_file_ref.h"
#include "Base/app_globals.h"
#include "BrushControls/brush_controls_state.h"
#include "Brushes/brush_dab_sets.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/captured_dab.h"
#include "Brushes/clone_state.h"
#include "Brushes/stroke_menu.h"
#include "Color/color_set_state.h"
#include "Color/current_color_set.h"
#include "Color/combine_proc_forwards.h"
#include "Color/current_colors.h"
#include "Color/engine_color_state.h"
#include "Color/layer_combine.h"
#include "ColorManagement/gradient_record.h"
#include "ColorManagement/printable_colors.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "Controls/standard_cursors.h"
#include "Effects/engine_stroke_undo.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/composite_sampling.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/pick_up_color.h"
#include "Pictures/picture.h"
#include "Pictures/plane_access.h"
#include "Pictures/subpixel_sampling.h"
#include "PixelPasses/dry_command.h"
#include "PlugIns/engine_pixel_access.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_records.h"
#include "Scripts/undo_steps.h"
#include "Selections/layer_mask_sampling.h"
#include "Selections/layer_origin.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/memory_prep_request.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/stroke_target.h"
#include "Strokes/stroke_update.h"
#include "WetMedia/diffusion_table.h"
#include "WetMedia/liquid_ink_buffers.h"
#include "WetMedia/mixer_pickup.h"

namespace {
// The engine keeps both records for the whole run, so they are static, never locals.
GessaryGlobalContext g_context{};
GessaryGlobalFunctions g_functions{};

// A word that only the engine uses, and the engine's current dab store procedure.
uint32_t g_engine_word = 0;
// The context carries the address of this pointer, not its value, so a procedure set later is
// found through the same slot.
void* g_dab_store_proc = nullptr;

// Callbacks whose arguments no engine code uses yet are kept untyped in the record; the real function is
// stored and the engine casts it back to its own type. Typed slots take only a function of their type.
template <typename Slot, typename Fn> void bind(Slot& slot, Fn fn) {
    // The choice is made at compile time and the branch not taken is discarded. A typed slot
    // therefore never meets the cast, and a function whose signature does not fit it fails to
    // compile instead of being reinterpreted.
    if constexpr (std::is_same_v<Slot, EngineCallback>)
        slot = reinterpret_cast<EngineCallback>(fn);
    else
        slot = fn;
}

// Slots take addresses, not values. They are all void pointers, so the compiler cannot check what
// lies behind them: changing the type of a global named here also changes what the engine finds at
// that address, and both sides have to agree.
void fill_context(GessaryGlobalContext& c) {
    void** s = c.slot;
    s[ctx_color_set_colors] = &g_color_set.entries;
    s[ctx_color_set_count] = &g_color_set.count;
    s[ctx_clone_source_points] = &clone_source_points;
    s[ctx_clone_dest_points] = &clone_destination_points;
    s[ctx_clone_dest_points_left] = &destination_points_pending;
    s[ctx_clone_offset2_h] = &clone_offset_pending_h;
    s[ctx_clone_offset2_v] = &clone_offset_pending_v;
    s[ctx_clone_source_x] = &clone_source_x;
    s[ctx_clone_source_y] = &clone_source_y;
    s[ctx_clone_dest_x] = &clone_destination_x;
    s[ctx_clone_dest_y] = &clone_destination_y;
    s[ctx_clone_offset_h] = &clone_offset_h;
    s[ctx_clone_offset_v] = &clone_offset_v;
    s[ctx_clone_next_source_point] = &next_source_point;
    s[ctx_clone_point_count] = &clone_point_count;
    s[ctx_dab_max_height] = &dab_max_height;
    s[ctx_dab_max_width] = &dab_max_width;
    s[ctx_engine_word] = &g_engine_word;
    s[ctx_diffusion_table] = &diffusion_table;
    s[ctx_diffusion_table_count] = &diffusion_table_count;
    // The paper slots point at members of the one current_paper_grain record. A newly chosen paper
    // reaches the engine when those members are overwritten in place, without filling the context
    // again.
    s[ctx_grain_width] = &current_paper_grain.width;
    s[ctx_grain_height] = &current_paper_grain.height;
    s[ctx_grain_row_bytes] = &current_paper_grain.stride;
    s[ctx_grain_offset_v] = &current_paper_grain.origin_row;
    s[ctx_grain_offset_h] = &current_paper_grain.origin_column;
    s[ctx_paper_byte_a] = &current_paper_grain.minimum;
    s[ctx_paper_byte_b] = &current_paper_grain.maximum;
    s[ctx_paper_value] = &current_paper_grain.median;
    s[ctx_captured_dab_rows] = &captured_dab_rows;
    s[ctx_captured_dab_cols] = &captured_dab_cols;
    s[ctx_dab_set_value_a] = &dab_set_value_a;
    s[ctx_dab_set_value_b] = &dab_set_value_b;
    s[ctx_color_command_color] = &color_command_color;
    s[ctx_main_color] = &engine_color_state.current_color;
    s[ctx_additional_color] = &engine_color_state.background_color;
    s[ctx_dab_set_count] = &dab_set_count;
    s[ctx_stroke_tick] = &stroke_update.last_update_tick;
    s[ctx_sampling_option] = &sampling_option;
    s[ctx_main_resource_file] = &g_app.main_resource_file;
    s[ctx_support_resource_file] = &support_resource_file;
    s[ctx_brush_draw_style] = &brush_draw_style;
    // Points into the preferences array at the options offset, so the engine reads the setting as
    // it stands at that moment.
    s[ctx_general_options] = &general_prefs.bytes[prefs_offset::options];
    s[ctx_value_slot_129] = &value_slot_129_option;
    s[ctx_packed_brush] = &packed_brush;
    s[ctx_sampling_mode] = &stroke_sampling_mode;
    s[ctx_well] = &stroke_driver.well;
    s[ctx_stroke_value] = &stroke_driver.engine_value;
    // The one slot filled from data() instead of with an address-of: it points straight at the
    // first ramp element. The ramp's storage has to stay where it is for as long as the engine
    // holds the context.
    s[ctx_gradient_ramp] = current_gradient.ramp.data();
    // The letters run against the slots: the colour hook is callback b and the stroke hook
    // callback a. Both slots hold the member's address, so a callback exchanged later is picked
    // up.
    s[ctx_color_hook] = &stroke_driver.engine_callback_b;
    s[ctx_stroke_hook] = &stroke_driver.engine_callback_a;
    s[ctx_dab_store_proc] = &g_dab_store_proc;
    s[ctx_current_dab] = &brush_controls_dab;
    s[ctx_dab_sets] = &dab_sets;
    s[ctx_grain_bytes] = &current_paper_grain.buffer;
    s[ctx_brush_controls_record] = &brush_controls;
    s[ctx_clone_source_picture] = &clone_source;
    s[ctx_stroke_picture] = &stroke_driver.target;
    s[ctx_stroke_target] = &stroke_target_record;
    s[ctx_current_canvas] = &current_canvas;
    s[ctx_stroke_layer] = &stroke_layer;
    s[ctx_undo_saving] = &stroke_driver.undo_open;
    s[ctx_loaded_color] = &stroke_loaded_colour;
    // This is the engine's copy, not current_variant, so edits made by the controls stay unseen
    // here until the next hand_variant_to_engine.
    s[ctx_current_variant] = &engine_variant;
    s[ctx_built_variant] = &built_variant;
    s[ctx_ink_sample_row] = &liquid_ink_row_buffers.sample_row_a;
    s[ctx_ink_colour_row] = &liquid_ink_row_buffers.colour_row;
    s[ctx_ink_scratch_count] = &liquid_ink_row_buffers.scratch_count;
    s[ctx_ink_scratch] = &liquid_ink_row_buffers.engine_scratch_buffer;
    s[ctx_stroke_started] = &stroke_started;
    s[ctx_dab_methods] = &brush_controls_dab_methods;
}

// Each function is passed to bind by its bare name, from which the template deduces the type.
// Adding an overload of one of these functions makes its name ambiguous and the line stops
// compiling. A slot without a line here keeps its initial value.
void fill_functions(GessaryGlobalFunctions& f) {
    bind(f.mark_document_thumbnails_dirty, mark_document_thumbnails_dirty);
    bind(f.save_undo_tiles_in_rect, save_undo_tiles_in_rect);
    bind(f.get_picture_dimensions, get_picture_dimensions);
    bind(f.get_pixel_by_plane, get_pixel_by_plane);
    bind(f.get_pixel_neighbourhood_by_plane, get_pixel_neighbourhood_by_plane);
    bind(f.get_pixel_run_by_plane, get_pixel_run_by_plane);
    bind(f.put_pixel_run_by_plane, put_pixel_run_by_plane);
    bind(f.show_clone_source_point, show_clone_source_point);
    bind(f.forward_fc_max_mask_flat, forward_fc_max_mask_flat);
    bind(f.forward_fc_max_mask_norm, forward_fc_max_mask_norm);
    bind(f.forward_fc_max_mask_inv, forward_fc_max_mask_inv);
    bind(f.forward_fc_opacity_mask_flat, forward_fc_opacity_mask_flat);
    bind(f.forward_fc_opacity_mask_norm, forward_fc_opacity_mask_norm);
    bind(f.forward_fc_opacity_mask_inv, forward_fc_opacity_mask_inv);
    bind(f.get_plane_pixel_wrapped, get_plane_pixel_wrapped);
    bind(f.get_picture_pixel_wrapped, get_picture_pixel_wrapped);
    bind(f.get_picture_pixel_averaged, get_picture_pixel_averaged);
    bind(f.get_extra_value_averaged, get_extra_value_averaged);
    bind(f.get_composite_pixel_averaged, get_composite_pixel_averaged);
    // Slot and function differ in name here, as they do for composite_layer_span and
    // get_grain_row, so searching for the slot's name does not lead to the function that runs.
    bind(f.get_mask_pixel_wrapped, get_layer_mask_pixel_wrapped);
    bind(f.get_composite_pixel, get_composite_pixel);
    bind(f.get_composite_pixel_below, get_composite_pixel_below);
    bind(f.get_pickup_pixel_averaged, get_pickup_pixel_averaged);
    bind(f.combine_pixel_as_layer, combine_pixel_as_layer);
    bind(f.put_plane_pixel, put_plane_pixel);
    bind(f.sample_picture_typed, sample_picture_typed);
    bind(f.sample_picture_bilinear, sample_picture_bilinear);
    bind(f.sample_picture_color, sample_picture_color);
    bind(f.sample_layer_color, sample_layer_color);
    bind(f.sample_extra_plane, sample_extra_plane);
    bind(f.sample_picture_argb, sample_picture_argb);
    bind(f.composite_layer_span, composite_row_below_layer);
    bind(f.fetch_plane_neighbourhood, fetch_plane_neighbourhood);
    bind(f.composite_canvas_row, composite_canvas_row);
    bind(f.get_layer_origin_x, get_layer_origin_x);
    bind(f.get_layer_origin_y, get_layer_origin_y);
    bind(f.restore_cursor, restore_cursor);
    bind(f.show_watch_cursor, show_watch_cursor);
    bind(f.invalidate_canvas_rect, invalidate_canvas_rect);
    bind(f.begin_undo_rect, begin_undo_rect);
    bind(f.begin_layer_undo_rect, begin_layer_undo_rect);
    bind(f.commit_undo_record, commit_undo_record);
    bind(f.record_dry_command, record_dry_command);
    bind(f.recompute_clone_offsets, recompute_clone_offsets);
    bind(f.reset_composite_cache, reset_composite_cache);
    bind(f.prepare_stroke_target, prepare_stroke_target);
    bind(f.build_gradient_ramp, build_gradient_ramp);
    bind(f.get_brush_method, get_brush_method);
    bind(f.blend_pixels_bilinear, blend_pixels_bilinear);
    bind(f.set_progress, set_progress);
    bind(f.notify_brush_lab_variant_changed, notify_brush_lab_variant_changed);
    bind(f.start_progress, start_progress);
    bind(f.close_progress, close_progress);
    bind(f.read_captured_dab, read_captured_dab);
    bind(f.setup_layer_float_combine, setup_layer_float_combine);
    bind(f.engine_begin_stroke_undo, engine_begin_stroke_undo);
    bind(f.report_error, report_error);
    bind(f.get_grain_row, get_canvas_grain_row);
    bind(f.current_paper, current_paper);
    bind(f.save_tile_for_undo, save_tile_for_undo);
    bind(f.show_text_alert, show_text_alert);
    bind(f.forward_draw_document_view, forward_draw_document_view);
    bind(f.limit_to_printable, limit_to_printable);
    bind(f.mixer_sample_point_set, mixer_sample_point_set);
    bind(f.get_pickup_colors, get_pickup_colors);
    bind(f.put_pickup_colors, put_pickup_colors);
    bind(f.set_pickup_valid, set_pickup_valid);
    bind(f.mixer_sample_at, mixer_sample_at);
    bind(f.prepare_memory_bytes, prepare_memory_bytes);
    bind(f.finish_stroke_update, finish_stroke_update);
    bind(f.add_stroke_changed_rect, add_stroke_changed_rect);
    bind(f.describe_dab_target, describe_dab_target);
}
} // namespace

BrushVariant engine_variant;

void hand_variant_to_engine() {
    // Assigns the whole record in place. The context slot keeps pointing at the same object, so it
    // needs no refilling.
    engine_variant = current_variant;
}

void build_engine_context() {
    // Grainy methods read the paper through the context; a default paper stands in until one is chosen.
    ensure_default_paper_grain();
    // Both records are filled and the variant is copied before DYInit runs, so whatever the engine
    // reads during its initialisation is already in place.
    fill_context(g_context);
    fill_functions(g_functions);
    hand_variant_to_engine();
    DYInit(g_context, g_functions);
}

// The first failure ends the sequence: without the engine's start no points are allocated, and
// without the points the strokes menu is not reset.
bool start_brush_engine() {
    if (!Daubery_brush_init(RIP_instance())) return false;
    if (!alloc_kept_points()) return false;
    // The strokes saved in earlier runs are listed, and the next one is offered the name "Untitled".
    reset_stroke_menu();
    return true;
}

namespace {
// Both pointers start as null, which is why each notice tests its own pointer before the call.
brush_lab_link g_brush_lab_link;
} // namespace

void set_brush_lab_link(const brush_lab_link& link) {
    // The pair is copied, so the caller's struct may go away afterwards. Passing a
    // default-constructed link disconnects the lab again.
    g_brush_lab_link = link;
}

void notify_brush_lab_variant_changed() {
    if (g_brush_lab_link.variant_changed) g_brush_lab_link.variant_changed();
}

void refresh_brush_lab_tab_if_open(bool refill) {
    if (g_brush_lab_link.refresh_tab) g_brush_lab_link.refresh_tab(refill);
}

// The description is built in a local and copied to out as the last step, so a failure cannot
// leave it half written. Plane fields that do not apply to the target's kind keep the defaults of
// EngineDabTarget.
bool describe_dab_target(picture* target, picture* stroke_picture, canvas* doc, EngineDabTarget* out) {
    // A null target gives a null database too, so the single test below covers both cases before
    // any member of target is read.
    IPictureDatabase* db = target ? slot_database(target->image_plane) : nullptr;
    if (!db) return false;
    // Grain follows the stroke picture when there is one. With a target layer at origin_h 100 and
    // a stroke picture at 0, origin_h is 100 but grain_origin_h is 0.
    const picture* grain_picture = stroke_picture ? stroke_picture : target;
    EngineDabTarget t;
    t.db = db;
    t.height = target->height;
    t.width = target->width;
    t.origin_h = target->origin_h;
    t.origin_v = target->origin_v;
    t.is_layer = !target->is_canvas;
    // A canvas reports false here even if its own flag is set; the flag counts for layers alone.
    t.preserve_transparency = !target->is_canvas && target->preserve_transparency;
    t.grain_origin_h = grain_picture->origin_h;
    t.grain_origin_v = grain_picture->origin_v;
    // doc may be null. As with a doc whose drawing is not limited, selection_db then keeps its
    // default.
    if (doc && doc->drawing_limited) t.selection_db = slot_database(doc->image_plane);
    // The same plane means different things by kind: extra_plane ends up in deposited_db,
    // ink_volume_db or depth_db, and one call fills just one of these. A new kind whose extra
    // plane is not depth needs its own branch, or it falls into the last one.
    if (target->kind == picture_kind_water_color) {
        // A watercolour layer's extra plane holds its deposited pigment, not impasto depth.
        t.water_db = slot_database(target->wet_plane);
        t.suspended_db = slot_database(target->aux_plane);
        t.deposited_db = slot_database(target->extra_plane);
        // Taken from the shared colour state, not from the target, so it belongs to the current
        // colour and not to the layer.
        t.absorbance = engine_color_state.absorbance;
    } else if (target->kind == picture_kind_liquid_ink) {
        // A liquid ink layer's extra plane holds its ink volume as floats, never impasto depth.
        t.ink_volume_db = slot_database(target->extra_plane);
        // wet_plane holds colour for this kind, whereas the watercolour branch hands it over as
        // water.
        t.ink_color_db = slot_database(target->wet_plane);
    } else {
        t.depth_db = slot_database(target->extra_plane);
        // The wet paint of a pixel picture lies in its aux plane, beside its image.
        if (target->kind == picture_kind_pixel && target->wet_paint) {
            t.wet_paint_db = slot_database(target->aux_plane);
            // Set only when the plane has a database, so wet_paint is not handed over without
            // wet_paint_db.
            if (t.wet_paint_db) t.wet_paint = target->wet_paint;
        }
    }
    *out = t;
    return true;
}

// Returns the live static record, not a copy; before build_engine_context has run its slots are
// still null.
const GessaryGlobalContext& handed_off_context() {
    return g_context;
}
const GessaryGlobalFunctions& handed_off_functions() {
    return g_functions;
}
