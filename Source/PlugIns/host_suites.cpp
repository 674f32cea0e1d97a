/*
 * Holds the function tables a suite plug-in calls and the object that brackets one filter run. A
 * run fixes its document, target and area in g_run; pixel calls then work on those, the first
 * write opens a single undo step, and finish commits that step and, if the plug-in failed, undoes
 * it. Outside a run, reads use whatever target is current and writes are refused. Gradient rows
 * can be read only after a fill rectangle was set in the same document, and the layer block calls
 * act on the current plug-in layer.
 */
#include "PlugIns/host_suites.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Base/user_abort.h"
#include "ColorManagement/gradient_fill.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_making.h"
#include "PlugIns/plugin_layer_undo_tiles.h"
#include "PlugIns/plugin_undo_refs.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"

namespace {

// What a filter's run writes into, fixed when the run starts.
struct run_state {
    // While false, the other members mean nothing and the pixel calls choose the target afresh
    // each time.
    bool active = false;
    canvas* doc = nullptr;
    // Null during an active run means an undo or redo took the target away; the pixel calls then
    // answer 'CANT'.
    picture* target = nullptr;
    Rect area{};
    bool step_open = false; // the run's undo step holds the area as it was
    bool failed = false;    // the step could not be opened: nothing more is written
};
run_state g_run;

// The fill rectangle the gradient suite prepared, in the document it was prepared for.
struct gradient_state {
    canvas* doc = nullptr;
    suite_rect rect{};
};
// Shared by the two gradient calls and left as it is when a run ends.
gradient_state g_gradient;

// Null until the hook is set; strokes asked for before that do nothing.
stroke_from_event_proc g_stroke_from_event = nullptr;

bool empty(const suite_rect& r) {
    return r.top >= r.bottom || r.left >= r.right;
}

// An empty rectangle is never inside. Because outer holds 16-bit edges, a rectangle that passes
// also fits 16 bits, which is what makes the later int16_t casts lossless.
bool inside(const suite_rect& r, const Rect& outer) {
    return !empty(r) && r.top >= outer.top && r.left >= outer.left && r.bottom <= outer.bottom &&
           r.right <= outer.right;
}

suite_rect as_suite_rect(const Rect& r) {
    return {r.top, r.left, r.bottom, r.right};
}

// Call it only after inside has passed: the subtractions are done in 32 bits and only the product
// in 64, so wild edges could overflow first.
int64_t pixel_count(const suite_rect& r) {
    return int64_t(r.bottom - r.top) * int64_t(r.right - r.left);
}

// The current target: the current pixel layer when the operation works on it, else the canvas; a mask
// channel or a layer of another kind is no target for a filter.
int32_t current_target(canvas** doc, picture** target, Rect* area) {
    // The outputs are written only after every check has passed, so a refused call leaves the
    // caller's values as they were.
    canvas* c = current_canvas;
    if (c == nullptr) return kSuiteNoDocument;
    const operation_area_flags flags = compute_operation_area(c, false);
    if (flags.mask_channel_target) return kSuiteCannotNow;
    picture* layer = flags.layer_is_target ? c->current_layer : nullptr;
    if (layer != nullptr && layer->kind != picture_kind_pixel) return kSuiteCannotNow;
    // Without a layer target the canvas itself serves as the picture, which is why it is cast to
    // its picture part.
    picture* pic = layer != nullptr ? layer : static_cast<picture*>(c);
    if (slot_database(pic->image_plane) == nullptr) return kSuiteCannotNow;
    // A layer's area is taken in the layer's own coordinates and the canvas's in canvas
    // coordinates. Both are then cut to the picture: left -5 and right 40 in a picture 30 wide
    // become 0 and 30.
    Rect a = layer != nullptr ? c->op_rect_layer : c->op_rect;
    a.top = std::max<int16_t>(a.top, 0);
    a.left = std::max<int16_t>(a.left, 0);
    a.bottom = std::min<int16_t>(a.bottom, pic->height);
    a.right = std::min<int16_t>(a.right, pic->width);
    // Nothing of the area lies on the picture, for instance when the selection misses the layer
    // entirely.
    if (a.top >= a.bottom || a.left >= a.right) return kSuiteCannotNow;
    *doc = c;
    *target = pic;
    *area = a;
    return 0;
}

Rect bounds_of(const picture* pic) {
    return Rect{0, 0, pic->height, pic->width};
}

// The run's target while a run lives (gone when its document stopped being current or an undo took the
// target away), else the current one.
int32_t target_now(picture** pic, Rect* area) {
    canvas* c = nullptr;
    if (!g_run.active) return current_target(&c, pic, area);
    // Tested before the target pointer is handed out, so a run never works on a document that is
    // no longer current.
    if (current_canvas != g_run.doc) return kSuiteNoDocument;
    if (g_run.target == nullptr) return kSuiteCannotNow;
    *pic = g_run.target;
    *area = g_run.area;
    return 0;
}

// An undo or redo in a run may remove the target layer or change the selection: the target is chosen
// again, or there is none for the rest of the run.
void choose_run_target_again() {
    if (!g_run.active) return;
    canvas* c = nullptr;
    // A failed choice leaves g_run.target at its old pointer, which the undo may have made stale,
    // so it is cleared here explicitly.
    if (current_target(&c, &g_run.target, &g_run.area) != 0 || c != g_run.doc) g_run.target = nullptr;
}

int32_t suite_get_target(suite_rect* bounds, suite_rect* area) {
    picture* pic = nullptr;
    Rect a{};
    if (const int32_t found = target_now(&pic, &a); found != 0) return found;
    if (bounds != nullptr) *bounds = as_suite_rect(bounds_of(pic));
    if (area != nullptr) *area = as_suite_rect(a);
    return 0;
}

int32_t suite_read_pixels(const suite_rect* rect, uint32_t* pixels, int32_t capacity) {
    if (rect == nullptr || pixels == nullptr) return kSuiteBadParameter;
    picture* pic = nullptr;
    Rect a{};
    if (const int32_t found = target_now(&pic, &a); found != 0) return found;
    const suite_rect r = *rect;
    // The order matters: the pixel count is worked out only for a rectangle already known to lie
    // inside. A 3 by 4 rectangle needs a capacity of at least 12.
    if (!inside(r, bounds_of(pic)) || capacity < 0 || pixel_count(r) > capacity) return kSuiteBadParameter;
    IPictureDatabase* db = slot_database(pic->image_plane);
    if (db == nullptr) return kSuiteCannotNow;
    const int32_t width = r.right - r.left;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        // Rows are packed without padding: with a width of 4, row top + 2 starts at pixels[8].
        uint32_t* row = pixels + int64_t(y - r.top) * width;
        db->pb_get(int16_t(y), int16_t(r.left), int16_t(width), row);
        // Drops the top byte, so the plug-in gets plain 0x00RRGGBB.
        for (int32_t x = 0; x < width; ++x)
            row[x] &= 0x00FFFFFFu;
    }
    return 0;
}

