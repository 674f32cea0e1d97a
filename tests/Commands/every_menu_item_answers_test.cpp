// Every enabled item of the started program's menu bar, chosen with a document open, answers the user: a
// dialog or a message shows (closed by Escape, as a user closes it), its check mark changes, or something the
// test reads changes (the documents, their layers, pixels, undo and view, the windows shown, the tool, the
// colours, the brush, the preferences, the texts and states of the menus). The items that may still do
// nothing are the rows of one table below, each with the owner whose work will make it answer; the table only
// shrinks: an item of the table that answers, or that is gone from the bar, fails the test until its row
// goes. One started program walks all the items, putting back one document after each; what each item gave is
// written into menus/answers.txt under the build folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AppShell/brush_engine_options.h"
#include "AppShell/document_commands.h"
#include "AppShell/document_zoom.h"
#include "AppShell/main_loop.h"
#include "AppShell/menu_choice.h"
#include "Base/general_prefs.h"
#include "AppShell/welcome_screen.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Brushes/brush_variant.h"
#include "Color/current_color_set.h"
#include "Color/current_colors.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/grid_overlay.h"
#include "Effects/annotation_display.h"
#include "Libraries/paper_grain.h"
#include "Pictures/floater_display_options.h"
#include "Shapes/shape_marquee.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Pictures/plane_access.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Tollix/tollix_platform.h"
#include "Platform/Win32/win32.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/tool_selection.h"
#include "Scripts/playback_state.h"
#include "SelectionOps/make_shape_command.h"
#include "SelectionOps/text_script_commands.h"
#include "Selections/layer_context_choices.h"
#include "Selections/selection_state.h"
#include "Selections/selection_commands.h"
#include "Shapes/shape_layer.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Scripts/script_recording.h"
#include "Scripts/undo_record.h"
#include "support/dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"
#include "support/sane_test_devices.h"
#include "support/url_recorder.h"

