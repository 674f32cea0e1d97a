#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/zoom_tool.h"

#include <algorithm>
#include <new>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "BrushLab/brush_lab_handler.h"
#include "BrushLab/brush_lab_window.h"
#include "Base/pending_change.h"
#include "Base/menu_state.h"
#include "Controls/contents_manager.h"
#include "AppShell/document_zoom.h"
#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Strokes/autopaint_playback.h"
#include "Strokes/stroke_marker.h"
#include "Shapes/brush_tool_kind.h"
#include "AppShell/document_scripts.h"
#include "AppShell/quit.h"
#include "AppShell/window_title.h"
#include "Controls/window_record.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Controls/alerts.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/zoom_controls.h"
#include "DocumentWindows/screen_mode.h"
#include "DocumentWindows/view_transform.h"
#include "Effects/marquee_outline_flag.h"
#include "Effects/stroke_services.h"
#include "FileFormats/frame_stack_file.h"
#include "FileFormats/frame_stack_operations.h"
#include "Palettes/palette_windows.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tool_cursor.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/playback_state.h"
#include "Selections/frisket.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Tollix/tollix_string.h"
#include "Platform/Win32/win32.h"

canvas* window_menu_documents[kMaxWindowDocuments] = {};
int16_t untitled_counter = 1;
layer_window* current_document_window = nullptr;

namespace {

constexpr int16_t kDocumentDefinition = 8;
constexpr int16_t kBrushLabDefinition = 3000;
constexpr int16_t kUntitledItem = 6; // of string list 1
constexpr int16_t kBrushLabNameList = 800;
constexpr int16_t kNewDocumentFolder = 2; // the contents manager's folder of new documents
constexpr int16_t kBarBand = 15;
constexpr int16_t kSmallestWindow = 100;
// The port's text: the frame's zoom field and labels.
constexpr int16_t kJapaneseFont = 1, kDocumentFont = 4, kDocumentTextSize = 9;
constexpr int16_t kHorizontalBar = 1;
constexpr int16_t kVerticalBar = 2;
// Palettes of the palette list that dock at the document area's edges.
constexpr int16_t kLeftPalette = 1;
constexpr int16_t kOptionRowsPalette = 3;
constexpr int16_t kFirstRightPalette = 6;

// The size factors tried in turn when a new window has to fit the document area.
constexpr double kSizeFactors[] = {1.0,       2.0 / 3.0,  0.5,        1.0 / 3.0,  0.25,  1.0 / 6.0,
                                   1.0 / 8.0, 1.0 / 12.0, 1.0 / 16.0, 1.0 / 20.0, 0.0425};

std::vector<canvas*>& documents() {
    static auto* list = new std::vector<canvas*>;
    return *list;
}

WindowPtr window_of(const canvas* c) {
    return static_cast<WindowPtr>(c->window);
}

void set_window_active(WindowPtr w, bool active) {
    if (!w) return;
    set_window_highlight(w, active);
    draw_document_window_frame(w);
}

// The title: the document's name, or the untitled text while it has none.
void document_title(const canvas* c, Str255 title) {
    if (c->file_name[0]) {
        std::memcpy(title, c->file_name, size_t(c->file_name[0]) + 1);
        return;
    }
    get_indexed_pstring(title, kMessageList, kUntitledItem);
}

// The Window menu lists ordinary documents in the order they were opened.
void list_in_window_menu(canvas* c) {
    int index = 0;
    for (canvas* d : documents()) {
        if (d == c) break;
        if (d->window && !d->is_brush_lab) ++index;
    }
    if (index >= kMaxWindowDocuments) return;
    for (int i = kMaxWindowDocuments - 1; i > index; --i)
        window_menu_documents[i] = window_menu_documents[i - 1];
    window_menu_documents[index] = c;
}

void remove_from_window_menu(const canvas* c) {
    for (int i = 0; i < kMaxWindowDocuments; ++i) {
        if (window_menu_documents[i] != c) continue;
        for (int j = i; j < kMaxWindowDocuments - 1; ++j)
            window_menu_documents[j] = window_menu_documents[j + 1];
        window_menu_documents[kMaxWindowDocuments - 1] = nullptr;
        return;
    }
}

// The front-most document window, else the newest document.
canvas* next_document() {
    if (WindowPtr w = front_document_window()) {
        if (canvas* c = document_of_window(w)) return c;
    }
    return documents().empty() ? nullptr : documents().back();
}

// Takes the window, its controls and its record away from the canvas; the canvas stays.
void dispose_document_window(canvas* c) {
    WindowPtr w = window_of(c);
    if (!w) return;
    // Screen mode belongs to this window: it ends with it, so nothing keeps pointing at a closed window.
    if (screen_mode_on && screen_mode_window == w) leave_screen_mode();
    if (window_record* record = get_window_record(w)) {
        record->detach(record);
        free_ptr(reinterpret_cast<Ptr>(record));
    }
    set_window_user_data(w, nullptr);
    // The bars are the window's controls: they go with it; the zoom slider is the program's own.
    dispose_zoom_slider(c);
    kill_controls(w);
    if (current_document_window == w) current_document_window = nullptr;
    set_port(nullptr);
    dispose_window(w);
    c->window = nullptr;
}

} // namespace

