#include "Effects/drop_shadow.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Effects/elliptic_alpha_blur.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/layer_context_choices.h"
#include "Selections/selection_state.h"
#include "WetMedia/wet_layer_creation.h"

drop_shadow_values drop_shadow_settings;

namespace {

constexpr int32_t kTokenLength = 28;
constexpr uint16_t kCommandFlags = opcode_needs_document | opcode_needs_layer;
constexpr int16_t kGroupNameFormat = 258;
constexpr int16_t kShadowName = 259;
constexpr int16_t kUndoMemory = 249;
constexpr uint32_t kTransparentBlack = 0xFF000000u;
constexpr size_t kNameLimit = 32;

list_node* node_of(picture* l) {
    return reinterpret_cast<list_node*>(static_cast<layer_header*>(l));
}

std::string_view pname(const unsigned char* p) {
    return {reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], kNameLimit)};
}

// The group's name: the format of string 258 with the layer's name (both cut to 32 characters).
void name_group(picture* group, const picture* layer) {
    Str255 format{};
    get_indexed_pstring(format, kMessageList, kGroupNameFormat);
    std::string pattern(reinterpret_cast<const char*>(format + 1), format[0]);
    const size_t at = pattern.find("%s");
    std::string text = at == std::string::npos
                           ? std::string(pname(layer->name))
                           : pattern.substr(0, at) + std::string(pname(layer->name)) + pattern.substr(at + 2);
    set_pstring(group->name, text, kNameLimit + 1);
}

// A transformed image layer made with margins counts as not yet committed.
bool needs_commit(picture* layer) {
    return layer->kind != picture_kind_pixel || (layer->tile_aligned && layer->transform_mode > 0);
}

// Keeps the newest undo record from being discarded for memory while the shadow picture is made.
struct busy_newest_record {
    undo_record* record = newest_undo_record();
    uint8_t was = record != nullptr ? record->busy : 0;
    busy_newest_record() {
        if (record != nullptr) record->busy = 1;
    }
    ~busy_newest_record() {
        if (record != nullptr) record->busy = was;
    }
};

// The shadow picture of the layer before its blur: the layer's top bytes (or opaque black without its
// transparency) at the kernel's margin from the picture's top-left. Null when memory is short.
picture* shadow_picture(picture* layer, const Rect& k) {
    const int32_t lw = layer->bounds.right - layer->bounds.left;
    const int32_t lh = layer->bounds.bottom - layer->bounds.top;
    const int32_t height = (k.bottom - k.top) + lh;
    const int32_t width = (k.right - k.left) + lw;
    if (lw < 1 || lh < 1 || height > max_canvas_side || width > max_canvas_side) return nullptr;
    IPictureDatabase* source = slot_database(layer->image_plane);
    if (source == nullptr) return nullptr;
    picture* s = nullptr;
    {
        busy_newest_record keep;
        s = new_picture(static_cast<int16_t>(height), static_cast<int16_t>(width), kTransparentBlack);
    }
    IPictureDatabase* db = s != nullptr ? slot_database(s->image_plane) : nullptr;
    if (db == nullptr) {
        if (s != nullptr) release_picture(s);
        return nullptr;
    }
    std::unique_ptr<uint32_t[]> row(new (std::nothrow) uint32_t[static_cast<size_t>(lw)]);
    if (!row) {
        release_picture(s);
        return nullptr;
    }
    for (int32_t j = 0; j < lh; ++j) {
        source->pb_get(static_cast<short>(layer->bounds.top + j - layer->origin_v),
                       static_cast<short>(layer->bounds.left - layer->origin_h), static_cast<short>(lw),
                       row.get());
        for (int32_t x = 0; x < lw; ++x)
            row[static_cast<size_t>(x)] =
                layer->transparency_on ? (row[static_cast<size_t>(x)] & 0xFF000000u) : 0;
        db->pb_put(static_cast<short>(j - k.top), static_cast<short>(-k.left), static_cast<short>(lw),
                   row.get());
    }
    return s;
}

bool shadow_group_children(picture* group) {
    list_node* kids = layer_children(group);
    if (kids == nullptr) return true;
    for (list_node* n = kids->next; n != kids;) {
        list_node* next = n->next; // taken first: the child is replaced by its group
        if (!apply_drop_shadow(as_picture(as_layer(n)), false)) return false;
        n = next;
    }
    return true;
}

} // namespace