// The run's undo step, opened over the whole area at the first write.
bool open_run_step() {
    if (g_run.step_open) return true;
    // Once opening has failed, later writes are refused here without trying again, so the user
    // sees the memory message once a run.
    if (g_run.failed) return false;
    // The whole run area is saved, not just the rectangle being written, so later writes anywhere
    // in the area need no further undo work.
    if (!begin_kept_undo_rect(g_run.doc, g_run.target, &g_run.area, false, kPluginFilterUndoCommand)) {
        g_run.failed = true;
        report_error(message_no_memory_for_undo);
        return false;
    }
    g_run.step_open = true;
    return true;
}

int32_t suite_write_pixels(const suite_rect* rect, const uint32_t* pixels, int32_t count) {
    if (!g_run.active) return kSuiteCannotNow;
    if (rect == nullptr || pixels == nullptr) return kSuiteBadParameter;
    picture* pic = nullptr;
    Rect a{};
    if (const int32_t found = target_now(&pic, &a); found != 0) return found;
    const suite_rect r = *rect;
    // Writes are held to the run's area, while reads may cover the whole target.
    if (!inside(r, a) || count < 0 || pixel_count(r) > count) return kSuiteBadParameter;
    IPictureDatabase* db = slot_database(g_run.target->image_plane);
    if (db == nullptr) return kSuiteCannotNow;
    // Comes after all the argument checks, so a refused call opens no undo step. A run that never
    // writes therefore leaves none behind.
    if (!open_run_step()) return kSuiteCannotNow;
    const int32_t width = r.right - r.left;
    std::vector<uint32_t> old(static_cast<size_t>(width)), fresh(static_cast<size_t>(width));
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint32_t* in = pixels + int64_t(y - r.top) * width;
        // The old row is needed twice: for its top bytes in the merge, and by
        // put_row_through_selection beside the new values. For example, old 0x40112233 and input
        // 0xFFAABBCC merge to 0x40AABBCC.
        db->pb_get(int16_t(y), int16_t(r.left), int16_t(width), old.data());
        // The top byte is the host's (the selection or the layer's coverage), never the plug-in's.
        for (int32_t x = 0; x < width; ++x)
            fresh[size_t(x)] = (old[size_t(x)] & 0xFF000000u) | (in[x] & 0x00FFFFFFu);
        put_row_through_selection(g_run.target, int16_t(y), int16_t(r.left), int16_t(width), fresh.data(),
                                  old.data());
    }
    return 0;
}