namespace {

// Items that do nothing today, by their place in the bar, with the owner (folder: command) whose work
// makes them answer. Rows go as their owners' work lands; none is added.
struct inert_item {
    const char* path;
    const char* owner;
};
const inert_item kInertItems[] = {
    {"File > Get Info...", "Commands: Get Info, an entry the command table keeps without work"},
    {"File > Libraries > Gradients > Edit Grad", "Libraries: Edit Grad"},
    {"File > Libraries > Gradients > Save Grad", "Libraries: Save Grad"},
    {"File > Libraries > Selections > Open Library...", "Selections: Open Library"},
    {"File > Libraries > Selections > List", "Selections: List"},
    {"File > Libraries > Selections > Thumbnails", "Selections: Thumbnails"},
    {"File > Libraries > Images > List",
     "Libraries: List, a view mode of an image list the program never has"},
    {"File > Libraries > Images > Thumbnails",
     "Libraries: Thumbnails, a view mode of an image list the program never has"},
    {"File > Brush Library > Restore Default Variant", "Brushes: Restore Default Variant"},
    {"Edit > Paste in Place", "Commands: Paste In Place, an entry the command table keeps without work"},
    {"Edit > Preferences > Function Keys...",
     "Commands: Function Keys, an entry the command table keeps without work"},
    {"Edit > Preferences > Palettes...", "AppShell: Palettes Prefs, kept without work"},
    {"Edit > Preferences > Windows...", "AppShell: Windows Prefs, kept without work"},
    {"Edit > Preferences > Undo...", "AppShell: Undo Prefs, kept without work"},
    {"Edit > Preferences > Shapes...", "AppShell: Shapes Prefs, kept without work"},
    {"Edit > Preferences > Internet...", "AppShell: Internet"},
    {"Edit > Preferences > Save Preferences", "AppShell: Save Prefs, kept without work"},
    {"Canvas > Surface Lighting...", "Effects: Surface Lighting"},
    {"Canvas > Annotate", "Pictures: Annotate"},
    {"Layers > Wet Layers > Wet Paint", "WetMedia: Wet Paint"},
    {"Brushes > Save Built Variant...", "Brushes: Save Built Variant"},
    {"Brushes > Strokes > Record Stroke", "Strokes: only arms the next stroke"},
    {"Brushes > Align to Path", "BrushControls: Align to Path"},
    {"Select > Auto Select", "Commands: Auto Select, an entry the command table keeps without work"},
    {"Select > Stroke Selection",
     "Commands: Stroke Selection, an entry the command table keeps without work"},
    {"Shapes > Set Duplicate Transform",
     "Commands: Set Duplicate Transform, an entry the command table keeps without work"},
    {"Shapes > Shapes...", "Commands: Shapes Prefs, an entry the command table keeps without work"},
    {"Effects > Tonal Control > Adjust Colors", "Effects: Adjust Colors"},
    {"Effects > Tonal Control > Adjust Selected Colors", "Effects: Adjust Selected Colors"},
    {"Effects > Tonal Control > Correct Colors", "Effects: Correct Colors"},
    {"Effects > Tonal Control > Negative", "Effects: Negative"},
    {"Effects > Tonal Control > Posterize", "Effects: Posterize"},
    {"Effects > Tonal Control > Video Legal Colors", "Effects: Video Legal Colors"},
    {"Effects > Tonal Control > Posterize Using Color Set", "Effects: Posterize Using Color Set"},
    {"Effects > Tonal Control > Spot Color", "Effects: Spot Color"},
    {"Effects > Tonal Control > Color Overlay", "Effects: Color Overlay"},
    {"Effects > Surface Control > Apply Screen", "Effects: Apply Screen"},
    {"Effects > Surface Control > Dye Concentration", "Effects: Dye Concentration"},
    {"Effects > Surface Control > Image Warp", "Effects: Image Warp"},
    {"Effects > Surface Control > Quick Warp", "Effects: Quick Warp"},
    {"Effects > Surface Control > Distress", "Effects: Distress"},
    {"Effects > Focus > Camera Motion Blur", "Effects: Camera Motion Blur"},
    {"Effects > Focus > Depth Of Field", "Effects: Depth Of Field"},
    {"Effects > Focus > Glass Distortion", "Effects: Glass Distortion"},
    {"Effects > Focus > Motion Blur", "Effects: Motion Blur"},
    {"Effects > Focus > Super Soften", "Effects: Super Soften"},
    {"Effects > Focus > Zoom Blur", "Effects: Zoom Blur"},
    {"Effects > Esoterica > Apply Marbling", "Effects: Apply Marbling"},
    {"Effects > Esoterica > Blobs", "Effects: Blobs"},
    {"Effects > Esoterica > Custom Tile", "Effects: Custom Tile"},
    {"Effects > Esoterica > Grid Paper", "Effects: Grid Paper"},
    {"Effects > Esoterica > Growth", "Effects: Growth"},
    {"Effects > Esoterica > Maze", "Effects: Maze"},
    {"Effects > Esoterica > Place Elements", "Effects: Place Elements"},
    {"Effects > Esoterica > Pop Art Fill", "Effects: Pop Art Fill"},
    {"Effects > Esoterica > Make Mosaic", "Effects: Make Mosaic"},
    {"Effects > Esoterica > Make Tesselation", "Effects: Make Tesselation"},
    {"Effects > Objects > Create Drop Shadow",
     "Strokes: Create Drop Shadow, a menu command the script command leaves without work"},
    {"Effects > Objects > Artistic Effect", "Effects: Artistic Effect"},
    {"Effects > Orientation > Distort", "EditOps: Distort"},
    {"Color > Standard Colors", "Color: Standard Colors"},
    {"Color > Show Color Info as RGB", "Color: Show Color Info as RGB"},
    {"Window > Arrange Palettes > Save Layout...", "Palettes: Save Palette Layout, kept without work"},
    {"Window > Arrange Palettes > Delete Layout...", "Palettes: Remove Palette Layout, kept without work"},
    {"Window > Custom Palette > Organizer...", "Palettes: Custom Palette Organizer, kept without work"},
    {"Window > Color Palettes > Swatches", "Color: Swatches"},
    {"Window > Color Palettes > Color Info", "Color: Color Info"},
    {"Window > Color Palettes > Color Variability", "Color: Color Variability"},
    {"Window > Color Palettes > Color Expression", "Color: Color Expression"},
    {"Window > Text", "Commands: Toggle Text, an entry the command table keeps without work"},
};

// The drop-down states, texts and marks as the program sets them when each menu opens.
void open_all(HMENU menu) {
    layer_menu_opening(menu);
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
        if (HMENU sub = GetSubMenu(menu, i)) open_all(sub);
}

void open_bar() {
    update_edit_menu();
    draw_menu_bar();
    HMENU bar = GetMenu(g_shell.frame_window);
    for (int m = 0; bar && m < GetMenuItemCount(bar); ++m)
        open_all(GetSubMenu(bar, m));
    draw_menu_bar();
}

struct bar_item {
    std::string path;
    std::vector<int> at; // the title's place, then the item's in each menu down to it
    UINT command = 0;
    bool enabled = false, checked = false;
};

void collect(HMENU menu, const std::string& path, const std::vector<int>& at, std::vector<bar_item>* out) {
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        const std::string where = path + " > " + frame_menu_items::shown_text(menu, i);
        std::vector<int> here = at;
        here.push_back(i);
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (!(state & MF_GRAYED)) collect(sub, where, here, out);
            continue;
        }
        if (state & MF_SEPARATOR) continue;
        bar_item item;
        item.path = where;
        item.at = here;
        item.command = GetMenuItemID(menu, i);
        item.enabled = !(state & (MF_GRAYED | MF_DISABLED));
        item.checked = (state & MF_CHECKED) != 0;
        out->push_back(item);
    }
}

