/*
 * Changes a layer's composite and depth methods, name, position, stacking place and open or
 * visible state, and carries those changes through scripts. A method goes into a setting global
 * first; an apply function then copies the setting to the layer, opens an undo step, marks the
 * area for drawing and records a token. For scripts, compile functions turn a text line into a
 * token, print functions turn the token back into text, and execute functions replay it through
 * the same setters and appliers. The token writers serve both uses: with a session they write into
 * it, with a null one they record. The tables at the end tie these functions to command numbers
 * and names.
 */
#include "Pictures/layer_palette_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Effects/stroke_services.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/group_queries.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_method_setting.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_command.h"
#include "Scripts/script_string_data.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Shapes/layer_paths.h"
#include "Shapes/shape_layer.h"

// The apply functions take no argument: they read these settings, so a setter has to run first.
// The shape setting is kept apart because shapes hold their method in their flags, not in
// composite_method.
int16_t layer_method_setting = 0;
int16_t layer_shape_method_setting = 0;
int16_t layer_depth_setting = 0;

namespace {

constexpr int16_t kLayerMethodCommand = 2;
constexpr int16_t kShapeMethodCommand = 211;
// Limit for each path length given in script text. Two paths at the limit plus the fixed part come
// to about 200 million bytes, which still fits the 32-bit token length.
constexpr int32_t kMostPathBytes = 100000000;
// The fixed part of each token, before its text: two 4-byte path lengths for a move, two flag
// bytes and a 4-byte length for list attributes, three 2-byte values for name and options.
constexpr int32_t kMoveHeader = kScriptTokenHeaderSize + 8;
constexpr int32_t kListAttributesHeader = kScriptTokenHeaderSize + 6;
constexpr int32_t kNameOptionsHeader = kScriptTokenHeaderSize + 6;
constexpr uint16_t kNameOptionsExtraFlag = 0x200;

list_node* node_of(picture* l) {
    return as_node(static_cast<layer_header*>(l));
}

// Marks the area the layer covers at this moment, so a caller that moves a layer has to call it
// both before and after the move. A null document or layer is ignored.
void invalidate_layer(canvas* c, picture* layer) {
    if (c == nullptr || layer == nullptr) return;
    Rect area;
    get_layer_bounds(layer, &area);
    invalidate_canvas_rect(c, &area);
}

// The whole list element is redrawn whichever layer is passed; the argument is not used.
void redraw_row_of(picture*) {
    redraw_element(kElementFloaterList, false);
}

// Opens an undo step of the kind on the current document and gives back the record.
undo_record* open_step(canvas* c, int16_t kind, int16_t command) {
    // Null tells the caller only that there is no record to fill in. The callers go on and change
    // the layer all the same.
    if (c == nullptr || !begin_undo_record(c, kind, command, false)) return nullptr;
    return newest_undo_record();
}

// Both methods are noted although only one changes, because apply_depth_method opens the same kind
// of step and fills the same fields. The note has to come before the assignment, or it would hold
// the new value.
void store_method(canvas* c, picture* layer) {
    if (undo_record* r = open_step(c, undo_kind_layer_composite, kLayerMethodCommand)) {
        r->other_layer = layer;
        r->value_a = layer->composite_method;
        r->value_b = layer->depth_composite_method;
    }
    layer->composite_method = layer_method_setting;
    invalidate_layer(c, layer);
    mark_thumbnails_dirty(c, true);
    record_composite_method(layer_method_setting);
}

void shape_method_step(picture* layer);

// Child lists are circular with a head that is not itself a layer: the walk starts after the head
// and ends on coming back to it. A missing head or an unlinked one counts as no children. The
// other recursive helpers here rely on the same form.
void shape_method_each(picture* owner) {
    list_node* kids = layer_children(owner);
    if (kids == nullptr || kids->next == nullptr) return;
    for (list_node* n = kids->next; n != kids; n = n->next)
        shape_method_step(as_picture(as_layer(n)));
}

// Groups pass the method down to the shapes inside them at any depth; layers of other kinds are
// skipped without a change.
void shape_method_step(picture* layer) {
    if (layer->kind == picture_kind_group) {
        shape_method_each(layer);
        return;
    }
    if (layer->kind != picture_kind_shape) return;
    // The method sits in bits 20 to 25 of the flags. The mask clears just those six bits and keeps
    // the rest; method 5, for example, is put in as 0x00500000. The & 0x3F keeps a larger setting
    // from spilling into the neighbouring flags.
    layer->flags =
        (layer->flags & 0xFC0FFFFFu) | (static_cast<uint32_t>(layer_shape_method_setting & 0x3F) << 20);
    invalidate_layer(current_canvas, layer);
}

// Unlike store_method, this reaches the whole selection and not just the current layer, yet it
// records a single token for all of it.
void apply_shape_method_to_selection() {
    canvas* c = current_canvas;
    open_step(c, undo_kind_shape_attributes, kShapeMethodCommand);
    for_each_selected_layer_in(c, shape_method_step, false);
    mark_thumbnails_dirty(c, true);
    record_composite_method(layer_shape_method_setting);
}

// The level of the list that holds the node after which something is inserted: 0 for the document's own.
int16_t level_of_list(canvas* c, list_node* after) {
    // Two cases are told apart: the node may be the head of some layer's child list, which makes
    // that layer the owner, or a layer's own node, which makes the layer's parent the owner.
    picture* owner = nullptr;
    if (after == &c->children) return 0;
    // A list head other than the document's belongs to a layer; a layer node to its parent's list.
    picture* holder = nullptr;
    for_each_layer_start(&c->children, 1);
    for (picture* l = next_layer_in_walk(); l != nullptr; l = next_layer_in_walk()) {
        if (layer_children(l) == after) holder = l;
        if (node_of(l) == after) owner = find_layer_parent(c, l);
    }
    picture* list_owner = holder != nullptr ? holder : owner;
    // The walk met neither a head nor a layer with this node, so the place is not in this
    // document; move_layer_after refuses a negative level.
    if (list_owner == nullptr) return -1;
    int16_t level = 0;
    // Counts the owners up to the document. The head of a top-level group gives 1: the group is
    // counted and the loop ends at its parent. The break bounds the climb, and the level it leaves
    // is already too deep for move_layer_after.
    for (picture* p = list_owner; p != nullptr && p != c; p = find_layer_parent(c, p))
        if (++level > kLayerWalkLevels) break;
    return level;
}

// The number of levels below the layer: 0 for a plain layer or an empty group, 1 for a group of
// plain layers, 2 when one of those is itself a group with something in it.
int16_t subtree_height(picture* layer) {
    list_node* kids = layer_children(layer);
    if (kids == nullptr || kids->next == nullptr || list_is_empty(kids)) return 0;
    int16_t most = 0;
    for (list_node* n = kids->next; n != kids; n = n->next)
        most = std::max(most, subtree_height(as_picture(as_layer(n))));
    return static_cast<int16_t>(most + 1);
}

// The head of outer's own child list counts as inside, since inserting after it would make the
// layer its own first child. The node of outer itself does not count; move_layer_after tests for
// that separately.
bool is_inside(picture* outer, list_node* node) {
    list_node* kids = layer_children(outer);
    if (kids == nullptr || kids->next == nullptr) return false;
    if (node == kids) return true;
    for (list_node* n = kids->next; n != kids; n = n->next)
        if (n == node || is_inside(as_picture(as_layer(n)), node)) return true;
    return false;
}

// Gives every layer below the owner the same state instead of flipping each one, so differences
// among them are lost: hiding a group and showing it again leaves all of its layers visible. Only
// layers that are not groups are invalidated, as the groups are covered by what they hold.
void hide_or_show_inside(picture* owner, bool hidden) {
    list_node* kids = layer_children(owner);
    if (kids == nullptr || kids->next == nullptr) return;
    for (list_node* n = kids->next; n != kids; n = n->next) {
        picture* l = as_picture(as_layer(n));
        if (hidden)
            l->flags |= layer_flag_hidden;
        else
            l->flags &= ~layer_flag_hidden;
        if (l->kind == picture_kind_group)
            hide_or_show_inside(l, hidden);
        else
            invalidate_layer(current_canvas, l);
    }
}

// Token helpers.
void put_header(script_session* session, uint16_t opcode, uint16_t extra, int32_t length) {
    // The length counts the header itself as well as the payload, so callers pass the full size of
    // the token and then have to write exactly that many bytes.
    const script_token header{opcode, extra, length};
    if (session != nullptr)
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    else
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
}

// The count is 16 bits wide, so one call carries at most 65535 bytes; longer text goes through
// put_text.
void put_data(script_session* session, const void* data, uint16_t n, int16_t type) {
    if (session != nullptr)
        session_put_bytes(session, data, n, type);
    else
        record_token(data, n, type);
}

// Cuts the text into pieces of 0x4000 bytes so that each fits the 16-bit count of put_data: 40000
// bytes go out as 16384, 16384 and 7232. An empty text writes nothing.
void put_text(script_session* session, const std::string& text) {
    for (size_t at = 0; at < text.size(); at += 0x4000) {
        const size_t n = std::min<size_t>(0x4000, text.size() - at);
        put_data(session, text.data() + at, static_cast<uint16_t>(n), script_data_raw);
    }
}

// Streams hold tokens of even length only: a text of odd length is followed by a zero byte.
int64_t padded_length(int64_t length) {
    // Rounds up to the next even number: 17 becomes 18, and 18 stays 18.
    return (length + 1) & ~int64_t(1);
}

// Takes the unpadded length of the whole token, the same sum that was given to padded_length for
// the header. With a different sum the length field and the bytes written could disagree.
void put_pad(script_session* session, int32_t length) {
    if (length & 1) {
        const uint8_t zero = 0;
        put_data(session, &zero, 1, script_data_raw);
    }
}

// The payload of a length-prefixed text: odd lengths take one more byte, even ones a zero byte and one more.
void put_pstring(script_session* session, const unsigned char* text) {
    // The block starts as zeros and the copy fills only the length byte and the characters, so
    // whatever the payload adds after them is zero. A name of 3 characters goes out as 4 bytes,
    // one of 4 characters as 6.
    unsigned char block[258] = {};
    std::memcpy(block, text, static_cast<size_t>(text[0]) + 1);
    put_data(session, block, static_cast<uint16_t>(pstring_payload_size(text[0])), script_data_raw);
}

void put_name_and_options(script_session* session, const unsigned char* name, int16_t dy, int16_t dx,
                          int16_t method) {
    put_header(session, kNameAndOptionsCommand, 0, kNameOptionsHeader + pstring_payload_size(name[0]));
    // Vertical comes before horizontal, and read_name_and_options hands the values back in this
    // order. offset_layer_tree takes them the other way round, so mind the order when passing them
    // on.
    const int16_t values[3] = {dy, dx, method};
    put_data(session, values, 6, script_data_short);
    put_pstring(session, name);
}

// Turns a target path into the node to insert after. A path that names the list head gives the
// head of the document's own list, which puts the layer first. The document found by any other
// path gives null, as it is not a node to insert after.
list_node* node_named_by(const std::string& path, picture* found) {
    canvas* c = current_canvas;
    if (found == nullptr || c == nullptr) return nullptr;
    if (path_names_list_head(path)) return &c->children;
    if (found == c) return nullptr;
    return node_of(found);
}

bool run_compositing_method(int16_t value, void* context) {
    // Scripts of version 4 and older counted the methods from 1; their 0 is refused below, as any value
    // outside the methods is.
    const auto* node = static_cast<const playback_node*>(context);
    // With a script of version 4, a 6 is taken as method 5. Without a playback node the value is
    // used as it comes.
    if (node != nullptr && node->script_version <= 4) --value;
    set_current_layer_method(value);
    apply_composite_method();
    return true;
}

bool run_depth_method(int16_t value, void*) {
    set_depth_method(value);
    apply_depth_method();
    return true;
}

} // namespace