bool make_drop_shadow_layer(picture* layer) {
    canvas* c = current_canvas;
    const drop_shadow_values& v = drop_shadow_settings;
    Rect k{};
    if (c == nullptr || !shadow_kernel_bounds(v.radius, v.angle, v.thinness, &k)) return false;
    // The shadow's place must be a rectangle of 16-bit edges: an offset that would carry it past them
    // makes no shadow rather than one wrapped to the far side.
    const Rect& lb = layer->bounds;
    for (int32_t edge : {lb.top + k.top + v.dy, lb.left + k.left + v.dx, lb.bottom + k.bottom + v.dy,
                         lb.right + k.right + v.dx})
        if (edge < INT16_MIN || edge > INT16_MAX) return false;
    picture* s = shadow_picture(layer, k);
    if (s == nullptr) return false;
    const Rect whole{0, 0, s->height, s->width};
    if (!elliptic_alpha_blur(s, whole, v.radius, v.angle, v.thinness)) {
        set_user_abort_latched(false);
        release_picture(s);
        return false;
    }

    s->bounds = Rect{
        static_cast<int16_t>(lb.top + k.top + v.dy), static_cast<int16_t>(lb.left + k.left + v.dx),
        static_cast<int16_t>(lb.bottom + k.bottom + v.dy), static_cast<int16_t>(lb.right + k.right + v.dx)};
    s->origin_h = s->bounds.left;
    s->origin_v = s->bounds.top;
    s->selected = 0;
    s->transparency_on = 1;
    s->selection_mask_present = 1;
    Str255 shadow_name{};
    get_indexed_pstring(shadow_name, kMessageList, kShadowName);
    set_pstring(s->name, pname(shadow_name), kNameLimit + 1);
    s->opacity = v.opacity;
    s->depth = layer->depth;
    s->group_open = layer->group_open;
    s->channel_view = layer->channel_view;
    s->drawing_outside_selection = layer->drawing_outside_selection;
    s->drawing_limited = layer->drawing_limited;
    s->selection_bounds = whole;
    update_last_effect_items();
    invalidate_canvas_rect(c, &s->bounds);

    picture* g = new_layer_group();
    if (g == nullptr) {
        report_error(kUndoMemory);
        release_picture(s);
        return false;
    }
    g->group_open = 0;
    g->selected = layer->selected;
    layer->selected = 0;
    g->depth = layer->depth;
    name_group(g, layer);
    const bool was_current = c->current_layer == layer;

    undo_note_layer_added(g, nullptr);
    list_insert_after(node_of(layer), node_of(g));
    undo_note_layer_moved(layer);
    list_remove(node_of(layer));
    list_node* kids = layer_children(g);
    list_insert_after(kids, node_of(layer));
    undo_note_layer_added(s, nullptr);
    list_insert_after(kids, node_of(s));
    Rect lbounds{}, sbounds{};
    get_layer_bounds(layer, &lbounds);
    get_layer_bounds(s, &sbounds);
    g->bounds = rect_union(lbounds, sbounds);
    g->origin_h = g->bounds.left;
    g->origin_v = g->bounds.top;

    if (was_current) {
        c->current_preserve_transparency = 0;
        c->current_pick_up_color = 0;
        set_current_layer(c, g);
    }
    invalidate_layer_area(c, g);
    invalidate_canvas_rect(c, &g->bounds);
    c->thumbnails_dirty = 1;
    update_layer_controls(true);
    update_last_effect_items();

    if (!v.collapse) return true;
    list_node* before = node_of(g)->prev;
    const bool group_current = c->current_layer == g;
    picture* m = render_group_to_layer(g);
    if (m != nullptr) {
        undo_note_layer_added(m, nullptr);
        list_insert_after(node_of(g), node_of(m));
        undo_note_layer_removed(g, nullptr);
        undo_note_layer_removed(layer, nullptr);
        if (group_current) set_current_layer(c, nullptr);
        invalidate_canvas_rect(c, &m->bounds);
        return true;
    }
    report_error(kUndoMemory);
    list_remove(node_of(layer));
    list_remove(node_of(g));
    list_insert_after(before, node_of(layer));
    if (group_current) deselect_layers(c, 0);
    dispose_layer(g);
    return false;
}

bool apply_drop_shadow(picture* layer, bool top_level) {
    canvas* c = current_canvas;
    if (c == nullptr || layer == nullptr) return false;
    if (top_level) begin_command_undo(kCreateDropShadowCommand);
    if (layer->kind == picture_kind_group) {
        if (top_level && tree_needs_pixel_conversion(layer) && !confirm_pixel_conversion(layer)) return false;
        if (!shadow_group_children(layer)) return false;
        compute_group_bounds(layer);
        if (c->current_layer == layer) invalidate_layer_area(c, layer);
        update_edit_menu();
        return true;
    }
    if (needs_commit(layer)) {
        list_node* before = node_of(layer)->prev;
        if (!(top_level ? confirm_commit_layer(layer) : commit_layers(layer))) return false;
        layer = as_picture(as_layer(before->next));
        select_layer(c, layer, false, false, true);
    }
    if (!make_drop_shadow_layer(layer)) return false;
    update_edit_menu();
    return true;
}

void record_drop_shadow() {
    const drop_shadow_values& v = drop_shadow_settings;
    const script_token header{kCreateDropShadowCommand, 0, kTokenLength};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    const int16_t shorts[4] = {v.dx, v.dy, static_cast<int16_t>(v.collapse ? 1 : 0),
                               static_cast<int16_t>(v.opacity)};
    record_token(shorts, sizeof shorts, script_data_short);
    const float reals[3] = {v.radius, v.angle, v.thinness};
    record_token(reals, sizeof reals, script_data_float);
}