// Every item of the bar, its state read after its menus opened.
std::vector<bar_item> bar_items() {
    open_bar();
    std::vector<bar_item> items;
    HMENU bar = GetMenu(g_shell.frame_window);
    for (int m = 0; bar && m < GetMenuItemCount(bar); ++m)
        collect(GetSubMenu(bar, m), frame_menu_items::shown_text(bar, m), {m}, &items);
    // A second item of the same text in the same menu is told apart by its number.
    std::map<std::string, int> seen;
    for (bar_item& i : items)
        if (const int n = ++seen[i.path]; n > 1) i.path += " #" + std::to_string(n);
    return items;
}

// What the dialogs and windows shown while an item ran were.
struct shown_windows {
    int dialogs = 0, windows = 0, file_dialogs = 0;
};
shown_windows g_shown;

void on_window_shown(WindowPtr w) {
    if (!is_dialog_window(w)) {
        ++g_shown.windows;
        return;
    }
    ++g_shown.dialogs;
    // A user closes it with Escape (Cancel); a dialog without one ends when the input runs out.
    dialog_input::press_escape();
}

// The welcome screen runs a loop of its own: it is closed as it shows, as Escape closes it.
void on_welcome_shown() {
    ++g_shown.dialogs;
    close_welcome_dialog();
}

void on_file_dialog(layer_window*, const FileDialogRequest&) {
    ++g_shown.file_dialogs;
    dialog_input::press_escape();
}

uint64_t mix(uint64_t h, uint64_t v) {
    return (h ^ v) * 1099511628211ull;
}

// Half size: each zoom item of the View menu changes it.
constexpr Fixed kWalkZoom = 0x8000;

// A sample of a picture's pixels, every seventh row and column.
uint64_t pixel_sample(picture* p, int16_t width, int16_t height) {
    uint64_t h = 14695981039346656037ull;
    for (int16_t y = 0; y < height; y = int16_t(y + 7))
        for (int16_t x = 0; x < width; x = int16_t(x + 7))
            h = mix(h, get_picture_pixel_wrapped(p, x, y));
    return h;
}

size_t list_length(const list_node& head) {
    size_t n = 0;
    for (const list_node* e = head.next; e && e != &head && n < 100000; e = e->next)
        ++n;
    return n;
}

// Shapes and texts have a layer's header, not a picture's fields.
bool pixel_picture(const layer_header* l) {
    return l != nullptr && (l->kind == picture_kind_pixel || l->kind == picture_kind_plugin ||
                            l->kind == picture_kind_water_color || l->kind == picture_kind_liquid_ink);
}

// The selection's mask, sampled as the pixels are.
uint64_t selection_sample(canvas* c) {
    if (plane_database(c, plane_aux) == nullptr) return 0;
    uint64_t h = 14695981039346656037ull;
    for (int16_t y = 0; y < c->height; y = int16_t(y + 7))
        for (int16_t x = 0; x < c->width; x = int16_t(x + 7))
            h = mix(h, get_plane_value_wrapped(c, plane_aux, x, y));
    return h;
}

// Each layer of a list in order, with what the items change of it: its kind, name, place, flags, opacity
// and method, and its own content (a pixel layer's pixels, a shape's points and colours, a text's text); a
// group's layers follow it.
std::string layers_text(const list_node& head, int depth) {
    std::string out;
    size_t n = 0;
    for (const list_node* e = head.next; e && e != &head && n < 1000; e = e->next, ++n) {
        auto* l = reinterpret_cast<layer_header*>(const_cast<list_node*>(e));
        out += std::string(size_t(depth) * 2, ' ') + std::to_string(reinterpret_cast<uintptr_t>(l)) +
               " kind " + std::to_string(l->kind) + " \"" +
               std::string(reinterpret_cast<const char*>(l->name + 1), std::min<size_t>(l->name[0], 35)) +
               "\" at " + std::to_string(l->bounds.top) + "," + std::to_string(l->bounds.left) + "," +
               std::to_string(l->bounds.bottom) + "," + std::to_string(l->bounds.right) + " flags " +
               std::to_string(l->flags) + " selected " + std::to_string(l->selected) + " mask " +
               std::to_string(l->layer_mask != nullptr);
        uint64_t h = 14695981039346656037ull;
        if (l->kind == picture_kind_group) {
            out += "\n" + layers_text(static_cast<layer_group*>(l)->children, depth + 1);
            continue;
        }
        if (l->kind == picture_kind_shape) {
            const shape_layer* shape = as_shape(l);
            const auto* bytes = reinterpret_cast<const uint8_t*>(shape_points(shape));
            const int32_t held = shape_points_held(shape);
            for (size_t i = 0; bytes && held > 0 && i < size_t(held) * sizeof(path_point); ++i)
                h = mix(h, bytes[i]);
            h = mix(h, uint64_t(shape_fill_method(shape)) << 16 | uint16_t(shape_stroke_method(shape)));
        } else if (l->kind == picture_kind_text) {
            char text[256] = {};
            text_layer_source_text(as_text(l), text, sizeof text);
            out += " text \"" + std::string(text) + "\"";
        } else if (pixel_picture(l)) {
            auto* p = static_cast<picture*>(l);
            h = mix(pixel_sample(p, p->width, p->height), p->opacity);
            h = mix(h, uint64_t(uint16_t(p->composite_method)));
        }
        out += " content " + std::to_string(h) + "\n";
    }
    return out;
}