int32_t suite_progress(int32_t done, int32_t total) {
    if (total <= 0 || done < 0) return kSuiteBadParameter;
    // A done beyond total counts as finished: 3 of 4 gives 0.75 and 5 of 4 gives 1.0.
    const double fraction = done >= total ? 1.0 : double(done) / double(total);
    const bool asked_to_stop = set_progress_fraction(fraction, true);
    // The condition covers both tests: either source of a stop request gives 'STOP'. The abort
    // check is skipped when the display has already reported one.
    return asked_to_stop || check_user_abort() ? kSuiteStopped : 0;
}

int32_t suite_show_message(int32_t number) {
    // The upper bound keeps the cast to int16_t below from turning a large number into another
    // message's.
    if (number < 1 || number > INT16_MAX) return kSuiteBadParameter;
    Str255 text{};
    get_indexed_pstring(text, kMessageList, int16_t(number));
    // A length byte of 0 means the list has no text under that number, so no alert is raised for
    // it.
    if (text[0] == 0) return kSuiteBadParameter;
    report_error(int16_t(number));
    return 0;
}

undo_record* front_redo_record(canvas* c) {
    // A null next link is treated like an empty list, and is tested first so that list_is_empty is
    // not asked about an unlinked head.
    if (c == nullptr || c->redo_list.next == nullptr || list_is_empty(&c->redo_list)) return nullptr;
    // The cast relies on the list link standing at the start of undo_record.
    return reinterpret_cast<undo_record*>(c->redo_list.next);
}

void remember_undo_refs() {
    // Both references are taken again after each undo or redo in a run, because the steps at the
    // front of the lists have changed.
    plugin_undo_step = newest_undo_record();
    plugin_redo_step = front_redo_record(current_canvas);
}

// A plug-in's undo or redo would take the step its own writes are in; refused while it has one.
int32_t suite_undo() {
    if (current_canvas == nullptr) return kSuiteNoDocument;
    if (g_run.step_open || newest_undo_record() == nullptr) return kSuiteCannotNow;
    const bool done = perform_undo(false);
    // Done whether or not the undo succeeded, and before the references are taken; outside a run
    // it does nothing.
    choose_run_target_again();
    if (g_run.active) remember_undo_refs();
    return done ? 0 : kSuiteCannotNow;
}

int32_t suite_redo() {
    if (current_canvas == nullptr) return kSuiteNoDocument;
    if (g_run.step_open || front_redo_record(current_canvas) == nullptr) return kSuiteCannotNow;
    const bool done = perform_redo();
    choose_run_target_again();
    if (g_run.active) remember_undo_refs();
    return done ? 0 : kSuiteCannotNow;
}

// ---- gradients ----

