#include "Palettes/palette_manager.h"

#include <algorithm>
#include <cstring>

#include "Controls/monitor_manager.h"
#include "Controls/contents_manager.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Palettes/card_palettes.h"
#include "Palettes/edit_text_object.h"
#include "Palettes/icon_buttons.h"
#include "CommandRegistry/menu_registry.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_menu_bar.h"
#include "Palettes/palette_slider.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/program_widgets.h"
#include "Palettes/property_bar_widgets.h"
#include "Palettes/small_buttons.h"
#include "Palettes/tool_selection.h"
#include "Pictures/layer_pictures.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_theme.h"
#include "Platform/Win32/win32.h"

unsigned char function_key_commands[kFunctionKeys][4][64] = {};

namespace {

constexpr ResType kFunctionKeyType = 0x50464B59; // 'PFKY'
constexpr int32_t kFunctionTextField = 64;

int16_t preferences_file_ref() {
    ContentsManager* contents = ContentsManager::Instance();
    return contents ? contents->prefsFile.GetRefNum() : int16_t(-1);
}

struct restore_resource_file {
    int16_t ref = get_current_resource_file();
    ~restore_resource_file() { set_current_resource_file(ref); }
};

// Shows the palette in its first state: the size of that state (or of the record), the state's objects
// told they are current.
void open_in_state(palette_record* p, int16_t state_id) {
    p->current_state_id = state_id;
    p->current_state = state_id ? find_palette_state(p, state_id) : nullptr;
    if (state_id && !p->current_state) p->current_state_id = 0;
    if (p->current_state) {
        for (palette_obj* o : p->current_state->objects)
            o->show(true);
    }
    resize_palette_content(p, false);
}

constexpr int32_t kSnapReach = 16;
constexpr int32_t kNoSnap = 65535;
constexpr int16_t kPropertyBarGap = 6;

// Matches edge e with x: within reach, a closer match replaces the one found so far.
void match_edge(int32_t e, int32_t x, int32_t* distance, int32_t* offset, bool only_closer) {
    const int32_t d = x > e ? x - e : e - x;
    if (d > kSnapReach) return;
    if (only_closer && d >= *distance) return;
    *distance = d;
    *offset = x - e;
}

// The frame window's client area in global coordinates; false when there is no frame window.
bool frame_client_rect(Rect* out) {
    if (!g_shell.frame_window) return false;
    RECT client{};
    if (!GetClientRect(g_shell.frame_window, &client)) return false;
    POINT top_left{client.left, client.top}, bottom_right{client.right, client.bottom};
    ClientToScreen(g_shell.frame_window, &top_left);
    ClientToScreen(g_shell.frame_window, &bottom_right);
    *out = Rect{int16_t(top_left.y), int16_t(top_left.x), int16_t(bottom_right.y), int16_t(bottom_right.x)};
    return true;
}

} // namespace

snap_result snap_to_rect_edges(const Rect& r, const Rect& c, bool inside) {
    snap_result s;
    const int32_t P = inside ? c.right : c.left, Q = inside ? c.left : c.right;
    const int32_t S = inside ? c.bottom : c.top, T = inside ? c.top : c.bottom;
    // Spans overlap as closed intervals.
    if (r.top <= c.bottom && c.top <= r.bottom) {
        match_edge(r.right, P, &s.h_distance, &s.h_offset, false);
        match_edge(r.left, Q, &s.h_distance, &s.h_offset, false);
        if (s.h_distance != kNoSnap) {
            match_edge(r.top, S, &s.v_distance, &s.v_offset, false);
            match_edge(r.bottom, T, &s.v_distance, &s.v_offset, false);
        }
    }
    if (r.left <= c.right && c.left <= r.right) {
        match_edge(r.top, T, &s.v_distance, &s.v_offset, true);
        match_edge(r.bottom, S, &s.v_distance, &s.v_offset, true);
        if (s.v_distance != kNoSnap) {
            match_edge(r.left, P, &s.h_distance, &s.h_offset, false);
            match_edge(r.right, Q, &s.h_distance, &s.h_offset, false);
        }
    }
    return s;
}