void make_untitled_name(unsigned char* buffer) {
    Str255 item{};
    get_indexed_pstring(item, kMessageList, kUntitledItem);
    char text[300];
    const int n =
        std::snprintf(text, sizeof text, "%s-%d", pstring_text(item).c_str(), int{untitled_counter});
    ++untitled_counter;
    const size_t length = std::min<size_t>(size_t(std::max(n, 0)), 63);
    buffer[0] = static_cast<unsigned char>(length);
    std::memcpy(buffer + 1, text, length);
}

canvas* new_document_record(int16_t width, int16_t height, double resolution, int16_t width_unit,
                            int16_t height_unit, int16_t resolution_unit, uint32_t paper_color,
                            const file_reference* file, bool fill) {
    // The canvas is always made filled with the paper, so the flag asks for nothing more.
    (void)fill;
    canvas* c = new_canvas(height, width, file, paper_color | 0xff000000u, false);
    if (!c) return nullptr;
    c->canvas_resolution = static_cast<float>(resolution);
    c->canvas_resolution_unit = resolution_unit;
    c->canvas_resolution_display_unit = resolution_unit;
    c->canvas_width_unit = width_unit;
    c->canvas_height_unit = height_unit;
    c->paper_color = paper_color;
    c->selection_from_friskets = 0;
    c->selection_mask_present = 0;
    c->drawing_outside_selection = 0;
    c->drawing_limited = 0;
    c->selection_active = 0;
    c->marquee_visible = 0;
    free_frisket_list(&c->friskets);
    return c;
}

void place_in_new_document_folder(file_reference* file) {
    ContentsManager* contents = ContentsManager::Instance();
    if (contents->IsInitialised()) {
        file->volume = contents->GetFolderVolume(kNewDocumentFolder);
        file->directory = contents->GetFolderDirID(kNewDocumentFolder);
    }
}