// A full undo list keeps its length when a step is added (the oldest goes): the newest step tells.
uint32_t newest_step_serial(const canvas* c) {
    if (c->undo_list.next == nullptr || c->undo_list.next == &c->undo_list) return 0;
    return reinterpret_cast<const undo_record*>(c->undo_list.next)->serial;
}

// What the test reads of the program, one line a subject, so that a difference names what changed.
std::map<std::string, std::string> program_state(const std::vector<bar_item>& items) {
    std::map<std::string, std::string> s;
    std::string docs;
    for (canvas* c : open_document_list()) {
        docs += std::to_string(reinterpret_cast<uintptr_t>(c)) + " " + std::to_string(c->width) + "x" +
                std::to_string(c->height) + " changed " + std::to_string(c->changed) + " file " +
                std::to_string(c->has_file) + " undo " + std::to_string(list_length(c->undo_list)) + "/" +
                std::to_string(newest_step_serial(c)) + "/" + std::to_string(list_length(c->redo_list)) +
                " layers " + std::to_string(list_length(c->children)) + " current " +
                std::to_string(reinterpret_cast<uintptr_t>(c->current_layer)) + " opacity " +
                std::to_string(pixel_picture(c->current_layer) ? c->current_layer->opacity : 0) + " pixels " +
                std::to_string(pixel_sample(c, c->width, c->height)) + "; ";
        s["view " + std::to_string(reinterpret_cast<uintptr_t>(c))] =
            std::to_string(c->zoom) + " " + std::to_string(c->scroll_origin_h) + "," +
            std::to_string(c->scroll_origin_v) + " " + std::to_string(c->view_angle) + " " +
            std::to_string(c->view_centre[0]) + "," + std::to_string(c->view_centre[1]) + " rulers " +
            std::to_string(c->rulers != nullptr) + " guides " + std::to_string(c->guides != nullptr) +
            " preview " + std::to_string(c->output_preview_on) + std::to_string(c->impasto_shown) +
            " paper " + std::to_string(c->paper_color) + " channel " +
            std::to_string(reinterpret_cast<uintptr_t>(c->current_channel)) + " channels " +
            std::to_string(list_length(c->channels));
    }
    s["documents"] = docs;
    if (canvas* c = current_canvas) {
        s["layers"] = layers_text(c->children, 0);
        s["selection"] =
            std::to_string(c->selection_active) + " " + std::to_string(c->selection_is_rect) + " " +
            std::to_string(c->selection_bounds.top) + "," + std::to_string(c->selection_bounds.left) + "," +
            std::to_string(c->selection_bounds.bottom) + "," + std::to_string(c->selection_bounds.right) +
            " feather " + std::to_string(c->feather) + " friskets " +
            std::to_string(list_length(c->friskets)) + " mask " + std::to_string(selection_sample(c));
    }
    s["current"] = std::to_string(reinterpret_cast<uintptr_t>(current_canvas));
    s["tool"] = std::to_string(current_tool_kind) + " " + std::to_string(get_brush_draw_style());
    s["colours"] = std::to_string(paint_colors.primary) + " " + std::to_string(paint_colors.secondary);
    s["colour set"] = std::to_string(g_color_set.count) + " modified " +
                      std::to_string(g_color_set.modified) + " locked " + std::to_string(g_color_set.locked);
    s["beeps"] = std::to_string(beep_count()); // a refusal a person hears
    s["brush"] = std::string(reinterpret_cast<const char*>(current_variant.variant_name + 1),
                             std::min<size_t>(current_variant.variant_name[0], 63)) +
                 " " + std::to_string(current_variant.radius) + " " +
                 std::to_string(current_variant.opacity) + " dab " + std::to_string(current_variant.dab_type);
    uint64_t prefs = 14695981039346656037ull;
    for (uint8_t b : general_prefs.bytes)
        prefs = mix(prefs, b);
    s["preferences"] = std::to_string(prefs);
    s["scripts"] = std::to_string(script_recording) + " " + std::to_string(playing);
    s["paper"] = std::string(reinterpret_cast<const char*>(current_paper_grain.paper_name + 1),
                             current_paper_grain.paper_name[0]) +
                 " inverted " + std::to_string(current_paper_grain.inverted) + " minimum " +
                 std::to_string(current_paper_grain.minimum);
    // The options the toggles of the menus keep.
    s["options"] = "drop with mask " + std::to_string(drop_with_mask) + " shape marquee " +
                   std::to_string(shape_marquee_shown) + " snap to grid " + std::to_string(snap_to_grid_on) +
                   " annotations " + std::to_string(annotations_shown);
    s["quit"] = std::to_string(g_app.quit) + " " + std::to_string(g_app.menu_capture_mode);
    std::string windows;
    for (WindowPtr w = get_window_list(); w; w = w->next) {
        if (!w->visible) continue;
        const Point o = port_global_origin(w);
        windows += std::to_string(reinterpret_cast<uintptr_t>(w)) + "@" + std::to_string(o.h) + "," +
                   std::to_string(o.v) + " " + std::to_string(w->port_rect.right - w->port_rect.left) + "x" +
                   std::to_string(w->port_rect.bottom - w->port_rect.top) + "; ";
    }
    s["windows"] = windows;
    // The page each palette shows: a palette shown at another of its pages is an answer.
    std::string pages;
    for (const palette_record* p : palette_list())
        if (p) pages += std::to_string(p->palette_id) + ":" + std::to_string(p->current_state_id) + " ";
    s["palette pages"] = pages;
    // The first two items of the Effects menu name the last two effects chosen, which is no answer when the
    // effect did nothing.
    std::string menus;
    for (const bar_item& i : items)
        if (!(i.path.rfind("Effects > ", 0) == 0 && i.at.size() == 2 && i.at[1] < 2))
            menus += i.path + (i.enabled ? "" : " (grey)") + (i.checked ? " (checked)" : "") + "\n";
    s["menus"] = menus;
    return s;
}