bool snap_palette_rect(Rect* r) {
    if (!r) return true;
    struct candidate {
        Rect rect;
        bool inside;
    };
    std::vector<candidate> candidates;
    Rect frame{};
    if (frame_client_rect(&frame)) {
        frame.top = int16_t(frame.top - 1);
        frame.left = int16_t(frame.left - 1);
        candidates.push_back({frame, true});
    }
    const MonitorManager& monitors = MonitorManager::Instance();
    for (int i = 0; i < monitors.Count(); ++i)
        if (const Rect* m = monitors.GetMonitorRect(i)) candidates.push_back({*m, true});
    for (palette_record* p : palette_list()) {
        if (!p->window || !p->window->visible) continue;
        Rect whole{};
        get_window_bounds(p->window, window_bounds_with_frame, &whole);
        candidates.push_back({whole, false});
    }
    snap_result best;
    for (const candidate& c : candidates) {
        const snap_result s = snap_to_rect_edges(*r, c.rect, c.inside);
        if (s.h_distance < best.h_distance) {
            best.h_distance = s.h_distance;
            best.h_offset = s.h_offset;
        }
        if (s.v_distance < best.v_distance) {
            best.v_distance = s.v_distance;
            best.v_offset = s.v_offset;
        }
    }
    *r = Rect{int16_t(r->top + best.v_offset), int16_t(r->left + best.h_offset),
              int16_t(r->bottom + best.v_offset), int16_t(r->right + best.h_offset)};
    return true;
}

void arrange_docked_palettes() {
    palette_record* bar = palette_by_id(3);
    palette_record* side = palette_by_id(2);
    if (!bar || !side || !bar->window || !side->window) return;
    Rect f{};
    if (!frame_client_rect(&f)) return;
    Rect bar_frame{}, bar_content{}, side_frame{};
    get_window_bounds(bar->window, window_bounds_with_frame, &bar_frame);
    get_window_bounds(bar->window, window_bounds_content, &bar_content);
    get_window_bounds(side->window, window_bounds_with_frame, &side_frame);
    const bool bar_shown = bar->window->visible, side_shown = side->window->visible;
    const auto near_top = [&](const Rect& r) { return r.top >= f.top - 2 && r.top <= f.top + 2; };
    const bool bar_docked = (bar_shown || !side_shown) && near_top(bar_frame) &&
                            bar_frame.left >= f.left - 5 && bar_frame.left <= f.right + 5;
    const bool side_docked = (side_shown || !bar_shown) && near_top(side_frame) &&
                             side_frame.left >= f.left - 5 && side_frame.left <= f.right - 15;
    int32_t width = kPropertyBarWidth;
    if (bar_docked) {
        const int32_t thickness = (bar_frame.right - bar_frame.left) - (bar_content.right - bar_content.left);
        width = (f.right - f.left) - thickness - (side_docked ? side_frame.right - side_frame.left : 0);
        if (width < 1) width = 1;
    }
    // A narrower bar may wrap its pages into more rows, and so grow taller.
    if (width != bar->width) layout_property_bar(width);
    // The document area lies below a docked bar, or fills the frame's client area.
    if (HWND client = g_shell.client_window) {
        const int32_t frame_width = f.right - f.left, frame_height = f.bottom - f.top;
        if (bar_docked && bar_shown) {
            // Measured at the bar's own height, which the width change above may have set. The area
            // begins two pixels above the bar's frame bottom, so that its edge and the bar's meet, and
            // reaches the frame's bottom; the bar's title strip, where it has one, is counted in.
            get_window_bounds(bar->window, window_bounds_with_frame, &bar_frame);
            const int32_t bar_height = bar_frame.bottom - bar_frame.top;
            MoveWindow(client, 0, bar_height - 2, frame_width, frame_height - bar_height + 2, TRUE);
        } else {
            MoveWindow(client, 0, 0, frame_width, frame_height + 1, TRUE);
        }
    }
    if (bar_docked) {
        // The frame's top-left is where the bar's frame goes; move_window places the content.
        get_window_bounds(bar->window, window_bounds_with_frame, &bar_frame);
        get_window_bounds(bar->window, window_bounds_content, &bar_content);
        move_window(bar->window, int16_t(f.left + (bar_content.left - bar_frame.left)),
                    int16_t(f.top + (bar_content.top - bar_frame.top)), false);
        if (side_docked) {
            // The neighbour is as tall as the bar beside it, so that the two make one strip whatever
            // rows the bar wraps into.
            if (bar_shown && side->full_height != bar->full_height && !side->current_state) {
                side->full_height = bar->full_height;
                resize_palette_content(side, false);
                invalidate_palette(side);
                get_window_bounds(side->window, window_bounds_with_frame, &side_frame);
            }
            Rect side_content{};
            get_window_bounds(side->window, window_bounds_content, &side_content);
            move_window(side->window, int16_t(f.right - (side_frame.right - side_content.left)),
                        int16_t(f.top + (side_content.top - side_frame.top)), false);
        }
    }
}