bool create_new_document(int16_t width, int16_t height, double resolution, int16_t width_unit,
                         int16_t height_unit, int16_t resolution_unit, uint32_t paper_color, int mode) {
    file_reference file{};
    if (mode <= 0) {
        make_untitled_name(file.name);
    } else {
        Str255 name{};
        get_indexed_pstring(name, kBrushLabNameList, 1);
        name[0] = std::min<unsigned char>(name[0], sizeof file.name - 1);
        std::memcpy(file.name, name, size_t(name[0]) + 1);
    }
    place_in_new_document_folder(&file);
    canvas* c = new_document_record(width, height, resolution, width_unit, height_unit, resolution_unit,
                                    paper_color, &file, true);
    if (!c) {
        report_error(message_no_memory_for_document);
        return false;
    }
    c->is_brush_lab = mode > 0 ? 1 : 0;
    // A canvas without its window is of no use to anyone: it goes, and the user hears why.
    if (!open_document_window(c)) {
        dispose_layer(c);
        report_error(message_no_memory_for_document);
        return false;
    }
    if (c->is_brush_lab) {
        auto* lab = new (std::nothrow) BLEventHandler(c, mode != 2);
        if (!lab) {
            close_document_window(c);
            dispose_layer(c);
            report_error(message_no_memory_for_document);
            return false;
        }
        c->brush_lab_handler = lab;
        lab->Activate(true, true);
    }
    return true;
}

Rect document_window_rect(const Rect& largest, double height, double width, int16_t bar_width,
                          int16_t bar_height) {
    const int32_t room_width = largest.right - largest.left;
    const int32_t room_height = largest.bottom - largest.top;
    for (double f : kSizeFactors) {
        const auto w =
            std::max<int32_t>(kSmallestWindow, static_cast<int32_t>(std::lround(width * f + bar_width)));
        const auto h =
            std::max<int32_t>(kSmallestWindow, static_cast<int32_t>(std::lround(height * f + bar_height)));
        if (w <= room_width && h <= room_height)
            return Rect{largest.top, largest.left, static_cast<int16_t>(largest.top + h),
                        static_cast<int16_t>(largest.left + w)};
    }
    return largest;
}

void get_document_area(Rect* out) {
    if (!out) return;
    *out = Rect{0, 0, 0, 0};
    HWND client = layer_client_window();
    if (!client) return;
    RECT r{0, 0, 0, 0};
    GetClientRect(client, &r);
    POINT origin{0, 0};
    ClientToScreen(client, &origin);
    Rect area{static_cast<int16_t>(r.top + origin.y), static_cast<int16_t>(r.left + origin.x),
              static_cast<int16_t>(r.bottom + origin.y), static_cast<int16_t>(r.right + origin.x)};
    // Docked palettes take their edge of the area: the first at the left, the tool option rows at the
    // top or bottom, the later ones at the right, side by side.
    auto docked = [](int16_t index, Rect* bounds) {
        WindowPtr w = palette_list_window(index);
        if (!w || !w->visible) return false;
        get_window_bounds(w, window_bounds_with_frame, bounds);
        return true;
    };
    Rect p{};
    if (docked(kLeftPalette, &p) && std::abs(p.left - area.left) <= 6) area.left = p.right;
    if (docked(kOptionRowsPalette, &p)) {
        if (std::abs(p.top - area.top) <= 2)
            area.top = p.bottom;
        else if (std::abs(p.bottom - area.bottom) <= 2)
            area.bottom = p.top;
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (int16_t i = kFirstRightPalette; i <= palette_list_count(); ++i) {
            if (!docked(i, &p) || std::abs(p.right - area.right) > 2 || area.right == p.left) continue;
            area.right = p.left;
            changed = true;
        }
    }
    *out = area;
}