// A refused value leaves the former setting in place, so a caller that needs to know whether its
// value was taken must look at the result.
bool set_method_setting(int16_t value) {
    if (value < 0 || value > kMostCompositeMethod) return false;
    layer_method_setting = value;
    return true;
}

int16_t get_method_setting() {
    return layer_method_setting;
}

bool set_depth_setting(int16_t value) {
    if (value < 0 || value > kMostDepthMethod) return false;
    layer_depth_setting = value;
    return true;
}

// Takes the value unchecked. apply_composite_method passes layer_method_setting, which
// set_method_setting has already held to its range, and shape_method_step keeps only the low six
// bits.
void set_shape_method_setting(int16_t value) {
    layer_shape_method_setting = value;
}

// The layer's kind decides how far the method reaches. Pixel, water color, liquid ink and plugin
// layers change alone, through store_method; a shape hands the method to the whole selection. Both
// ways record in the same slot, so playing a recorded value comes back through here and is
// recorded again.
void apply_composite_method() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
    picture* l = c->current_layer;
    switch (l->kind) {
    case picture_kind_pixel:
    case picture_kind_water_color:
    case picture_kind_liquid_ink:
        store_method(c, l);
        update_brush_caution();
        redraw_row_of(l);
        break;
    case picture_kind_shape:
        set_shape_method_setting(layer_method_setting);
        apply_shape_method_to_selection();
        break;
    case picture_kind_plugin:
        store_method(c, l);
        break;
    // A shape group is treated like a shape. Any other kind is left as it is, with no undo step
    // and nothing recorded.
    default:
        if (is_shape_group(l)) {
            set_shape_method_setting(layer_method_setting);
            apply_shape_method_to_selection();
        }
        break;
    }
}