namespace {

// The bar's objects as they wrap: a run of objects joined without gaps moves to the next row whole, and
// a divider ends a group of runs that goes to the next row whole when it fits in one.
struct bar_run {
    size_t first = 0, last = 0; // objects, inclusive
    int32_t width = 0;
    bool ends_group = false; // a divider ends it
};

std::vector<bar_run> bar_runs(const palette_state* s) {
    std::vector<bar_run> runs;
    for (size_t i = 0; i < s->objects.size(); ++i) {
        const palette_obj* o = s->objects[i];
        if (runs.empty() || !(s->objects[runs.back().last]->flags & kObjNoGapAfter) ||
            runs.back().last + 1 != i)
            runs.push_back(bar_run{i, i, 0, false});
        bar_run& r = runs.back();
        r.last = i;
        r.width += o->extent.right - o->extent.left;
        if (o->kind == palette_kind_vertical_divider) r.ends_group = true;
    }
    return runs;
}

// The height of a page of that many rows.
int32_t bar_page_height(int rows) {
    return rows == 1 ? kPropertyBarHeight : rows * kPropertyBarWrappedRow;
}

// Lays one page out at the width and answers its rows: one row when the page fits, else its groups each
// on the row where it fits whole, and a group wider than the bar wrapped run by run. In a bar of more rows
// (wrapped) a page of one row keeps to the first, in line with the first row of the pages that wrap.
int lay_out_bar_page(palette_state* s, int32_t width, bool wrapped_bar) {
    for (palette_obj* o : s->objects)
        o->FitContent();
    const std::vector<bar_run> runs = bar_runs(s);
    const auto gap_after = [&](const bar_run& r) {
        return s->objects[r.last]->flags & kObjNoGapAfter ? 0 : int32_t(kPropertyBarGap);
    };
    int32_t one_row = kPropertyBarGap;
    for (const bar_run& r : runs)
        one_row += r.width + gap_after(r);
    const bool wraps = one_row - (runs.empty() ? 0 : gap_after(runs.back())) > width;
    // Where each run goes, row and left edge; the objects are moved once the rows are known.
    std::vector<std::pair<int, int32_t>> places;
    int row = 0;
    int32_t x = kPropertyBarGap;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (wraps && x > kPropertyBarGap) {
            // A group begins here: it keeps to one row when it can.
            const bool starts_group = i == 0 || runs[i - 1].ends_group;
            int32_t need = runs[i].width;
            if (starts_group) {
                int32_t group = 0;
                for (size_t j = i; j < runs.size(); ++j) {
                    group += runs[j].width + (j > i ? gap_after(runs[j - 1]) : 0);
                    if (runs[j].ends_group) break;
                }
                if (group <= width - 2 * kPropertyBarGap) need = group;
            }
            if (x + need > width) {
                ++row;
                x = kPropertyBarGap;
            }
        }
        places.emplace_back(row, x);
        x += runs[i].width + gap_after(runs[i]);
    }
    const int rows = row + 1;
    const int32_t pitch = wraps || wrapped_bar ? kPropertyBarWrappedRow : kPropertyBarHeight;
    for (size_t i = 0; i < runs.size(); ++i) {
        x = places[i].second;
        for (size_t k = runs[i].first; k <= runs[i].last; ++k) {
            palette_obj* o = s->objects[k];
            const int32_t h = o->extent.bottom - o->extent.top;
            const int32_t top = places[i].first * pitch + std::max<int32_t>(0, (pitch - h) / 2);
            o->move_by(int16_t(x - o->extent.left), int16_t(top - o->extent.top));
            x += o->extent.right - o->extent.left;
        }
    }
    return rows;
}

} // namespace

