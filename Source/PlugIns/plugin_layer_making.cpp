/*
 * Lets a layer plug-in build its own layer, read and write its pixels and record its changes for
 * undo, acting for whichever plug-in is current in the host. The calls on an existing layer first
 * find it through own_layer and refuse with a suite code when there is none. A plugin_layer_call
 * object marks the user's choice; its state sits in g_call, where the calls share one undo step
 * and gather the area to redraw. Making a layer and noting changes need such a choice, while
 * reading and writing pixels also work without one.
 */
#include "PlugIns/plugin_layer_making.h"

#include <cstring>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_messages.h"
#include "PlugIns/plugin_undo_refs.h"
#include "PlugIns/suite_plugins.h"
#include "Scripts/undo_plugin_steps.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/selection_state.h"

namespace {

constexpr uint32_t kClearPixel = 0xFF000000u;
// The flags a plug-in may ask for its layer; the host adds that an original is kept.
constexpr uint32_t kAskableFlags = plugin_flag_rendering | plugin_flag_update_rects | 0x80u;
constexpr uint32_t kKeepsOriginalFlag = 0x2u;
// A block a plug-in hands over is copied: never more than this.
constexpr int32_t kMostBlockSize = 16 * 1024 * 1024;
constexpr Rect kNothing{0, 0, 0, 0};

// The user's choice being answered.
struct call_state {
    // Counts the living plugin_layer_call objects; 0 means no choice is being answered, so no step
    // may be opened and writes are drawn at once.
    int depth = 0;
    canvas* doc = nullptr;
    undo_record* step = nullptr; // the choice's undo step, once opened
    Rect changed{};              // canvas coordinates: what the choice made or wrote
};
call_state g_call;

// The cast to the layer_header base comes first, so the node is taken from that base wherever it
// lies inside picture.
list_node* node_of(picture* p) {
    return as_node(static_cast<layer_header*>(p));
}

// A null next means the ring was never set up, which is tested before list_is_empty looks at it.
// The cast relies on the list node being the first thing in an undo record.
undo_record* front_redo(canvas* c) {
    if (c == nullptr || c->redo_list.next == nullptr || list_is_empty(&c->redo_list)) return nullptr;
    return reinterpret_cast<undo_record*>(c->redo_list.next);
}

// Walks the ring until it comes back to the list head. The pointer is only compared, so a plug-in
// that has left the list is refused without being read.
bool on_layer_list(const suite_plugin* plugin) {
    if (plugin == nullptr || layer_plugin_list.next == nullptr) return false;
    for (list_node* n = layer_plugin_list.next; n != &layer_plugin_list; n = n->next)
        if (reinterpret_cast<const suite_plugin*>(n) == plugin) return true;
    return false;
}

// The rectangle lies inside the picture and holds a pixel.
bool lies_in(const suite_rect* r, const picture* p) {
    // Bottom and right are exclusive: in a picture 100 high, top 90 with bottom 100 passes, while
    // bottom 101 or an empty 90 to 90 fails. Later code counts on at least one row and one column.
    return r != nullptr && r->top >= 0 && r->left >= 0 && r->top < r->bottom && r->left < r->right &&
           r->bottom <= p->height && r->right <= p->width;
}

int64_t pixels_in(const suite_rect& r) {
    return int64_t(r.bottom - r.top) * int64_t(r.right - r.left);
}

// The narrowing loses nothing because callers pass only rectangles that lies_in has accepted, with
// sides within the picture's own size.
Rect as_rect(const suite_rect& r) {
    return Rect{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
}

// Must run before block_of, which turns the size into a size_t and would make a huge length of a
// negative one. A size of 0 is accepted with or without a pointer.
bool bad_block(const void* data, int32_t size) {
    return size < 0 || size > kMostBlockSize || (size > 0 && data == nullptr);
}

// A copy of size bytes in a new block; true with null for none, false when memory is short.
bool block_of(const void* data, int32_t size, Handle* out) {
    *out = nullptr;
    if (size == 0) return true;
    *out = NewHandle(size);
    if (*out == nullptr) return false;
    std::memcpy(**out, data, size_t(size));
    return true;
}

// The calling plug-in's own layer: the one whose message it answers, else the current layer when that is
// a plug-in layer the plug-in drives.
plugin_layer* own_layer(int32_t* result) {
    // The layer in a message wins over the current layer, since a plug-in may be asked to render
    // or undo a layer that the user has not selected.
    picture* candidate = plugin_layer_in_message;
    if (candidate == nullptr) {
        if (current_canvas == nullptr) {
            *result = kSuiteNoDocument;
            return nullptr;
        }
        candidate = current_canvas->current_layer;
    }
    plugin_layer* p = as_plugin_layer(candidate);
    // The driving plug-in must match as well, so a plug-in cannot reach a layer that belongs to
    // another one.
    if (p == nullptr || current_suite_plugin == nullptr || p->plugin != current_suite_plugin) {
        *result = kSuiteCannotNow;
        return nullptr;
    }
    *result = 0;
    return p;
}

// The image plane a read or write of the plug-in's own layer (original 0) or its original (1) goes
// through, once the rectangle and the room for its pixels are checked; null with the refusal in result.
IPictureDatabase* checked_plane(int32_t original, const suite_rect* rect, const void* pixels, int32_t room,
                                plugin_layer** layer, int32_t* result) {
    // The result is set ahead of each test to the code that test would refuse with, so the order
    // of these lines matters. It becomes 0 only once everything has passed, and the layer is
    // handed out only then.
    plugin_layer* p = own_layer(result);
    if (p == nullptr) return nullptr;
    *result = kSuiteBadParameter;
    if (original != 0 && original != 1) return nullptr;
    picture* from = original != 0 ? p->original_picture : p;
    *result = kSuiteCannotNow;
    if (from == nullptr) return nullptr;
    *result = kSuiteBadParameter;
    // Room is counted in pixels, not bytes: a rectangle of 10 rows by 20 columns needs 200.
    // lies_in comes before pixels_in, which reads the rectangle without a null test.
    if (pixels == nullptr || !lies_in(rect, from) || room < 0 || pixels_in(*rect) > room) return nullptr;
    *result = kSuiteCannotNow;
    IPictureDatabase* db = slot_database(from->image_plane);
    if (db == nullptr) return nullptr;
    *result = 0;
    *layer = p;
    return db;
}

// What the choice changed, drawn when it ends; outside a choice (a render) at once.
void mark_changed(picture* layer, const Rect& r) {
    // The rectangle arrives in layer coordinates; adding the origin gives canvas coordinates, the
    // only kind g_call.changed may hold.
    const Rect on_canvas = rect_offset(r, layer->origin_h, layer->origin_v);
    layer->thumbnails_dirty = 1;
    if (g_call.depth > 0) {
        g_call.changed = rect_union(g_call.changed, on_canvas);
        return;
    }
    if (current_canvas != nullptr) invalidate_canvas_rect(current_canvas, &on_canvas);
}

// The choice's undo step: opened at its first change, on the document the choice began in.
bool open_call_step() {
    canvas* c = current_canvas;
    // Refused outside a choice and also when another document has become current, so a change is
    // not recorded in a document the choice did not begin in.
    if (g_call.depth == 0 || c == nullptr || c != g_call.doc) return false;
    // The undo notes name no record, so they need the choice's step to be still the newest; if
    // another has come on top, the change is refused.
    if (g_call.step != nullptr) return newest_undo_record() == g_call.step;
    undo_record* before = newest_undo_record();
    begin_command_undo(kPluginLayerUndoCommand);
    undo_record* opened = newest_undo_record();
    // begin_command_undo is not asked for a result; an unchanged newest record is how a failure to
    // open shows.
    if (opened == nullptr || opened == before) return false;
    g_call.step = opened;
    return true;
}

// The picture lies where the other does: its database's content offset, bounds and origin.
void take_place_of(picture* to, const picture* from) {
    to->content_h = from->content_h;
    to->content_v = from->content_v;
    to->tile_aligned = from->tile_aligned;
    to->bounds = from->bounds;
    to->origin_h = from->origin_h;
    to->origin_v = from->origin_v;
}

// The layer's pictures: the original's size and place when there is one to take, else the document's.
bool give_layer_pictures(plugin_layer* p, canvas* c, picture* from) {
    if (from != nullptr) {
        if (init_picture(p, from->height, from->width, kClearPixel) == nullptr) return false;
        take_place_of(p, from);
        p->opacity = from->opacity;
        p->composite_method = from->composite_method;
        return true;
    }
    const Rect whole{0, 0, c->height, c->width};
    if (create_layer_picture_into(p, c, whole, kClearPixel) == nullptr) return false;
    p->bounds = whole;
    // The origin cancels the content offset, so the content starts at the canvas corner: with
    // content_h 10 the origin is -10, and layer column 10 falls on canvas column 0.
    p->origin_h = int16_t(-p->content_h);
    p->origin_v = int16_t(-p->content_v);
    p->opacity = 0xFFFF;
    return true;
}

// An empty original of the layer's size and place.
picture* empty_original(const plugin_layer* p) {
    // Reads size and place from the layer, so it can run only after give_layer_pictures has
    // succeeded.
    picture* o = new_picture(p->height, p->width, kClearPixel);
    if (o == nullptr) return nullptr;
    o->kind = picture_kind_pixel;
    o->depth = 1;
    take_place_of(o, p);
    o->opacity = 0xFFFF;
    o->transparency_on = 1;
    return o;
}

void name_after(plugin_layer* p, const suite_plugin* plugin) {
    // Both names carry their length in byte 0. The length is cut to the room after that byte, so a
    // longer plug-in name is shortened and no terminator is written.
    const size_t n = std::min<size_t>(plugin->name[0], sizeof p->name - 1);
    p->name[0] = uint8_t(n);
    std::memcpy(p->name + 1, plugin->name + 1, n);
}

} // namespace

plugin_layer_call::plugin_layer_call() {
    // Nested calls only raise the depth; their outer_ stays false, so their destructors leave the
    // shared state alone.
    if (g_call.depth++ > 0) return;
    outer_ = true;
    g_call.doc = current_canvas;
    g_call.step = nullptr;
    g_call.changed = kNothing;
    undo_before_ = plugin_undo_step;
    redo_before_ = plugin_redo_step;
    // Taken before the plug-in runs, because opening the choice's step later changes what
    // newest_undo_record returns. The earlier values are kept for the destructor to put back.
    plugin_undo_step = newest_undo_record();
    plugin_redo_step = front_redo(current_canvas);
}

plugin_layer_call::~plugin_layer_call() {
    --g_call.depth;
    if (!outer_) return;
    canvas* doc = g_call.doc;
    // Nothing is committed or redrawn when another document has become current since the choice
    // began.
    if (doc != nullptr && doc == current_canvas) {
        // commit_undo_record takes no record, so it is called only while the choice's own step is
        // the newest; otherwise it would close a different one.
        if (g_call.step != nullptr && newest_undo_record() == g_call.step) commit_undo_record();
        if (!rect_is_empty(g_call.changed)) invalidate_canvas_rect(doc, &g_call.changed);
    }
    g_call = call_state{};
    plugin_undo_step = undo_before_;
    plugin_redo_step = redo_before_;
    if (doc != nullptr) update_edit_menu();
}

int32_t suite_make_layer(const plugin_layer_spec* spec) {
    canvas* c = current_canvas;
    if (c == nullptr) return kSuiteNoDocument;
    if (g_call.depth == 0 || c != g_call.doc || !on_layer_list(current_suite_plugin)) return kSuiteCannotNow;
    // Original kinds above kLayerOriginalEmpty and flags outside the askable set are refused. A
    // rendering layer must name an original.
    if (spec == nullptr || spec->original > kLayerOriginalEmpty || (spec->flags & ~kAskableFlags) != 0 ||
        ((spec->flags & plugin_flag_rendering) && spec->original == kLayerOriginalNone) ||
        bad_block(spec->data, spec->size))
        return kSuiteBadParameter;
    picture* from = nullptr;
    if (spec->original == kLayerOriginalCurrentLayer) {
        from = c->current_layer;
        if (from == nullptr || from->kind != picture_kind_pixel) return kSuiteCannotNow;
    }
    suite_plugin* plugin = current_suite_plugin;
    // From here to the open step the new layer is in no list, so a failure can drop it without the
    // document having changed.
    plugin_layer* p = alloc_plugin_layer();
    if (p == nullptr) return kSuiteCannotNow;
    if (!give_layer_pictures(p, c, from)) {
        release_picture(p);
        return kSuiteCannotNow;
    }
    p->kind = picture_kind_plugin;
    p->depth = 1;
    p->transparency_on = 1;
    p->thumbnails_dirty = 1;
    name_after(p, plugin);
    p->plugin_flags = spec->flags;
    // Set by the host, and only for a layer that has an original and does not ask for rendering.
    if (spec->original != kLayerOriginalNone && !(spec->flags & plugin_flag_rendering))
        p->plugin_flags |= kKeepsOriginalFlag;
    p->plugin_document = c;
    // Subtracting the origin turns the canvas bounds into layer coordinates: bounds from column 0
    // with origin -10 give an area from column 10. The whole area then starts out as pending, so
    // the first update covers the full layer.
    p->plugin_area = rect_offset(p->bounds, -p->origin_h, -p->origin_v);
    p->pending_update = p->plugin_area;
    // Until the layer drives its plug-in, disposing it gives nothing back.
    bool made = block_of(spec->data, spec->size, &p->plugin_data);
    if (made && spec->original == kLayerOriginalEmpty) {
        p->original_picture = empty_original(p);
        made = p->original_picture != nullptr;
    }
    // The lock is taken before p->plugin is set, so a refused lock leaves a layer that does not
    // yet drive the plug-in and has no lock to give back.
    if (made && (p->plugin_flags & plugin_flag_holds_lock)) made = hold_plugin_lock(plugin) == 0;
    if (made) {
        p->plugin = plugin;
        if (p->plugin_flags & plugin_flag_update_rects) ++update_rect_layer_count;
        // Opened last among the steps that can fail, so a refused making adds no undo step.
        made = open_call_step();
    }
    if (!made) {
        dispose_plugin_layer(p);
        return kSuiteCannotNow;
    }
    // In the step, the layer takes the current layer's place (which lives on as its original, kept by
    // both notes) or goes above it.
    list_node* anchor = from != nullptr               ? node_of(from)
                        : c->current_layer != nullptr ? node_of(c->current_layer)
                                                      : &c->children;
    // Nothing below is tested for failure: the document is changed only once the layer is complete
    // and the step is open.
    deselect_layers(c, 0);
    // The current layer serves as the anchor, so the insertion comes before that layer is noted as
    // removed.
    list_insert_after(anchor, node_of(p));
    undo_note_layer_added(p, from);
    if (from != nullptr) {
        from->selected = 0;
        undo_note_layer_removed(from, from);
        // Attached only now, after the last failure exit, so no dispose above can meet a layer
        // that points at the user's own picture.
        p->original_picture = from;
    }
    p->selected = 1;
    set_current_layer(c, p);
    // The bounds are already in canvas coordinates and need no offset, unlike the rectangles given
    // to mark_changed.
    g_call.changed = rect_union(g_call.changed, p->bounds);
    update_layers_palette();
    update_last_effect_items();
    return 0;
}

int32_t suite_get_layer_size(int32_t* height, int32_t* width) {
    int32_t result = 0;
    plugin_layer* p = own_layer(&result);
    if (p == nullptr) return result;
    if (height != nullptr) *height = p->height;
    if (width != nullptr) *width = p->width;
    return 0;
}

// Rows are packed without padding. For top 5, left 2, bottom 8, right 6 the width is 4, row 7
// starts at pixel 8 and 12 pixels are filled.
int32_t suite_read_layer(int32_t original, const suite_rect* rect, uint32_t* pixels, int32_t capacity) {
    plugin_layer* p = nullptr;
    int32_t result = 0;
    IPictureDatabase* db = checked_plane(original, rect, pixels, capacity, &p, &result);
    if (db == nullptr) return result;
    const int32_t width = rect->right - rect->left;
    for (int32_t y = rect->top; y < rect->bottom; ++y)
        db->pb_get(int16_t(y), int16_t(rect->left), int16_t(width), pixels + int64_t(y - rect->top) * width);
    return 0;
}

// Passing 0 to checked_plane limits writing to the layer's own image; the original can only be
// read. The old pixels are not saved here: that takes a call to suite_save_layer_planes.
int32_t suite_write_layer(const suite_rect* rect, const uint32_t* pixels, int32_t count) {
    plugin_layer* p = nullptr;
    int32_t result = 0;
    IPictureDatabase* db = checked_plane(0, rect, pixels, count, &p, &result);
    if (db == nullptr) return result;
    const int32_t width = rect->right - rect->left;
    for (int32_t y = rect->top; y < rect->bottom; ++y)
        db->pb_put(int16_t(y), int16_t(rect->left), int16_t(width), pixels + int64_t(y - rect->top) * width);
    mark_changed(p, as_rect(*rect));
    return 0;
}

int32_t suite_save_layer_planes(uint32_t planes, const suite_rect* rect) {
    int32_t result = 0;
    plugin_layer* p = own_layer(&result);
    if (p == nullptr) return result;
    constexpr uint32_t kAll = kLayerPlaneImage | kLayerPlaneFourth | kLayerPlaneExtra;
    if (planes == 0 || (planes & ~kAll) != 0 || !lies_in(rect, p)) return kSuiteBadParameter;
    // Only planes the layer has are saved.
    const bool image = (planes & kLayerPlaneImage) && slot_database(p->image_plane) != nullptr;
    const bool fourth = (planes & kLayerPlaneFourth) && slot_database(p->aux_plane) != nullptr;
    const bool extra = (planes & kLayerPlaneExtra) && slot_database(p->extra_plane) != nullptr;
    // Tested before open_call_step, so a request that names only planes the layer lacks does not
    // leave an empty step behind.
    if (!image && !fourth && !extra) return kSuiteCannotNow;
    if (!open_call_step()) return kSuiteCannotNow;
    const layer_plane_request request{.layer = p,
                                      .rect = as_rect(*rect),
                                      .save_size = 0,
                                      .save_image = uint8_t(image),
                                      .alias_now = 1,
                                      .save_plane4 = uint8_t(fourth),
                                      .save_extra = uint8_t(extra)};
    return undo_save_layer_planes(&request) != 0 ? 0 : kSuiteCannotNow;
}

int32_t suite_note_change(const void* state, int32_t state_size, const void* data, int32_t data_size,
                          const suite_rect* rect, int32_t rerender) {
    int32_t result = 0;
    plugin_layer* p = own_layer(&result);
    if (p == nullptr) return result;
    if (bad_block(state, state_size) || bad_block(data, data_size) || (rect != nullptr && !lies_in(rect, p)))
        return kSuiteBadParameter;
    if (!open_call_step()) return kSuiteCannotNow;
    // The blocks are copies, so the plug-in keeps its own memory. A null rectangle stands for the
    // whole layer.
    plugin_layer_request request{.layer = p,
                                 .data = nullptr,
                                 .state = nullptr,
                                 .rect = rect != nullptr ? as_rect(*rect) : Rect{0, 0, p->height, p->width},
                                 .rerender = uint8_t(rerender != 0)};
    if (!block_of(data, data_size, &request.data) || !block_of(state, state_size, &request.state) ||
        undo_save_plugin_layer(&request) == 0) {
        // Reached when a copy or the note itself fails, while the handles still belong to this
        // function; after a successful note they are not freed here. Both start as null, so a
        // block that was never made is passed on as null.
        free_handle(request.data);
        free_handle(request.state);
        return kSuiteCannotNow;
    }
    return 0;
}