bool open_document_window(canvas* c) {
    if (!c) return false;
    if (c->window) {
        activate_document(c);
        return true;
    }
    if (window_menu_documents[kMaxWindowDocuments - 1]) return false;
    erase_stroke_marker_for_brush_tools();
    auto* record = reinterpret_cast<window_record*>(alloc_ptr_clear(sizeof(window_record)));
    if (!record) {
        report_error(message_out_of_memory);
        return false;
    }
    init_window_record(record, wr_kind_document);
    // Linked to itself until attached, so that it can be detached whether or not a window list exists.
    record->make_empty(record, record);
    const bool lab = c->is_brush_lab != 0;
    const frame_insets& in = document_frame_insets[lab ? 1 : 0];

    // The largest client rectangle: the document area less the window's own frame and caption.
    Rect largest{};
    get_document_area(&largest);
    largest.top = static_cast<int16_t>(largest.top + 1);
    largest.left = static_cast<int16_t>(largest.left + 1);
    largest.right = static_cast<int16_t>(largest.right - (2 * GetSystemMetrics(SM_CXFRAME) + 1));
    largest.bottom = static_cast<int16_t>(
        largest.bottom - (2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + 1));
    const double zoom = (c->zoom > 0 ? c->zoom : 0x10000) / 65536.0;
    const double height = std::round(c->height * zoom), width = std::round(c->width * zoom);
    const auto bar_width = static_cast<int16_t>(GetSystemMetrics(SM_CXVSCROLL));
    const auto bar_height = static_cast<int16_t>(GetSystemMetrics(SM_CYHSCROLL));
    Rect bounds{};
    if (lab) {
        bounds = Rect{largest.top, largest.left,
                      static_cast<int16_t>(largest.top + 1 + height + bar_height + in.top + in.bottom),
                      static_cast<int16_t>(largest.left + 1 + width + bar_width + in.left + in.right)};
    } else {
        bounds = document_window_rect(largest, height, width, bar_width, bar_height);
    }

    Str255 title{};
    document_title(c, title);
    if (current_document_window) set_window_active(current_document_window, false);
    WindowPtr behind = backmost_toggle_window_before_documents();
    WindowPtr w = new_window(&bounds, title, !lab, lab ? kBrushLabDefinition : kDocumentDefinition,
                             behind ? behind : window_in_front(), true, nullptr);
    if (!w) {
        free_ptr(reinterpret_cast<Ptr>(record));
        if (current_document_window) set_window_active(current_document_window, true);
        return false;
    }
    // The rectangle is the client size with the whole window, frame and caption, at its corner.
    if (!screen_mode_on) {
        Rect outer{}, inner{};
        get_window_bounds(w, window_bounds_with_frame, &outer);
        get_window_bounds(w, window_bounds_content, &inner);
        move_window(w, static_cast<int16_t>(bounds.left + inner.left - outer.left),
                    static_cast<int16_t>(bounds.top + inner.top - outer.top), false);
    }
    record->attach(record, w);
    record->kind_data.document = c;
    c->window = w;

    Rect port{};
    get_window_port_rect(w, &port);
    c->content_rect = Rect{static_cast<int16_t>(port.top + in.top), static_cast<int16_t>(port.left + in.left),
                           static_cast<int16_t>(port.bottom - in.bottom - kBarBand),
                           static_cast<int16_t>(port.right - in.right - kBarBand)};
    c->view_anchor[0] = (int32_t{c->content_rect.left} + c->content_rect.right) << 15;
    c->view_anchor[1] = (int32_t{c->content_rect.top} + c->content_rect.bottom) << 15;
    c->view_centre[0] = int32_t{c->width} << 15;
    c->view_centre[1] = int32_t{c->height} << 15;
    c->view_angle = 0;
    c->zoom = 0x10000;
    c->view_rotation[0] = c->view_rotation[3] = 0x10000;
    c->view_rotation[1] = c->view_rotation[2] = 0;
    rebuild_canvas_view(c);
    if (lab)
        update_view_geometry(c, false);
    else
        set_scroll_space(c);

    {
        saved_port keep;
        set_port(w);
        text_font(QXIsJapanSystem() ? kJapaneseFont : kDocumentFont);
        set_text_size(kDocumentTextSize);
    }
    const Rect none{0, 0, 0, 0};
    // A bar that cannot be made leaves the window without scrolling; the frame code copes with that.
    (void)new_control(w, &none, nullptr, true, 0, 0, 0, scroll_bar_definition, kVerticalBar);
    (void)new_control(w, &none, nullptr, true, 0, 0, 0, scroll_bar_definition, kHorizontalBar);
    // A slider that cannot be made leaves the zoom to the field, the tools and the commands.
    if (!lab) (void)make_zoom_slider(c, w);
    position_scroll_bars(w);
    recenter_view(c);
    update_scroll_bars(w);
    update_window_title(w, c);
    c->changed = 0;

    documents().push_back(c);
    if (!lab) list_in_window_menu(c);
    set_window_active(w, true);
    make_document_current(c, w);
    if (!lab) zoom_to_fit();
    return true;
}