void layout_property_bar(int32_t width) {
    palette_record* bar = palette_by_id(3);
    if (!bar) return;
    int rows = 1;
    for (palette_state* s : bar->states)
        rows = std::max(rows, lay_out_bar_page(s, width, false));
    // Every page takes the tallest page's height, so that changing tools leaves the bar and the
    // document area below it where they are.
    const int16_t height = int16_t(bar_page_height(rows));
    for (palette_state* s : bar->states) {
        lay_out_bar_page(s, width, rows > 1);
        s->compact_height = s->full_height = height;
        s->compact_width = s->width = int16_t(width);
    }
    bar->width = int16_t(width);
    bar->full_height = height;
    if (bar->window) {
        Rect port{};
        get_window_port_rect(bar->window, &port);
        if (port.right - port.left != width || port.bottom - port.top != height) {
            size_window(bar->window, int16_t(width), height);
            invalidate_palette(bar);
        }
    }
}

void get_object_command_name(const palette_obj* object, StringPtr out) {
    out[0] = 0;
    if (!object) return;
    // Type codes as stored in definitions; some have no name in the program's kind list.
    switch (static_cast<int>(object->kind)) {
    case 6:
    case 8:
    case 9:
    case 12:
    case 17:
    case 19:
    case 22:
    case 23:
    case 27:
    case 29:
        break;
    default:
        return;
    }
    // The kind code alone does not say which class holds the name: only the classes built with one answer.
    const unsigned char* name = nullptr;
    if (auto* button = dynamic_cast<const push_btn_object*>(object))
        name = button->command_name;
    else if (auto* slider = dynamic_cast<const slider_object*>(object))
        name = slider->command_name;
    else if (auto* field = dynamic_cast<const edit_text_object*>(object))
        name = field->command_name;
    else if (auto* two_state = dynamic_cast<const button_2_state_object*>(object))
        name = two_state->command_name;
    else if (auto* popup = dynamic_cast<const popup_object*>(object))
        name = popup->command_name;
    else if (auto* mini = dynamic_cast<const mini_btn_object*>(object))
        name = mini->command_name;
    else if (auto* notched = dynamic_cast<const narrow_slider_object*>(object))
        name = notched->command_name;
    else if (auto* box = dynamic_cast<const check_box_object*>(object))
        name = box->command_name;
    if (!name) return;
    const uint8_t n = uint8_t(name[0] > 63 ? 63 : name[0]);
    out[0] = n;
    std::memcpy(out + 1, name + 1, n);
}

std::vector<palette_record*>& palette_list() {
    static std::vector<palette_record*> list;
    return list;
}

std::vector<palette_record*>& palette_table() {
    static std::vector<palette_record*> table;
    return table;
}

palette_record* palette_by_id(int16_t id) {
    auto& t = palette_table();
    return id >= 0 && size_t(id) < t.size() ? t[size_t(id)] : nullptr;
}