std::string differences(const std::map<std::string, std::string>& a,
                        const std::map<std::string, std::string>& b) {
    std::set<std::string> keys;
    for (const auto& [k, v] : a)
        keys.insert(k);
    for (const auto& [k, v] : b)
        keys.insert(k);
    std::string out;
    for (const std::string& k : keys) {
        auto ia = a.find(k), ib = b.find(k);
        if (ia == a.end() || ib == b.end() || ia->second != ib->second) {
            out += (out.empty() ? "" : ", ") + k;
            // Which item of the menus changed first, as the answer names it.
            if (k == "menus" && ia != a.end() && ib != b.end()) {
                size_t at = 0;
                while (at < ia->second.size() && at < ib->second.size() && ia->second[at] == ib->second[at])
                    ++at;
                const size_t line =
                    ib->second.rfind('\n', at) == std::string::npos ? 0 : ib->second.rfind('\n', at) + 1;
                out += " (" + ib->second.substr(line, ib->second.find('\n', line) - line) + ")";
            }
        }
    }
    return out;
}

// Found by its place: an item that says Show or Hide after what it toggles keeps its place, not its text.
const bar_item* find_item(const std::vector<bar_item>& items, const std::vector<int>& at) {
    for (const bar_item& i : items)
        if (i.at == at) return &i;
    return nullptr;
}

// Runs loop passes, without waiting, until the posted choice and input are taken, and two more for what
// they start.
void settle() {
    event_loop_state state{};
    const uint32_t choices = menu_choice_count();
    int quiet = 0;
    for (int i = 0; i < 40 && quiet < 2; ++i) {
        state.sleep = 0;
        if (!run_event_loop_pass(&state)) return;
        if (i >= 1 && menu_choice_count() != choices && !display::current().has_pending()) ++quiet;
    }
}

// The item the walk chooses after every other.
const std::string kQuitItem = "File > Quit";

// An ordinary untitled document of the size the quick new document has (the quick form makes the brush
// lab's document, whose panel and background are the lab's own).
bool new_walk_document() {
    return create_new_document(354, 433, 72.0, 1, 1, 1, 0xFFFFFF, 0);
}

// Paint on the paper of the walk's first document, for the items that change pixels.
uint64_t g_painted = 0;
void paint(canvas* c) {
    fill_picture_rect(c, Rect{0, 0, c->height, c->width}, c->paper_color, false, false);
    fill_picture_rect(c, Rect{20, 30, 120, 200}, 0x00C03020, false, false);
    g_painted = pixel_sample(c, c->width, c->height);
}

// After an item: the program running and the walk's two documents open, the first current, painted and at
// half size, as the walk started (an item that closed one has a new one made in its place).
void put_back(std::vector<canvas*>& documents) {
    settle();
    g_app.quit = 0;
    g_app.menu_capture_mode = 0;
    for (canvas* c : std::vector<canvas*>(open_document_list())) {
        if (std::find(documents.begin(), documents.end(), c) != documents.end()) continue;
        activate_document(c);
        c->changed = 0;
        c->thumbnails_dirty = 0;
        (void)close_current_document();
        settle();
    }
    // Which of the walk's documents are gone is judged before any is made again: a new document may
    // take the address of one that closed, and would then pass for it (the program's allocator reuses
    // freed memory at once where the sanitizers' does not).
    std::vector<canvas**> gone;
    for (canvas*& kept : documents) {
        const std::vector<canvas*>& open = open_document_list();
        if (std::find(open.begin(), open.end(), kept) == open.end()) gone.push_back(&kept);
    }
    for (canvas** kept : gone) {
        ASSERT_TRUE(new_walk_document());
        settle();
        *kept = current_canvas;
    }
    if (current_canvas != documents.front()) {
        activate_document(documents.front());
        settle();
    }
    if (current_canvas->zoom != kWalkZoom) set_document_zoom(kWalkZoom, nullptr);
    if (pixel_sample(current_canvas, current_canvas->width, current_canvas->height) != g_painted)
        paint(current_canvas);
}

