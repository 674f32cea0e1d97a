/*
 * Makes new pixel and watercolour layers and ties their making to undo and to the script language.
 * A live request picks a rectangle from the current canvas, builds the layer's picture over it,
 * then hands the layer to one shared routine that names it, links it into the layer list, notes it
 * for undo, records it and makes it current. The script half turns the same creation into a token
 * and back into text, and executing a token goes through the live path again. The current document
 * is shared state: names are made against it, and the rectangle is read from it.
 */
#include "Pictures/layer_creation.h"

#include <cstdio>
#include <functional>
#include <cstring>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_names.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/selection_state.h"

namespace {

constexpr int16_t kErrorLayerNotMade = 590;
constexpr int16_t kNameList = 1;
constexpr int16_t kPixelLayerName = 239;
constexpr int16_t kWaterColorLayerName = 631;
constexpr int16_t kLiquidInkLayerName = 624;
// Four 16-bit values follow the header, so the payload is 8 bytes; the layout in kCreateLayer
// derives the same 8 by taking the header off again.
constexpr int32_t kCreateTokenLength = kScriptTokenHeaderSize + 4 * 2;
constexpr uint16_t kCreateFlags = opcode_needs_document;

list_node* node_of(picture* l) {
    return as_node(static_cast<layer_header*>(l));
}

// The watercolour plane of a new watercolour layer: an empty database of the plane's size in place of the
// one the layer picture was made with.
bool give_water_color_plane(picture* layer) {
    // The new database is made before the old plane is disposed of, so a failed creation leaves
    // the layer's plane as it was. The kind changes only once the new plane is in its slot.
    IPictureDatabase* db = RIP_instance().CreatePictureDatabase(layer->width, layer->height, 0xFFFFFFFFu,
                                                                static_cast<tile_data_type>(0), 0, 0);
    if (db == nullptr) return false;
    dispose_database_ref(layer->wet_plane);
    if (!wrap_plane_slot(layer->wet_plane, db, layer, 1)) return false;
    layer->kind = picture_kind_water_color;
    layer->composite_method = 1;
    return true;
}

// Puts the layer above the current layer (or above the pixel layer holding it), at the bottom without a
// current layer, or on top when above_current is clear.
void insert_new_layer(canvas* c, picture* layer, bool above_current) {
    if (!above_current) {
        // The list is circular with c->children as its head: inserting after children.prev puts
        // the layer last, which is the top, while inserting after the head itself puts it first,
        // at the bottom.
        list_insert_after(c->children.prev, node_of(layer));
        return;
    }
    picture* current = c->current_layer;
    if (current == nullptr) {
        list_insert_after(&c->children, node_of(layer));
        return;
    }
    // A pixel layer can itself hold layers. If the current layer is such a child, the new one goes
    // after the parent, so it does not become a child too. A group is not of pixel kind, so with a
    // current layer inside a group the new layer lands in that group. The canvas is ruled out as
    // anchor because it is the owner of the list, not a member of it.
    picture* anchor = current;
    if (current->kind == picture_kind_pixel) {
        picture* parent = find_layer_parent(c, current);
        if (parent != nullptr && parent != c && parent->kind == picture_kind_pixel) anchor = parent;
    }
    list_insert_after(node_of(anchor), node_of(layer));
    deselect_layers(c, 0);
}

} // namespace

// Depends on layer->kind being final, since the kind picks the base name. Other kinds, or having
// no current document, leave the name untouched.
void name_new_layer(picture* layer) {
    canvas* c = current_canvas;
    if (layer == nullptr || c == nullptr) return;
    int16_t item = 0;
    switch (layer->kind) {
    case picture_kind_pixel:
        item = kPixelLayerName;
        break;
    case picture_kind_water_color:
        item = kWaterColorLayerName;
        break;
    case picture_kind_liquid_ink:
        item = kLiquidInkLayerName;
        break;
    default:
        return;
    }
    Str255 base{};
    get_indexed_pstring(base, kNameList, item);
    make_layer_name(c, base, layer->name);
}

picture* create_layer_in_rect(canvas* c, int16_t left, int16_t top, int16_t width, int16_t height,
                              bool watercolour, bool above_current, uint32_t fill) {
    if (c == nullptr || width < 1 || height < 1) return nullptr;
    // The edges are stored in 16 bits, so left + width and top + height must not exceed 32767.
    const Rect rect{top, left, static_cast<int16_t>(top + height), static_cast<int16_t>(left + width)};
    picture* layer = create_layer_picture(c, rect, fill);
    if (layer == nullptr) return nullptr;
    layer->kind = picture_kind_pixel;
    if (watercolour && !give_water_color_plane(layer)) {
        dispose_layer(layer);
        return nullptr;
    }
    layer->thumbnails_dirty = 1;
    layer->depth = 1;
    layer->bounds = rect;
    // The origin is the document position of the plane's own corner, so that bounds.left -
    // origin_h gives the content's column in the plane. With left 100 and content_h 16 the origin
    // is 84, and document column 100 is plane column 16.
    layer->origin_h = static_cast<int16_t>(left - layer->content_h);
    layer->origin_v = static_cast<int16_t>(top - layer->content_v);
    layer->opacity = 0xFFFF;
    layer->transparency_on = 1;
    // The lambda captures by reference, which holds because add_new_layer calls it before
    // returning; it must not be kept for later.
    add_new_layer(c, layer, above_current, kCreateLayerCommand,
                  [&] { record_create_layer_token(left, top, width, height, watercolour); });
    return layer;
}