// The element shows the setting only once it has been accepted; a refused method leaves both the
// setting and the element alone.
bool set_depth_method(int16_t method) {
    if (!set_depth_setting(method)) return false;
    set_element_short_value(kElementFloaterCompositeDepth, layer_depth_setting, true);
    return true;
}

void apply_depth_method() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
    picture* l = c->current_layer;
    // Fewer kinds take a depth method than take a composite method: water color, liquid ink and
    // shape layers are passed over here.
    if (l->kind != picture_kind_pixel && l->kind != picture_kind_plugin) return;
    // Same undo kind and command as store_method, with both old methods noted in the same fields,
    // before the new depth method is stored.
    if (undo_record* r = open_step(c, undo_kind_layer_composite, kLayerMethodCommand)) {
        r->other_layer = l;
        r->value_a = l->composite_method;
        r->value_b = l->depth_composite_method;
    }
    l->depth_composite_method = layer_depth_setting;
    invalidate_layer(c, l);
    mark_thumbnails_dirty(c, true);
    record_depth_method(layer_depth_setting);
}

// dy and dx are distances to move by, not a new position, although the script text calls them top
// and left. The name is set in any case; the rest is skipped when there is no move and no new
// method. Recording is left to the caller.
void apply_layer_name_and_position(picture* layer, const unsigned char* name, int16_t dy, int16_t dx,
                                   int16_t method) {
    canvas* c = current_canvas;
    if (layer == nullptr) return;
    // 33 is the length byte plus the 32 characters that a layer name may have.
    copy_pstring(layer->name, name, 33);
    const bool pixel_kind = is_pixel_layer_kind(layer->kind);
    // Only pixel kinds carry the method in composite_method, so for other kinds the argument is
    // ignored and does not count as a change.
    const bool method_differs = pixel_kind && method != layer->composite_method;
    if (dy != 0 || dx != 0 || method_differs) {
        // Marked here at the old place and again below at the new one; with only one of the two,
        // either a stale image would stay behind or the moved layer would not appear. The parent
        // group's bounds are computed after the offset because they depend on where the layer now
        // lies.
        invalidate_layer(c, layer);
        offset_layer_tree(layer, dx, dy);
        if (picture* parent = c ? find_layer_parent(c, layer) : nullptr;
            parent && parent->kind == picture_kind_group)
            compute_group_bounds(parent);
        invalidate_layer(c, layer);
        // The range is checked here because the value can come straight from a token. A method
        // outside it leaves the layer's own in place, while the offset still applies.
        if (pixel_kind && method >= 0 && method <= kMostCompositeMethod) layer->composite_method = method;
    }
    redraw_element(kElementFloaterList, false);
    if (c != nullptr) mark_thumbnails_dirty(c, true);
}