void add_palette_to_list(palette_record* palette) {
    if (!palette || palette->palette_id < 0) return;
    palette_list().push_back(palette);
    auto& t = palette_table();
    if (t.size() <= size_t(palette->palette_id)) t.resize(size_t(palette->palette_id) + 1, nullptr);
    t[size_t(palette->palette_id)] = palette;
}

void remove_palette_from_list(palette_record* palette) {
    auto& l = palette_list();
    l.erase(std::remove(l.begin(), l.end(), palette), l.end());
    for (palette_record*& slot : palette_table())
        if (slot == palette) slot = nullptr;
}

void dispose_all_palettes() {
    release_standard_cards();
    std::vector<palette_record*> all = palette_list();
    for (palette_record* p : all) {
        remove_palette_from_list(p);
        free_palette_record(p);
    }
    palette_table().clear();
}

namespace {

// The menus a palette's menu bars title are menus of the menu list: those not in it yet are loaded with
// their item tables (so that a chosen item runs the command it names) and listed outside the bar.
void load_menu_bar_menus(const palette_record* p) {
    auto load_titles = [](const std::vector<palette_obj*>& objects) {
        for (const palette_obj* o : objects) {
            if (!o || o->kind != kMenuBarKind) continue;
            const auto* bar = static_cast<const menu_bar_object*>(o);
            for (int i = 0; i < std::clamp<int>(bar->menu_count, 0, kMenuBarTitles); ++i) {
                if (get_menu_by_id(bar->menu_ids[i])) continue;
                MenuHandle menu = load_menu(bar->menu_ids[i]);
                if (!menu) continue;
                build_menu_item_table(menu);
                insert_menu(menu, kHierarchicalMenu);
            }
        }
    };
    load_titles(p->objects);
    for (const palette_state* s : p->states)
        load_titles(s->objects);
}

} // namespace

bool load_all_palettes(int16_t file) {
    restore_resource_file restore;
    set_current_resource_file(file);
    const int16_t count = count_current_file_resources(kPaletteDefinitionType);
    if (count <= 0) return false;
    for (int16_t n = 1; n <= count; ++n) {
        prepare_desired_memory();
        palette_record* p = load_palette_definition(file, n);
        if (!p) continue;
        load_menu_bar_menus(p);
        invalidate_palette(p);
        // Which palettes show comes from the saved layout; without one they start hidden.
        bool visible = false;
        int16_t first_state = p->current_state_id;
        if (file == startup_resource_file) {
            switch (p->palette_id) {
            case 1:
                first_state = is_theme_active() ? 2 : 1;
                break;
            case 2:
            case 3:
                first_state = 0;
                break;
            case 4:
                first_state = 0;
                p->compact = 1;
                visible = false;
                break;
            default:
                break;
            }
        }
        open_in_state(p, first_state);
        set_palette_window_shown(p, visible);
        invalidate_palette(p);
    }
    // The brush is the tool in hand at start: the property bar shows its page.
    select_tool(tool_kind_brush);
    layout_property_bar(kPropertyBarWidth);
    arrange_docked_palettes();
    set_window_moving_hook(palette_moving_proc);
    return true;
}

std::vector<plugin_layer_icon>& plugin_layer_icons() {
    static std::vector<plugin_layer_icon> icons;
    return icons;
}

void init_plugin_layer_icons() {
    plugin_layer_icons().clear();
}

void register_plugin_layer_icon(Handle picture, uint8_t flag, ConstStringPtr name) {
    register_plugin_layer_icon_in(preferences_file_ref(), picture, flag, name);
}