int32_t suite_set_fill_rect(const suite_rect* rect) {
    canvas* c = current_canvas;
    if (c == nullptr) return kSuiteNoDocument;
    if (rect == nullptr || !inside(*rect, bounds_of(c))) return kSuiteBadParameter;
    const suite_rect r = *rect;
    prepare_gradient_fill(Rect{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)});
    // The document is kept with the rectangle so that a row asked for after a switch to another
    // document is refused.
    g_gradient = {c, r};
    return 0;
}

int32_t suite_read_gradient_row(int32_t x, int32_t y, int32_t count, uint32_t* out, int32_t capacity) {
    if (current_canvas == nullptr) return kSuiteNoDocument;
    if (g_gradient.doc != current_canvas) return kSuiteCannotNow;
    const suite_rect& f = g_gradient.rect;
    // The end of the row is computed in 64 bits, so a huge count cannot wrap round and pass. For a
    // fill from 10 to 20, x 15 with count 5 is accepted and count 6 is not.
    if (out == nullptr || count <= 0 || capacity < count || y < f.top || y >= f.bottom || x < f.left ||
        int64_t(x) + count > f.right)
        return kSuiteBadParameter;
    gradient_row(out, x, y, count);
    return 0;
}

// ---- plug-in layers ----

plugin_layer* current_plugin_layer(int32_t* result) {
    canvas* c = current_canvas;
    if (c == nullptr) {
        *result = kSuiteNoDocument;
        return nullptr;
    }
    plugin_layer* layer = as_plugin_layer(c->current_layer);
    if (layer == nullptr) {
        report_error(kNotPluginLayerMessage);
        *result = kSuiteCannotNow;
        return nullptr;
    }
    *result = 0;
    return layer;
}

int32_t get_block(Handle block, void* out, int32_t capacity, int32_t* size) {
    if (size == nullptr || capacity < 0 || (out == nullptr && capacity != 0)) return kSuiteBadParameter;
    const int32_t n = block != nullptr ? get_handle_size(block) : 0;
    *size = n;
    if (n > 0 && capacity > 0) std::memcpy(out, *block, size_t(std::min(n, capacity)));
    return 0;
}

int32_t set_block(Handle* block, const void* data, int32_t size) {
    if (size < 0 || (data == nullptr && size != 0)) return kSuiteBadParameter;
    // The new block is made and filled before the old one is freed. A failed allocation thus
    // leaves the layer's block untouched, and data may even point into the old block.
    Handle fresh = nullptr;
    if (size > 0) {
        fresh = NewHandle(size);
        if (fresh == nullptr) return kSuiteCannotNow;
        std::memcpy(*fresh, data, size_t(size));
    }
    free_handle(*block);
    *block = fresh;
    return 0;
}

// The calls on one of the current plug-in layer's two blocks.
template <Handle plugin_layer::*Block>
int32_t suite_get_layer_block(void* out, int32_t capacity, int32_t* size) {
    int32_t result = 0;
    plugin_layer* layer = current_plugin_layer(&result);
    return layer != nullptr ? get_block(layer->*Block, out, capacity, size) : result;
}

template <Handle plugin_layer::*Block> int32_t suite_set_layer_block(const void* data, int32_t size) {
    int32_t result = 0;
    plugin_layer* layer = current_plugin_layer(&result);
    return layer != nullptr ? set_block(&(layer->*Block), data, size) : result;
}

int32_t suite_save_layer_undo_tiles(int32_t plane, const suite_rect* rect) {
    int32_t result = 0;
    plugin_layer* layer = current_plugin_layer(&result);
    if (layer == nullptr) return result;
    // Other plane numbers are refused before any tile is saved, and the rectangle is measured
    // against the layer, not the canvas.
    if (rect == nullptr || (plane != kPluginPlaneImage && plane != kPluginPlaneFourth) ||
        !inside(*rect, bounds_of(layer)))
        return kSuiteBadParameter;
    const Rect r{int16_t(rect->top), int16_t(rect->left), int16_t(rect->bottom), int16_t(rect->right)};
    return save_plugin_layer_undo_tiles(newest_undo_record(), int16_t(plane), &r);
}

// ---- brushes ----