std::string answers_file() {
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    const std::string folder = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/menus";
    std::filesystem::create_directories(folder);
    return folder + "/answers.txt";
}

// Chooses the item as the bar's tracking hands a chosen item to the program; what it gave, empty for
// nothing.
std::string choose(const bar_item& item, const std::vector<bar_item>& before_items,
                   std::vector<bar_item>* after_items) {
    const std::map<std::string, std::string> before = program_state(before_items);
    const int alerts_before = layer_alerts_shown(nullptr);
    g_shown = shown_windows{};
    set_welcome_shown_hook(on_welcome_shown);
    post_menu_command(item.command);
    settle();
    *after_items = bar_items();
    const bar_item* after_item = find_item(*after_items, item.at);
    const std::map<std::string, std::string> after = program_state(*after_items);
    if (layer_alerts_shown(nullptr) > alerts_before) return "a message";
    if (g_shown.dialogs > 0 || g_shown.file_dialogs > 0) return "a dialog";
    if (after_item && after_item->checked != item.checked) return "a check mark";
    if (g_shown.windows > 0) return "a window shown";
    if (const std::string changed = differences(before, after); !changed.empty())
        return "a change of " + changed;
    return {};
}

// The states the walk chooses items in, each made on the walk's first document where it does not hold.
bool as_put_back(canvas*) {
    return true;
}

bool current_kind_is(const canvas* c, int16_t kind) {
    return c->current_layer != nullptr && c->current_layer->kind == kind;
}

// The pixel layers of the list that holds the current layer (the document's own list when the canvas is
// current), lowest first.
std::vector<picture*> pixel_layers(canvas* c) {
    list_node* head = &c->children;
    auto in_list = [](list_node* h, const layer_header* l) {
        for (list_node* e = h->next; e && e != h; e = e->next)
            if (reinterpret_cast<layer_header*>(e) == l) return true;
        return false;
    };
    std::vector<list_node*> lists{head};
    for (size_t i = 0; i < lists.size() && c->current_layer && !in_list(head, c->current_layer); ++i) {
        head = lists[i];
        if (in_list(head, c->current_layer)) break;
        for (list_node* e = head->next; e && e != head; e = e->next)
            if (auto* l = reinterpret_cast<layer_header*>(e); l->kind == picture_kind_group)
                lists.push_back(&static_cast<layer_group*>(l)->children);
    }
    std::vector<picture*> out;
    for (list_node* e = head->next; e && e != head; e = e->next)
        if (auto* l = reinterpret_cast<layer_header*>(e); l->kind == picture_kind_pixel)
            out.push_back(static_cast<picture*>(l));
    return out;
}

// The middle of three pixel layers with paint on them, current: the layer order items have a layer
// above and below it to go past.
bool pixel_layer_current(canvas* c) {
    std::vector<picture*> layers = pixel_layers(c);
    for (uint32_t colour : {0x002050C0u, 0x0030A040u, 0x00C0A020u}) {
        if (layers.size() >= 3) break;
        // The new layers join the list of a pixel layer already current, else the document's own.
        if (!current_kind_is(c, picture_kind_pixel)) {
            deselect_layers(c, 1);
            layers = pixel_layers(c);
        }
        if (!create_new_layer(false, true, 0) || !current_kind_is(c, picture_kind_pixel)) {
            return false;
        }
        const int16_t at = int16_t(layers.size() * 20);
        fill_picture_rect(c->current_layer,
                          Rect{int16_t(40 + at), int16_t(60 + at), int16_t(100 + at), int16_t(160 + at)},
                          colour, true, false);
        layers = pixel_layers(c);
    }
    if (layers.size() < 3) {
        return false;
    }
    // The one layer selected and none locked (an item before may have selected or locked them).
    for (picture* l : layers)
        l->flags &= ~layer_flag_locked;
    select_layer(c, layers[1], false, false, false);
    return c->current_layer == layers[1];
}

// A rectangle selected inside the canvas, the canvas itself current (the layers' own items had their turn
// in the state before).
bool selection_made(canvas* c) {
    if (c->current_layer != nullptr) deselect_layers(c, 1);
    if (c->current_layer != nullptr) return false;
    if (c->selection_active) return true;
    const Rect r{30, 40, 110, 180};
    return make_rectangle_selection(&r, 0, false) && c->selection_active;
}