// All refusals come before the undo step is opened, so false means that nothing was changed.
// Nothing is recorded here; that is left to the caller, with record_floater_move or the token
// writer.
bool move_layer_after(picture* layer, list_node* after) {
    canvas* c = current_canvas;
    if (c == nullptr || layer == nullptr || after == nullptr) return false;
    list_node* self = node_of(layer);
    // A layer cannot go inside itself, and nothing may end deeper than the walk reaches.
    if (after == self || is_inside(layer, after)) return false;
    const int16_t level = level_of_list(c, after);
    // The deepest layer ends at the level of the target list plus the height of what is moved. A
    // group of height 2 put into a list at level 1 reaches level 3, which is allowed only while
    // kLayerWalkLevels is greater than 3.
    if (level < 0 || level + subtree_height(layer) >= kLayerWalkLevels) return false;
    // Noted while the layer is still linked, since self->prev is the only trace of its old place.
    // For the first layer of a list that node is the list head and not another layer.
    if (undo_record* r = open_step(c, undo_kind_layer_reordered, kFloaterMoveCommand)) {
        r->layer = layer;
        r->other_layer = as_picture(as_layer(self->prev));
    }
    // The top-level holder is looked up once before the layer is unlinked and once after it is
    // linked again: the answer follows the links, and both groups need new bounds. A move within
    // one top-level group computes them once.
    picture* old_top = list_walk_top_level(layer);
    list_remove(self);
    list_insert_after(after, self);
    picture* new_top = list_walk_top_level(layer);
    Rect area;
    if (old_top != nullptr && old_top->kind == picture_kind_group) compute_group_bounds(old_top);
    if (new_top != nullptr && new_top != old_top && new_top->kind == picture_kind_group)
        compute_group_bounds(new_top);
    Rect a, b;
    // The area spans the holder on both sides of the move, with the layer itself standing in where
    // there is no holder. Bounds are read after compute_group_bounds, so they are the new ones.
    get_layer_bounds(old_top ? old_top : layer, &a);
    get_layer_bounds(new_top ? new_top : layer, &b);
    area = rect_union_of_edges(a, b);
    invalidate_canvas_rect(c, &area);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
    return true;
}