// The press is copied, so the stroke never writes into the plug-in's record.
void suite_paint_stroke_from_event(const void* press, void* document, void*, void*, void*) {
    // The document pointer is only compared with the current canvas, never followed, so a stale
    // one simply ends the call.
    if (press == nullptr || document == nullptr || document != current_canvas || !g_stroke_from_event) return;
    event_record event{};
    // Reads a whole event_record from the press, so the plug-in must pass at least that many
    // bytes.
    std::memcpy(&event, press, sizeof event);
    g_stroke_from_event(&event, current_canvas, nullptr, nullptr, nullptr);
}

const gradient_suite kGradientSuite{suite_set_fill_rect, suite_read_gradient_row};
const plugin_layer_suite kPluginLayerSuite{
    .get_data = suite_get_layer_block<&plugin_layer::plugin_data>,
    .set_data = suite_set_layer_block<&plugin_layer::plugin_data>,
    .get_extra_data = suite_get_layer_block<&plugin_layer::plugin_extra_data>,
    .set_extra_data = suite_set_layer_block<&plugin_layer::plugin_extra_data>,
    .save_undo_tiles = suite_save_layer_undo_tiles,
    .make_layer = suite_make_layer,
    .get_layer_size = suite_get_layer_size,
    .read_layer = suite_read_layer,
    .write_layer = suite_write_layer,
    .save_layer_planes = suite_save_layer_planes,
    .note_change = suite_note_change};
const brush_suite kBrushSuite{suite_paint_stroke_from_event};
// Constant and of static storage, so the pointers between the tables and the one given to plug-ins
// hold for the whole program. The size entry lets a plug-in check which members exist.
const basic_suite kBasicSuite{.version = kBasicSuiteVersion,
                              .size = sizeof(basic_suite),
                              .get_target = suite_get_target,
                              .read_pixels = suite_read_pixels,
                              .write_pixels = suite_write_pixels,
                              .progress = suite_progress,
                              .show_message = suite_show_message,
                              .undo = suite_undo,
                              .redo = suite_redo,
                              .gradients = &kGradientSuite,
                              .plugin_layers = &kPluginLayerSuite,
                              .brushes = &kBrushSuite};

} // namespace

void set_stroke_from_event_hook(stroke_from_event_proc proc) {
    g_stroke_from_event = proc;
}

const basic_suite* host_basic_suite() {
    return &kBasicSuite;
}

// Starts a run only if none is active and a target can be had. The state is gathered in a local
// first, so a refusal leaves g_run idle; a run begun inside another returns at once and leaves the
// outer one's state alone.
plugin_filter_run::plugin_filter_run() {
    if (g_run.active) return;
    run_state fresh;
    if (current_target(&fresh.doc, &fresh.target, &fresh.area) != 0) return;
    fresh.active = true;
    g_run = fresh;
    active_ = true;
    remember_undo_refs();
}

// A run left without finish, by an early return for instance, counts as stopped, so its writes are
// taken back. After an explicit finish this call does nothing.
plugin_filter_run::~plugin_filter_run() {
    (void)finish(kSuiteStopped);
}

// True only when the plug-in succeeded, had written something and its document is still current. A
// run without writes answers false even for result 0.
bool plugin_filter_run::finish(int32_t plugin_result) {
    if (!active_ || finished_) return false;
    finished_ = true;
    // The state is copied and cleared before the step is committed or undone, so nothing called
    // from here on finds a run still active.
    const run_state run = g_run;
    g_run = run_state{};
    plugin_undo_step = nullptr;
    plugin_redo_step = nullptr;
    // The step belongs to the run's document; one that stopped being current keeps it open, as any
    // command's step is left when its document goes away.
    if (!run.step_open || current_canvas != run.doc) return false;
    // Closed for a failed run too, since the undo that follows takes back a finished step.
    commit_undo_record();
    if (plugin_result != 0) {
        // What a failing plug-in wrote goes back with its step.
        (void)perform_undo(true);
        return false;
    }
    // For a layer target the layer's own area is redrawn in addition to the document's operation
    // rectangle; for the canvas the latter is enough.
    if (run.target != static_cast<picture*>(run.doc)) invalidate_layer_area(run.doc, run.target);
    invalidate_canvas_rect(run.doc, &run.doc->op_rect);
    return true;
}