void close_document_window(canvas* c) {
    if (!c) return;
    end_pending_change();
    // A movie keeps its last frame and lets go of its file before its canvas can go.
    close_frame_stack(c);
    auto& list = documents();
    const bool was_open = std::find(list.begin(), list.end(), c) != list.end();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    // The lab's object goes before its window: nothing it listens to may reach a closed window.
    if (BLEventHandler* lab = brush_lab_handler_of(c)) {
        c->brush_lab_handler = nullptr;
        delete lab;
    }
    remove_from_window_menu(c);
    const bool was_current = current_canvas == c;
    dispose_document_window(c);
    // Nothing may go on pointing at a document that has gone.
    if (was_current) clear_stroke_target();
    if (clone_source_document == c) {
        clone_source_document = nullptr;
        clone_source = nullptr;
    }
    if (!was_open && !was_current) return;
    if (was_current || !current_canvas) {
        canvas* next = next_document();
        if (next && next->window) {
            bring_document_window_to_front(window_of(next));
            set_window_active(window_of(next), true);
        }
        make_document_current(next, next ? window_of(next) : nullptr);
    }
}

bool close_current_document() {
    canvas* c = current_canvas;
    if (!current_document_window || !c) return false;
    if (!playing) {
        if (c->frame_stack) {
            if (auto* stack = static_cast<frame_stack*>(c->frame_stack)) (void)store_current_frame(stack);
        } else if (!c->is_brush_lab && !ask_save_changes(c)) {
            return false;
        }
    }
    erase_stroke_marker_for_brush_tools();
    close_document_window(c);
    dispose_layer(c);
    return true;
}

void make_document_current(canvas* c, layer_window* window) {
    canvas* previous = current_canvas;
    current_document_window = c ? window : nullptr;
    current_canvas = c;
    // Control held over the document that was current stood for the layer adjuster there only.
    end_layer_tool_modifier_mode();
    follow_current_document();
    if (c && window) draw_document_window_frame(window);
    update_layers_palette();
    // The Auto-Painting palette's buttons answer only while a document is current.
    refresh_auto_paint_controls();
    redraw_element(kElementBrushDabPreview, false);
    update_rotation_element(false);
    dab_cursor_valid = 0;
    update_last_effect_items();
    if (previous != c) {
        if (BLEventHandler* lab = brush_lab_handler_of(previous)) lab->Activate(false, false);
        if (BLEventHandler* lab = brush_lab_handler_of(c)) lab->Activate(true, false);
    }
    if (previous && previous != c && previous->window) {
        Rect all{};
        get_window_port_rect(window_of(previous), &all);
        invalidate_window_rect(window_of(previous), &all);
    }
    if (window) {
        Rect all{};
        get_window_port_rect(window, &all);
        invalidate_window_rect(window, &all);
    }
    invalidate_marquee();
}

const std::vector<canvas*>& open_document_list() {
    return documents();
}

void activate_document(canvas* c) {
    if (!c || c == current_canvas) return;
    end_pending_change();
    if (screen_mode_on) leave_screen_mode();
    if (is_brush_tool_current()) erase_stroke_marker();
    if (current_document_window) set_window_active(current_document_window, false);
    if (c->window) {
        bring_document_window_to_front(window_of(c));
        set_window_active(window_of(c), true);
        // The layer's own active window follows, else an activation it still holds (the window that
        // came to the front when a dialog closed) would make that document current again.
        set_active_window(window_of(c));
    }
    make_document_current(c, window_of(c));
    // A recorded session follows which document the user works in.
    record_change_file(c->file_name);
}