// Takes the wanted state and acts only on a difference, so repeating a call changes nothing on the
// layer. The open state applies to groups alone; for other kinds that argument is ignored.
void set_layer_open_and_visible(picture* layer, bool open, bool visible) {
    canvas* c = current_canvas;
    if (layer == nullptr) return;
    if (layer->kind == picture_kind_group && (layer->group_open != 0) != open) {
        layer->group_open = open ? 1 : 0;
        update_layer_controls(true);
    }
    const bool shown = (layer->flags & layer_flag_hidden) == 0;
    if (shown != visible) {
        // Flipping is enough here because the test above has shown that the present state is the
        // opposite of the wanted one. Layers inside a group are set outright, as theirs may differ
        // from the group's.
        layer->flags ^= layer_flag_hidden;
        if (layer->kind == picture_kind_group) hide_or_show_inside(layer, !visible);
        invalidate_layer(c, layer);
        redraw_element(kElementFloaterList, false);
    }
    if (c != nullptr) mark_thumbnails_dirty(c, true);
    update_last_effect_items();
}

// The value is 16.16, so half opacity is recorded as 0x8000. change_opacity calls this for single
// values and wheel notches, but not for the values a drag passes through.
void record_opacity_token(int32_t value) {
    put_header(nullptr, kOpacityCommand, 0, kScriptTokenHeaderSize + 4);
    put_data(nullptr, &value, 4, script_data_fixed);
}

// The slot is also the number of the compositing_method command below, which is how a recorded
// value finds its way back on playback.
void record_composite_method(int16_t value) {
    record_short_value(kCompositeMethodSlot, value);
}

void record_depth_method(int16_t value) {
    record_short_value(kDepthMethodSlot, value);
}

void record_name_and_options_token(const unsigned char* name, int16_t dy, int16_t dx, int16_t method) {
    put_name_and_options(nullptr, name, dy, dx, method);
}

// The two sizes are those of the texts alone. The pad byte is counted only in the token length,
// and read_floater_move uses that difference to tell whether there is one to read.
void write_floater_move_token(script_session* session, const std::string& from, const std::string& to) {
    const int32_t a = static_cast<int32_t>(from.size()), b = static_cast<int32_t>(to.size());
    put_header(session, kFloaterMoveCommand, 0, static_cast<int32_t>(padded_length(kMoveHeader + a + b)));
    const int32_t sizes[2] = {a, b};
    put_data(session, sizes, 8, script_data_long);
    put_text(session, from);
    put_text(session, to);
    put_pad(session, kMoveHeader + a + b);
}

// Laid out as two flag bytes, the length of the path, the path and, if the total is odd, a pad
// byte. The length stored is that of the path without the pad.
void write_list_attributes_token(script_session* session, const std::string& path, bool open, bool visible) {
    const int32_t n = static_cast<int32_t>(path.size());
    put_header(session, kListAttributesCommand, 0,
               static_cast<int32_t>(padded_length(kListAttributesHeader + n)));
    const uint8_t flags[2] = {static_cast<uint8_t>(open ? 1 : 0), static_cast<uint8_t>(visible ? 1 : 0)};
    put_data(session, flags, 2, script_data_raw);
    put_data(session, &n, 4, script_data_long);
    put_text(session, path);
    put_pad(session, kListAttributesHeader + n);
}

// Playback looks up both paths before it moves anything, so they have to be made while the layer
// is still in its old place: call this before move_layer_after. Any node other than the document's
// list head is taken to be a layer's.
void record_floater_move(picture* layer, list_node* after) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    const std::string to =
        after == &c->children ? list_head_path_text() : make_layer_path_text(as_picture(as_layer(after)));
    write_floater_move_token(nullptr, make_layer_path_text(layer), to);
}

// Writes the state the layer has now, so it belongs after the change. Both flags are always
// written, and playback sets both whichever of them changed.
void record_list_attributes(picture* layer) {
    if (layer == nullptr) return;
    write_list_attributes_token(nullptr, make_layer_path_text(layer), layer->group_open != 0,
                                (layer->flags & layer_flag_hidden) == 0);
}