// The undo step is opened before the layer list changes, and the addition is noted once the layer
// is linked in. The layer becomes current before the controls are updated, as they show the
// current layer. An empty record function is allowed and means nothing is recorded.
void add_new_layer(canvas* c, picture* layer, bool above_current, int16_t undo_command,
                   const std::function<void()>& record) {
    if (c == nullptr || layer == nullptr) return;
    begin_command_undo(undo_command);
    name_new_layer(layer);
    insert_new_layer(c, layer, above_current);
    undo_note_layer_added(layer, nullptr);
    if (record) record();
    layer->selected = 1;
    set_current_layer(c, layer);
    // The layer controls follow the new current layer (its methods, opacity, enabled options).
    update_layer_controls(true);
    Rect area = layer->bounds;
    invalidate_canvas_rect(c, &area);
    update_last_effect_items();
}

bool create_new_layer(bool watercolour, bool above_current, uint32_t fill) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    int16_t left = 0, top = 0, width = c->width, height = c->height;
    // An operation rectangle that no selection or operation has set yet (empty) stands for the whole
    // canvas: with a layer current, New Layer found nothing to make its layer over.
    const Rect& r = c->op_rect;
    const bool area_set = r.right > r.left && r.bottom > r.top;
    // A set rectangle is used only with a rectangular selection or a current layer; otherwise the
    // canvas size from 0, 0 stands. For example, left 10 and right 110 give a layer 100 wide.
    if (area_set && (c->selection_is_rect || c->current_layer != nullptr)) {
        left = r.left;
        top = r.top;
        width = static_cast<int16_t>(r.right - r.left);
        height = static_cast<int16_t>(r.bottom - r.top);
    }
    if (create_layer_in_rect(c, left, top, width, height, watercolour, above_current, fill) == nullptr) {
        report_error(kErrorLayerNotMade);
        return false;
    }
    return true;
}

namespace {

// The token of a creation: its header, then x, y, width and height.
void put_create_token(script_session* session, const int16_t values[4], bool watercolour) {
    const script_token header{static_cast<uint16_t>(kCreateLayerCommand),
                              static_cast<uint16_t>(watercolour ? 1 : 0), kCreateTokenLength};
    if (session != nullptr) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, values, 8, script_data_short);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(values, 8, script_data_short);
    }
}

} // namespace

void record_create_layer_token(int16_t left, int16_t top, int16_t width, int16_t height, bool watercolour) {
    const int16_t values[4] = {left, top, width, height};
    put_create_token(nullptr, values, watercolour);
}

namespace {

// The token is put only after the whole line has parsed, so a malformed line leaves no partial
// token. Width and height start at 1, matching what create_layer_in_rect accepts.
bool compile_create_layer_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t values[4];
    if (!parse_short_arg(cursor, "x", &values[0], -32767, 32767) ||
        !parse_short_arg(cursor, "y", &values[1], -32767, 32767) ||
        !parse_short_arg(cursor, "width", &values[2], 1, 32767) ||
        !parse_short_arg(cursor, "height", &values[3], 1, 32767) || !expect_end_of_line(cursor))
        return false;
    put_create_token(call.session, values, call.alias & 1);
    return true;
}

bool read_create_values(const script_call& call, int16_t values[4]) {
    return call.session != nullptr &&
           session_get_bytes(call.session, values, 8, script_data_short) == session_read_ok;
}

bool print_create_layer_token(const script_call& call) {
    int16_t values[4];
    if (!read_create_values(call, values)) return false;
    const bool watercolour = (call.token->extra & 1) != 0;
    // The longest possible line, with six characters for each number, is 64 characters and fits.
    char line[128];
    std::snprintf(line, sizeof line, "%s x %d y %d width %d height %d\n",
                  watercolour ? "create_water_color" : "create_floater", values[0], values[1], values[2],
                  values[3]);
    print_script_line(line);
    return true;
}

bool execute_create_layer_token(const script_call& call) {
    int16_t values[4];
    if (!read_create_values(call, values)) return false;
    // The recorded rectangle serves the text form; the layer is made over the document's own rectangle,
    // on top, as the live command makes it.
    create_new_layer((call.token->extra & 1) != 0, false, 0xFF000000u);
    return true;
}

constexpr script_command kCreateLayer{.number = kCreateLayerCommand,
                                      .flags = 2,
                                      .extra = kCreateFlags,
                                      .names = {"create_water_color", "create_floater"},
                                      .alias_name = 0,
                                      .layout = {token_exactly, kCreateTokenLength - kScriptTokenHeaderSize},
                                      .compile = compile_create_layer_line,
                                      .print = print_create_layer_token,
                                      .execute = execute_create_layer_token};

} // namespace

bool create_layer_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    return run_script_command(kCreateLayer, mode, session, token, context, alias, create_layer_command);
}