namespace {

bool compile(script_session* session, char** cursor) {
    int16_t dx = 0, dy = 0, collapse = 0;
    double opacity = 0, radius = 0, angle = 0, thinness = 0;
    if (cursor == nullptr || !parse_short_arg(cursor, "dx", &dx, -32767, 32767) ||
        !parse_short_arg(cursor, "dy", &dy, -32767, 32767) ||
        !parse_short_arg(cursor, "collapse", &collapse, 0, 1) ||
        !parse_double_arg(cursor, "opacity", &opacity, 0.0, 1.0) ||
        !parse_double_arg(cursor, "radius", &radius, 0.0, 1000.0) ||
        !parse_double_arg(cursor, "angle", &angle, 0.0, 6.283185307179586) ||
        !parse_double_arg(cursor, "thinness", &thinness, 0.01, 1.0) || !expect_end_of_line(cursor))
        return false;
    const double scaled = opacity * 65536.0 + 0.5;
    const uint16_t word = scaled >= 65536.0 ? 0xFFFF : static_cast<uint16_t>(scaled);
    const script_token header{kCreateDropShadowCommand, 0, kTokenLength};
    session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    const int16_t shorts[4] = {dx, dy, collapse, static_cast<int16_t>(word)};
    session_put_bytes(session, shorts, sizeof shorts, script_data_short);
    const float reals[3] = {static_cast<float>(radius), static_cast<float>(angle),
                            static_cast<float>(thinness)};
    session_put_bytes(session, reals, sizeof reals, script_data_float);
    return true;
}

// Reads the seven fields; with describe set each is announced with its position first.
bool read_fields(script_session* s, drop_shadow_values* v, bool describe) {
    auto at = [&](auto&& announce) {
        if (describe) announce(session_get_position(s));
    };
    int16_t shorts[4] = {};
    const int16_t short_index[4] = {259, 260, 261, 262};
    for (int i = 0; i < 4; ++i) {
        at([&](int32_t p) {
            if (i < 2)
                describe_short_range_param(short_index[i], p, 1, 0);
            else if (i == 2)
                describe_short_param(short_index[i], p);
            else
                describe_word_range_param(short_index[i], p, 0, 0xFFFF, 16, 1);
        });
        if (session_get_bytes(s, &shorts[i], 2, script_data_short) != session_read_ok) return false;
    }
    float reals[3] = {};
    const float lows[3] = {0.0f, 0.0f, 0.01f}, highs[3] = {1000.0f, 6.2831855f, 1.0f};
    const int32_t steps[3] = {0, 0, 0};
    const int16_t displays[3] = {0, 5, 0};
    for (int i = 0; i < 3; ++i) {
        at([&](int32_t p) {
            describe_fixed_range_param(static_cast<int16_t>(263 + i), p, lows[i], highs[i], steps[i],
                                       displays[i]);
        });
        if (session_get_bytes(s, &reals[i], 4, script_data_float) != session_read_ok) return false;
    }
    v->dx = shorts[0];
    v->dy = shorts[1];
    v->collapse = shorts[2] != 0 ? 1 : 0;
    v->opacity = static_cast<uint16_t>(shorts[3]);
    v->radius = reals[0];
    v->angle = reals[1];
    v->thinness = reals[2];
    return true;
}

} // namespace

namespace {

bool read_drop_shadow(const script_call& call, drop_shadow_values* v, bool describe) {
    return call.session != nullptr && read_fields(call.session, v, describe);
}

bool print_drop_shadow_token(const script_call& call) {
    drop_shadow_values v;
    if (!read_drop_shadow(call, &v, false)) return false;
    char line[200];
    std::snprintf(line, sizeof line,
                  "create_drop_shadow dx %d dy %d collapse %d opacity %5.3f radius %6.3f angle %7.2f "
                  "thinness %5.3f\n",
                  v.dx, v.dy, v.collapse, v.opacity / 65536.0, double(v.radius), double(v.angle),
                  double(v.thinness));
    print_script_line(line);
    return true;
}

bool execute_drop_shadow_token(const script_call& call) {
    drop_shadow_values v;
    if (!read_drop_shadow(call, &v, false)) return false;
    drop_shadow_settings = v;
    canvas* c = current_canvas;
    if (c != nullptr && c->current_layer != nullptr && apply_drop_shadow(c->current_layer, true))
        record_drop_shadow();
    return true;
}

bool describe_drop_shadow_token(const script_call& call) {
    drop_shadow_values v;
    return read_drop_shadow(call, &v, true);
}

constexpr script_command kCreateDropShadow{
    .number = kCreateDropShadowCommand,
    .flags = kCommandFlags,
    .names = {"create_drop_shadow"},
    .layout = {token_exactly, kTokenLength - kScriptTokenHeaderSize},
    .compile = [](const script_call& call) { return compile(call.session, call.cursor()); },
    .print = print_drop_shadow_token,
    .execute = execute_drop_shadow_token,
    .describe = describe_drop_shadow_token};

} // namespace

bool create_drop_shadow_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias) {
    return run_script_command(kCreateDropShadow, mode, session, token, context, alias,
                              create_drop_shadow_command);
}