namespace {

// The value commands print "name %d".
bool execute_compositing_method_token(const script_call& call) {
    int16_t value = 0;
    return read_short_value(call, &value) && run_compositing_method(value, call.context);
}

bool execute_depth_method_token(const script_call& call) {
    int16_t value = 0;
    return read_short_value(call, &value) && run_depth_method(value, call.context);
}

// The line takes 0.0 to 1.0, and 0.5 becomes 0x8000 in the token. The end of the line is checked
// before the first write, so a bad line leaves no partial token in the session.
bool compile_floating_opacity_line(const script_call& call) {
    char** cursor = call.cursor();
    Fixed value = 0;
    if (!parse_fixed_arg(cursor, nullptr, &value, 0.0, 1.0) || !expect_end_of_line(cursor)) return false;
    put_header(call.session, kOpacityCommand, 0, kScriptTokenHeaderSize + 4);
    put_data(call.session, &value, 4, script_data_fixed);
    return true;
}

bool print_floating_opacity_token(const script_call& call) {
    int32_t value = 0;
    if (!read_fixed_value(call, &value)) return false;
    char line[64];
    // Dividing by 65536 undoes the 16.16 form: 0x8000 prints as 0.50000, padded to ten columns.
    std::snprintf(line, sizeof line, "floating_opacity %10.5f\n", value / 65536.0);
    print_script_line(line);
    return true;
}

bool execute_floating_opacity_token(const script_call& call) {
    int32_t value = 0;
    if (!read_fixed_value(call, &value)) return false;
    // The range check of the text form does not cover values read from a token, so they are
    // limited here to 0..1.0. There is no recording call because apply_opacity_to_selected_layers
    // records the value itself.
    set_opacity_field(std::clamp(value, 0, 0x10000));
    apply_opacity_to_selected_layers();
    return true;
}

// The text gives top before left, matching the order of the token's values. The token is written
// only after the whole line has been parsed.
bool compile_name_and_options_line(const script_call& call) {
    char** cursor = call.cursor();
    unsigned char name[256] = {};
    int16_t top = 0, left = 0, method = 0;
    if (!parse_string_arg(cursor, name) || !parse_short_arg(cursor, "top", &top, -32767, 32767) ||
        !parse_short_arg(cursor, "left", &left, -32767, 32767) ||
        !parse_short_arg(cursor, "algorithm", &method, 0, 5) || !expect_end_of_line(cursor))
        return false;
    put_name_and_options(call.session, name, top, left, method);
    return true;
}

// Reads the values and then the name, in the order put_name_and_options writes them. A failed read
// and a token of the wrong length both give false, so print and execute act only on a complete
// token.
bool read_name_and_options(const script_call& call, int16_t values[3], unsigned char* name) {
    if (call.session == nullptr ||
        session_get_bytes(call.session, values, 6, script_data_short) != session_read_ok ||
        session_get_pstring(call.session, name) != session_read_ok)
        return false;
    // The text must fill the token exactly as written.
    return call.token->length == kNameOptionsHeader + pstring_payload_size(name[0]);
}

bool print_name_and_options_token(const script_call& call) {
    int16_t values[3] = {};
    unsigned char name[257] = {};
    if (!read_name_and_options(call, values, name)) return false;
    char line[400];
    // The name has a length byte and need not end in a zero, hence the explicit precision. Even
    // 255 characters with three five-digit negative values stay under the 400 bytes of the line.
    std::snprintf(line, sizeof line, "floating_name_and_options \"%.*s\" top %d left %d algorithm %d\n",
                  name[0], reinterpret_cast<const char*>(name + 1), values[0], values[1], values[2]);
    print_script_line(line);
    return true;
}

bool execute_name_and_options_token(const script_call& call) {
    int16_t values[3] = {};
    unsigned char name[257] = {};
    if (!read_name_and_options(call, values, name)) return false;
    canvas* c = current_canvas;
    // Without a current layer the token counts as handled: it has been read in full, nothing is
    // changed and nothing is recorded.
    if (c == nullptr || c->current_layer == nullptr) return true;
    apply_layer_name_and_position(c->current_layer, name, values[0], values[1], values[2]);
    record_name_and_options_token(name, values[0], values[1], values[2]);
    return true;
}

// The state travels in the header's extra field, not in a payload: nonzero prints the open form,
// zero the close form.
bool print_open_group_token(const script_call& call) {
    print_script_line(call.token->extra != 0 ? "floating_open_group\n" : "floating_close_group\n");
    return true;
}

bool execute_open_group_token(const script_call& call) {
    canvas* c = current_canvas;
    if (c != nullptr && c->current_layer != nullptr) {
        // Only the lowest bit counts, and that same bit is recorded again, so the new token holds
        // just 0 or 1.
        c->current_layer->group_open = static_cast<uint8_t>(call.token->extra & 1);
        record_command_with_extra(kOpenGroupCommand, call.token->extra & 1);
        update_layer_controls(true);
    }
    return true;
}

// The command spans several parts of the script: item_size, that many bytes of path, a
// floater_move2 line with to_size, and the second path. The chain of conditions follows that order
// and stops at the first failure, and the token is written only when all of it has been read.
bool compile_floater_move_line(const script_call& call) {
    char** cursor = call.cursor();
    int32_t a = 0, b = 0;
    std::string from, to;
    char line[kCompileLineSize];
    if (!parse_long_arg(cursor, "item_size", &a, 0, kMostPathBytes) || !expect_end_of_line(cursor) ||
        !read_string_data(cursor, a, &from) || !expect_command_line(cursor, line, "floater_move2") ||
        !parse_long_arg(cursor, "to_size", &b, 0, kMostPathBytes) || !expect_end_of_line(cursor) ||
        !read_string_data(cursor, b, &to))
        return false;
    write_floater_move_token(call.session, from, to);
    return true;
}

bool read_floater_move(const script_call& call, int32_t sizes[2], std::string* from, std::string* to) {
    script_session* session = call.session;
    if (session == nullptr || session_get_bytes(session, sizes, 8, script_data_long) != session_read_ok)
        return false;
    // Both lengths come from the stream: they must be whole and fill the token exactly (with its pad byte).
    const int64_t used = int64_t(kMoveHeader) + sizes[0] + sizes[1];
    // The sum is taken in 64 bits, so two huge sizes cannot wrap round to a matching length.
    // Checking before the texts are read also means that neither size can ask for more than the
    // token holds.
    if (sizes[0] < 0 || sizes[1] < 0 || padded_length(used) != call.token->length) return false;
    // When the token is one byte longer than its contents, that last byte is the pad and is read
    // without being kept, which leaves the session at the end of the token.
    return read_text(session, sizes[0], from) && read_text(session, sizes[1], to) &&
           (used == call.token->length ||
            session_get_bytes(session, nullptr, 1, script_data_raw) == session_read_ok);
}

// Prints the parts in the order compile_floater_move_line reads them, each size on its own line
// ahead of its path.
bool print_floater_move_token(const script_call& call) {
    int32_t sizes[2] = {};
    std::string from, to;
    if (!read_floater_move(call, sizes, &from, &to)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "floater_move item_size %ld\n", static_cast<long>(sizes[0]));
    print_script_line(line);
    print_string_data(from);
    std::snprintf(line, sizeof line, "  floater_move2 to_size %ld\n", static_cast<long>(sizes[1]));
    print_script_line(line);
    print_string_data(to);
    return true;
}

bool execute_floater_move_token(const script_call& call) {
    int32_t sizes[2] = {};
    std::string from, to;
    if (!read_floater_move(call, sizes, &from, &to)) return false;
    picture* layer = find_layer_by_path_text(from);
    // The target is looked up only when the layer was found; node_named_by turns a null target
    // into a null node, and the move is then skipped.
    picture* target = layer != nullptr ? find_layer_by_path_text(to) : nullptr;
    list_node* after = node_named_by(to, target);
    if (layer != nullptr && layer != current_canvas && after != nullptr) move_layer_after(layer, after);
    // Records the paths as they were read. Making them anew at this point would name the layer's
    // new place. The token is passed on even when no move took place.
    write_floater_move_token(nullptr, from, to);
    return true;
}

// Both flags must be 0 or 1 in the text. The path follows the line as item_size bytes.
bool compile_list_attributes_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t open = 0, visible = 0;
    int32_t n = 0;
    std::string path;
    if (!parse_short_arg(cursor, "open", &open, 0, 1) ||
        !parse_short_arg(cursor, "visible", &visible, 0, 1) ||
        !parse_long_arg(cursor, "item_size", &n, 0, kMostPathBytes) || !expect_end_of_line(cursor) ||
        !read_string_data(cursor, n, &path))
        return false;
    write_list_attributes_token(call.session, path, open != 0, visible != 0);
    return true;
}