void register_plugin_layer_icon_in(int16_t file, Handle picture, uint8_t flag, ConstStringPtr name) {
    constexpr ResType kDefaultIconType = 0x50494348; // 'PICH'
    constexpr ResType kIconType = 0x46534249;        // 'FSBI'
    plugin_layer_icon icon;
    icon.flag = flag;
    const uint8_t n = name ? uint8_t(name[0] > 63 ? 63 : name[0]) : 0;
    icon.name[0] = n;
    if (n) std::memcpy(icon.name + 1, name + 1, n);
    restore_resource_file restore;
    if (!picture) {
        if (startup_resource_file < 0) return;
        set_current_resource_file(startup_resource_file);
        picture = get_current_file_resource(kDefaultIconType, 1);
        if (!picture) return;
        detach_resource(picture);
    }
    icon.picture = picture;
    if (file >= 0) {
        set_current_resource_file(file);
        const int16_t id = int16_t(plugin_layer_icons().size() + 1);
        if (Handle old = get_current_file_resource(kIconType, id)) delete_resource(old);
        AddResource(picture, kIconType, id, icon.name);
        if (get_resource_error() == 0) {
            write_resource(picture);
            update_resource_file(file);
        }
    }
    plugin_layer_icons().push_back(icon);
}

void clear_function_keys() {
    std::memset(function_key_commands, 0, sizeof function_key_commands);
}

void load_function_keys() {
    load_function_keys_from(preferences_file_ref());
}

void load_function_keys_from(int16_t file) {
    if (file < 0) return;
    restore_resource_file restore;
    set_current_resource_file(file);
    for (int16_t key = 1; key <= kFunctionKeys; ++key) {
        Handle h = get_current_file_resource(kFunctionKeyType, key);
        // Only a whole block is used: its four texts stand at fixed places in 256 bytes.
        if (!h || !*h || get_resource_size(h) != kFunctionKeyBytes) continue;
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*h);
        for (int text = 0; text < 4; ++text) {
            const uint8_t* field = bytes + text * kFunctionTextField;
            unsigned char* out = function_key_commands[key - 1][text];
            const uint8_t n = uint8_t(field[0] > kFunctionTextField - 1 ? kFunctionTextField - 1 : field[0]);
            out[0] = n;
            std::memcpy(out + 1, field + 1, n);
        }
    }
}

void save_function_keys() {
    save_function_keys_to(preferences_file_ref());
}

void save_function_keys_to(int16_t file) {
    if (file < 0) return;
    restore_resource_file restore;
    set_current_resource_file(file);
    for (int16_t key = 1; key <= kFunctionKeys; ++key) {
        Handle h = get_current_file_resource(kFunctionKeyType, key);
        if (h && get_resource_size(h) != kFunctionKeyBytes) {
            delete_resource(h);
            h = nullptr;
        }
        if (!h) {
            h = NewHandleClear(kFunctionKeyBytes);
            if (!h) return;
            AddResource(h, kFunctionKeyType, key, reinterpret_cast<ConstStringPtr>("\0"));
            if (get_resource_error() != 0) {
                free_handle(h);
                return;
            }
        }
        uint8_t* bytes = reinterpret_cast<uint8_t*>(*h);
        std::memset(bytes, 0, kFunctionKeyBytes);
        for (int text = 0; text < 4; ++text) {
            const unsigned char* in = function_key_commands[key - 1][text];
            const uint8_t n = uint8_t(in[0] > kFunctionTextField - 1 ? kFunctionTextField - 1 : in[0]);
            bytes[text * kFunctionTextField] = n;
            std::memcpy(bytes + text * kFunctionTextField + 1, in + 1, n);
        }
        mark_resource_changed(h);
        write_resource(h);
        release_resource(h);
    }
    update_resource_file(file);
}

void copy_function_keys_out(uint8_t* buffer) {
    std::memcpy(buffer, function_key_commands, sizeof function_key_commands);
    buffer[sizeof function_key_commands] = 1;
}

void copy_function_keys_in(const uint8_t* buffer) {
    std::memcpy(function_key_commands, buffer, sizeof function_key_commands);
    for (auto& key : function_key_commands)
        for (auto& text : key)
            if (text[0] > kFunctionTextField - 1) text[0] = kFunctionTextField - 1;
    save_function_keys();
}