// The current layer alone selected.
bool only_current_selected(canvas* c) {
    select_layer(c, c->current_layer, false, false, false);
    return true;
}

bool shape_layer_current(canvas* c) {
    if (current_kind_is(c, picture_kind_shape)) return only_current_selected(c);
    return make_shape(101, Rect{40, 50, 120, 170}, 0) && current_kind_is(c, picture_kind_shape);
}

bool text_layer_current(canvas* c) {
    if (current_kind_is(c, picture_kind_text)) return only_current_selected(c);
    text_layer* t = make_text_layer_at(c, 60 << 16, 80 << 16);
    if (t == nullptr || set_text(t->block, "Walk") < 0) return false;
    (void)relayout_text(t->block);
    return current_kind_is(c, picture_kind_text);
}

struct walk_state {
    const char* name;
    bool (*make)(canvas* c);
};
const walk_state kWalkStates[] = {
    {"two documents open", as_put_back},          {"a pixel layer current", pixel_layer_current},
    {"a selection made", selection_made},         {"a shape layer current", shape_layer_current},
    {"a text layer current", text_layer_current},
};

TEST(EveryMenuItemAnswersScenario, DISABLED_WithADocumentOpen) {
    // A dialog that never closes would hold the walk: it fails instead.
    alarm(600);
    const std::string root = program_scenario::private_environment();
    // The scanner items meet no device: what backends this machine has installed stays out of the walk.
    sane_test_devices::use("", false);
    ASSERT_TRUE(program_scenario::start_shell());
    // Two documents, for the items that go from one to the other; paint on the first one's paper, for the
    // items that change pixels; a tool in hand that no Tools item comes to first.
    std::vector<canvas*> documents;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(new_walk_document());
        settle();
        ASSERT_NE(current_canvas, nullptr);
        documents.push_back(current_canvas);
    }
    canvas* painted = documents.front();
    const uint64_t paper = pixel_sample(painted, painted->width, painted->height);
    paint(painted);
    // The test reads the paint.
    ASSERT_NE(g_painted, paper);
    select_tool(tool_kind_layer_adjuster);
    put_back(documents);
    set_window_shown_observer(on_window_shown);
    set_file_dialog_observer(on_file_dialog);

    std::map<std::string, std::string> inert;
    for (const inert_item& row : kInertItems)
        if (*row.path) inert[row.path] = row.owner;
    std::set<std::string> inert_seen; // rows of items enabled as the walk starts

    // Pages the items open reach a recorder in place of the desktop's browser, which notes the item.
    std::optional<url_recorder> browser(std::in_place, root, "\"$WALK_ITEM\"");

    std::vector<std::pair<std::string, std::string>> answers; // path, what it gave (empty: nothing)
    std::set<std::string> chosen_paths;
    std::map<std::string, std::string> chosen_in; // path, the state it was chosen in
    std::vector<std::string> greyed_at_turn;
    // The states the walk goes through, in turn: an item is chosen in the first state in which it is enabled.
    // The first state is the two documents as put back, the layers the items before leave; each later one is
    // made again on the first document before every item, where the item before undid it.
    for (const walk_state& state : kWalkStates) {
        SCOPED_TRACE(state.name);
        // Each later state starts on a first document of its own, without the layers the items before left.
        if (&state != &kWalkStates[0]) {
            activate_document(documents.front());
            settle();
            current_canvas->changed = 0;
            current_canvas->thumbnails_dirty = 0;
            (void)close_current_document();
            settle();
        }
        put_back(documents);
        ASSERT_TRUE(state.make(current_canvas)) << "the walk cannot make " << state.name;
        settle();
        const std::vector<bar_item> first = bar_items();
        std::vector<bar_item> walk;
        for (const bar_item& i : first)
            if (i.enabled) {
                if (inert.count(i.path)) inert_seen.insert(i.path);
                if (!chosen_paths.count(i.path) && i.path != kQuitItem) walk.push_back(i);
            }
        if (&state == &kWalkStates[0]) {
            ASSERT_GT(walk.size(), 100u);
        }
        std::vector<bar_item> items = first;
        for (const bar_item& planned : walk) {
            // The items that name a document (the Window and Clone Source lists) had their turn with the
            // first state's documents: a later state's own document adds items of the same kind.
            if (&state != &kWalkStates[0] && planned.path.find(" @ ") != std::string::npos) continue;
            const bar_item* item = find_item(items, planned.at);
            // A Window item of a document brings it to the front: the walk's document in front is another one
            // (the walk's documents are made again under new names, so the item at the place is asked).
            if (item && planned.path.rfind("Window > ", 0) == 0 && current_canvas && current_canvas->window) {
                Str255 title{};
                get_window_title(static_cast<WindowPtr>(current_canvas->window), title);
                const std::string front(reinterpret_cast<const char*>(title + 1), title[0]);
                if (item->path == "Window > " + front)
                    for (canvas* other : documents)
                        if (other != current_canvas) {
                            activate_document(other);
                            settle();
                            items = bar_items();
                            item = find_item(items, planned.at);
                            break;
                        }
            }
            // An item the items before it greyed (a layer item once the canvas itself is current) cannot be
            // chosen now; a later state may give it its turn.
            if (!item || !item->enabled) {
                greyed_at_turn.push_back(planned.path);
                continue;
            }
            const bar_item chosen = *item;
            chosen_paths.insert(planned.path);
            chosen_in[planned.path] = state.name;
            const int16_t tool_before = current_tool_kind;
            const bool had_layer = current_canvas->current_layer != nullptr;
            const uint8_t changed_before = current_canvas->changed;
            setenv("WALK_ITEM", std::to_string(answers.size()).c_str(), 1);
            std::vector<bar_item> after;
            answers.emplace_back(planned.path, choose(chosen, items, &after));
            const std::string& answer = answers.back().second;
            // A toggle (a check mark, a palette shown or hidden) chosen again is put back.
            const bool toggled = answer == "a check mark" || answer.find("windows") != std::string::npos;
            if (toggled)
                if (const bar_item* again = find_item(after, chosen.at); again && again->enabled) {
                    post_menu_command(again->command);
                    settle();
                }
            put_back(documents);
            // An item that takes up another tool on the way (Delete Variant makes the next variant current,
            // which takes up the brush) leaves the items after it the tool they would have had; the Tools
            // items' own choices stay.
            if (planned.path.rfind("Tools > ", 0) != 0 && current_tool_kind != tool_before) {
                select_tool(tool_before);
                settle();
            }
            ASSERT_NE(current_canvas, nullptr) << "after " << planned.path;
            // An item that removes the current layer (Clear Layer Content) leaves the items after it a layer
            // and the document's changed state, as they would have had them.
            if (had_layer && current_canvas->current_layer == nullptr) {
                for (const bar_item& i : bar_items())
                    if (i.path == "Layers > New Layer") {
                        post_menu_command(i.command);
                        settle();
                    }
                ASSERT_NE(current_canvas->current_layer, nullptr) << "after " << planned.path;
                current_canvas->changed = changed_before;
            }
            ASSERT_TRUE(state.make(current_canvas))
                << "the walk cannot make " << state.name << " again after " << planned.path;
            settle();
            items = bar_items();
        }
    }
    // Quit shuts the program down (the tile pool, the pattern, the libraries): it comes last, when nothing
    // is chosen after it.
    for (const bar_item& i : bar_items())
        if (i.path == kQuitItem && i.enabled) {
            std::vector<bar_item> after;
            chosen_paths.insert(i.path);
            chosen_in[i.path] = "last";
            answers.emplace_back(i.path, choose(i, bar_items(), &after));
        }
    std::erase_if(greyed_at_turn, [&](const std::string& path) { return chosen_paths.count(path) != 0; });
    // The recorder runs in the background: an item that seemed to do nothing and should answer is waited
    // for (bounded) until its page is noted.
    auto note_pages = [&] {
        for (const std::string& line : browser->lines_now())
            if (const size_t i = size_t(std::atol(line.c_str())); !line.empty() && i < answers.size())
                if (answers[i].second.empty()) answers[i].second = "a page opened";
    };
    auto waiting = [&] {
        for (const auto& [path, answer] : answers)
            if (answer.empty() && !inert.count(path)) return true;
        return false;
    };
    note_pages();
    for (int i = 0; i < 500 && waiting(); ++i) {
        usleep(20000);
        note_pages();
    }
    browser.reset();

    std::ofstream report(answers_file());
    int silent = 0;
    for (const auto& [path, answer] : answers) {
        report << path << ": " << (answer.empty() ? "nothing" : answer) << " (" << chosen_in[path] << ")\n";
        silent += answer.empty();
        const auto row = inert.find(path);
        if (row != inert.end()) {
            EXPECT_TRUE(answer.empty()) << path << " now answers (" << answer << "): take its row ("
                                        << row->second << ") out of the table";
        } else {
            EXPECT_FALSE(answer.empty()) << path << " does nothing (" << chosen_in[path] << ")";
        }
    }
    for (const auto& [path, owner] : inert)
        EXPECT_TRUE(inert_seen.count(path))
            << path << " (" << owner << ") is no enabled item of the bar any more: take its row out";
    for (const std::string& path : greyed_at_turn)
        report << path << ": greyed when its turn came\n";
    std::printf("%zu enabled items chosen: %zu answered, %d did nothing (%zu rows in the table)\n",
                answers.size(), answers.size() - size_t(silent), silent, inert.size());
    set_window_shown_observer(nullptr);
    set_file_dialog_observer(nullptr);
    alarm(0);
}

TEST(EveryMenuItemAnswers, WithADocumentOpen) {
    program_scenario::run("EveryMenuItemAnswersScenario", "WithADocumentOpen");
}

} // namespace