bool read_list_attributes(const script_call& call, uint8_t flags[2], int32_t* n, std::string* path) {
    script_session* session = call.session;
    if (session == nullptr || session_get_bytes(session, flags, 2, script_data_raw) != session_read_ok ||
        session_get_bytes(session, n, 4, script_data_long) != session_read_ok)
        return false;
    // Widened to 64 bits before adding, so a size near the 32-bit limit cannot overflow. The sign
    // and the padded total are then checked before any text is read.
    const int64_t used = int64_t(kListAttributesHeader) + *n;
    if (*n < 0 || padded_length(used) != call.token->length) return false;
    return read_text(session, *n, path) &&
           (used == call.token->length ||
            session_get_bytes(session, nullptr, 1, script_data_raw) == session_read_ok);
}

bool print_list_attributes_token(const script_call& call) {
    uint8_t flags[2] = {};
    int32_t n = 0;
    std::string path;
    if (!read_list_attributes(call, flags, &n, &path)) return false;
    char line[96];
    std::snprintf(line, sizeof line, "floater_list_attributes open %d visible %d item_size %ld\n", flags[0],
                  flags[1], static_cast<long>(n));
    print_script_line(line);
    print_string_data(path);
    return true;
}

bool execute_list_attributes_token(const script_call& call) {
    uint8_t flags[2] = {};
    int32_t n = 0;
    std::string path;
    if (!read_list_attributes(call, flags, &n, &path)) return false;
    picture* layer = find_layer_by_path_text(path);
    // A path that finds no layer, or finds the document itself, changes nothing, but the token is
    // still recorded below with its flags brought to 0 or 1.
    if (layer != nullptr && layer != current_canvas)
        set_layer_open_and_visible(layer, flags[0] != 0, flags[1] != 0);
    write_list_attributes_token(nullptr, path, flags[0] != 0, flags[1] != 0);
    return true;
}

// Both method commands are short-value slots: they share the general compile and print functions
// and differ only in number, name and the execute function that applies the value.
constexpr script_command kCompositingMethod{.number = kCompositeMethodSlot,
                                            .kind = script_key_short_slot,
                                            .names = {"compositing_method"},
                                            .unique_names = true,
                                            .layout = {token_short_value},
                                            .compile = compile_short_value_line,
                                            .print = print_short_value_token,
                                            .execute = execute_compositing_method_token};
constexpr script_command kDepthMethod{.number = kDepthMethodSlot,
                                      .kind = script_key_short_slot,
                                      .names = {"depth_compositing_method"},
                                      .unique_names = true,
                                      .layout = {token_short_value},
                                      .compile = compile_short_value_line,
                                      .print = print_short_value_token,
                                      .execute = execute_depth_method_token};
constexpr script_command kFloatingOpacity{.number = kOpacityCommand,
                                          .flags = opcode_needs_document | opcode_needs_layer,
                                          .names = {"floating_opacity"},
                                          .layout = {token_exactly, 4},
                                          .compile = compile_floating_opacity_line,
                                          .print = print_floating_opacity_token,
                                          .execute = execute_floating_opacity_token};
// The smallest payload is 8 bytes: 6 for the three values and 2 for an empty name, which is a
// length byte of zero and one byte more.
constexpr script_command kNameAndOptions{
    .number = kNameAndOptionsCommand,
    .flags = opcode_needs_document | opcode_needs_layer | kNameOptionsExtraFlag,
    .names = {"floating_name_and_options"},
    .layout = {token_at_least, kNameOptionsHeader + 2 - kScriptTokenHeaderSize},
    .compile = compile_name_and_options_line,
    .print = print_name_and_options_token,
    .execute = execute_name_and_options_token};
// No payload at all, because open or closed is carried in the header's extra field.
constexpr script_command kOpenGroup{.number = kOpenGroupCommand,
                                    .flags = opcode_needs_document | opcode_needs_layer,
                                    .names = {"floating_open_group", "floating_close_group"},
                                    .alias_name = 0,
                                    .layout = {token_exactly, 0},
                                    .compile = compile_opcode_with_alias,
                                    .print = print_open_group_token,
                                    .execute = execute_open_group_token};
// At least the two 4-byte sizes. The exact total depends on the paths and is checked by
// read_floater_move.
constexpr script_command kFloaterMove{.number = kFloaterMoveCommand,
                                      .flags = opcode_needs_document,
                                      .names = {"floater_move"},
                                      .layout = {token_at_least, kMoveHeader - kScriptTokenHeaderSize},
                                      .compile = compile_floater_move_line,
                                      .print = print_floater_move_token,
                                      .execute = execute_floater_move_token};
// At least 6 bytes, the two flags and the path size; read_list_attributes checks the full length
// against the path.
constexpr script_command kListAttributes{
    .number = kListAttributesCommand,
    .flags = opcode_needs_document,
    .names = {"floater_list_attributes"},
    .layout = {token_at_least, kListAttributesHeader - kScriptTokenHeaderSize},
    .compile = compile_list_attributes_line,
    .print = print_list_attributes_token,
    .execute = execute_list_attributes_token};

} // namespace

// Each of the entry points from here on hands its own table to run_script_command, along with its
// own address as the last argument. A new command needs both to match, or it would run under
// another command's entry point.
bool compositing_method_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias) {
    return run_script_command(kCompositingMethod, mode, session, token, context, alias,
                              compositing_method_command);
}

bool depth_method_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    return run_script_command(kDepthMethod, mode, session, token, context, alias, depth_method_command);
}

bool floating_opacity_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kFloatingOpacity, mode, session, token, context, alias,
                              floating_opacity_command);
}

bool name_and_options_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kNameAndOptions, mode, session, token, context, alias,
                              name_and_options_command);
}

bool open_group_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kOpenGroup, mode, session, token, context, alias, open_group_command);
}

bool floater_move_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    return run_script_command(kFloaterMove, mode, session, token, context, alias, floater_move_command);
}

bool list_attributes_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias) {
    return run_script_command(kListAttributes, mode, session, token, context, alias, list_attributes_command);
}
