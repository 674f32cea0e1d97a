// The layer's open and save dialogs: real dialog windows with the current folder's list (folders first,
// then the files of the offered types), a name field that takes a name or a path, Open or Save, Cancel,
// the type popup of the save dialog and the New button of the open-or-new dialog. They run modally on the
// layer's input, injected or real.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_item_list.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_widget_drawing.h"
#include "Platform/Win32/win32.h"

namespace {

using dar_item_list::put16;
using dar_item_list::put_item;
using dar_item_list::to_handle;

// Items of the file dialogs, from 1.
constexpr int16_t kDefaultItem = 1; // Open or Save
constexpr int16_t kCancelItem = 2;
constexpr int16_t kPromptItem = 3;
constexpr int16_t kFolderItem = 4;
constexpr int16_t kListItem = 5;
constexpr int16_t kNameLabelItem = 6;
constexpr int16_t kNameItem = 7;
constexpr int16_t kTypeItem = 8;
constexpr int16_t kNewItem = 9;
constexpr int16_t kPreviewItem = 10; // the open dialog's preview column, when it has one
// The web-page button, when the dialog has one, is the item after the last of the others.

constexpr int16_t kWidth = 440, kHeight = 330, kRowHeight = 16;
// With a preview the dialog is wider by the preview's column, right of the list.
constexpr int16_t kPreviewWidth = 140;
constexpr Rect kPreviewBox{52, 440, 250, 572};
constexpr int16_t kLowestTop = 60; // below the frame's title and menu bar, with the dialog's title bar
constexpr Rect kListBox{52, 12, 212, 428};
// The list's scroll bar, inside its right edge.
constexpr int16_t kBarWidth = 16;
constexpr Rect kBarBox{53, int16_t(428 - 1 - kBarWidth), 211, 427};
// The row that leads to the folder above.
constexpr const char* kParentRow = "..";
constexpr int16_t kTypeMenuId = 31990;

struct DialogState {
    std::mutex lock;
    std::vector<OSType> offered_types; // set by set_file_dialog_types for the next dialog
    std::vector<std::string> offered_names;
    int16_t offered_selected = 0;
    FileDialogRequest last;
    file_dialog_observer observer = nullptr;
    std::string folder; // where the next dialog starts: the folder last chosen in
};

DialogState& dialog_state() {
    static DialogState* state = new DialogState;
    return *state;
}

struct row {
    std::string name;
    bool folder = false;
};

struct file_dialog {
    WindowPtr window = nullptr;
    bool save = false, offers_new = false, offers_browse = false;
    int16_t web_page_item = 0; // 0 without the web-page button
    std::vector<OSType> types;
    std::string folder;
    std::vector<row> rows;
    int selected = -1, top = 0;
    int last_click_row = -1;
    uint32_t last_click_when = 0;
    bool open_selected = false; // a row was double-clicked or activated by key
    ControlHandle bar = nullptr;  // the list's scroll bar
    open_preview_hook preview = nullptr;
};

// Length-prefixed text of a string (cut at 255 characters).
struct ptext {
    Str255 s{};
    explicit ptext(const std::string& text) { set_pstring(s, text); }
    const unsigned char* data() const { return s; }
};

file_dialog* g_dialog = nullptr; // the dialog running now (the dialogs are modal)

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool is_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}
std::string real_folder(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return {};
    return resolved;
}
std::string join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}
OSType type_of_file(const std::string& path) {
    FileReply probe;
    path_to_file_reply(path.c_str(), 0, 0, 0, 0, 0, &probe);
    return probe.good ? probe.type : kUnknownType;
}

// The folder's entries: folders first, then files of the offered types (all files when none are
// offered), each group in name order; hidden entries are left out.
void read_folder(file_dialog& d) {
    d.rows.clear();
    d.selected = -1;
    d.top = 0;
    std::vector<row> folders, files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(d.folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || name.size() > 255) continue;
        const std::string path = join(d.folder, name);
        if (is_folder(path)) {
            folders.push_back({name, true});
        } else if (d.types.empty() ||
                   std::find(d.types.begin(), d.types.end(), type_of_file(path)) != d.types.end()) {
            files.push_back({name, false});
        }
    }
    auto by_name = [](const row& a, const row& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), by_name);
    std::sort(files.begin(), files.end(), by_name);
    // Every folder but the root leads up first, so that any folder can be reached from any other.
    if (d.folder != "/") d.rows.push_back({kParentRow, true});
    d.rows.insert(d.rows.end(), folders.begin(), folders.end());
    d.rows.insert(d.rows.end(), files.begin(), files.end());
}

int visible_rows() {
    return (kListBox.bottom - kListBox.top - 4) / kRowHeight;
}

int last_top(const file_dialog& d) {
    return std::max(0, int(d.rows.size()) - visible_rows());
}

// The bar's range and thumb follow the list: a list that fits has nothing to scroll.
void update_bar(file_dialog& d) {
    if (!d.bar) return;
    set_control_maximum(d.bar, int16_t(std::min(last_top(d), 0x7FFF)));
    set_control_value(d.bar, int16_t(std::min(d.top, 0x7FFF)));
    set_control_highlight(d.bar, last_top(d) > 0 ? control_active : control_inactive);
}

void draw_list(WindowPtr dialog, int16_t) {
    file_dialog* d = g_dialog;
    if (!d || d->window != dialog) return;
    saved_port keep;
    set_port(dialog);
    dar_widgets::fill(kListBox, dar_widgets::field);
    dar_widgets::draw_edge(kListBox, false);
    {
        saved_clip clip;
        Rect inside = kListBox;
        inset_rect(&inside, 2, 2);
        if (d->bar) inside.right = int16_t(kBarBox.left - 1);
        set_clip_rect(&inside);
        for (int i = 0; i < visible_rows() && d->top + i < int(d->rows.size()); ++i) {
            const row& r = d->rows[size_t(d->top + i)];
            const Rect cell{int16_t(inside.top + i * kRowHeight), inside.left,
                            int16_t(inside.top + (i + 1) * kRowHeight), inside.right};
            const bool chosen = d->top + i == d->selected;
            if (chosen) dar_widgets::fill(cell, dar_widgets::selection);
            const std::string shown = r.folder ? r.name + "/" : r.name;
            dar_widgets::draw_text(ptext(shown).data(), int16_t(cell.left + 4),
                                   dar_widgets::centred_baseline(cell),
                                   chosen ? dar_widgets::selected_text : dar_widgets::text);
        }
    }
    update_bar(*d);
    if (d->bar) draw_control(d->bar);
}

void redraw_list(file_dialog& d) {
    if (d.window->visible) draw_list(d.window, kListItem);
}

// The selected row as a reply, for the preview: false for a folder or no selection.
bool selected_file(const file_dialog& d, FileReply* reply);

void draw_preview(WindowPtr dialog, int16_t) {
    file_dialog* d = g_dialog;
    if (!d || d->window != dialog || !d->preview) return;
    saved_port keep;
    set_port(dialog);
    saved_clip clip;
    set_clip_rect(&kPreviewBox);
    dar_widgets::fill(kPreviewBox, dar_widgets::face);
    FileReply reply{};
    d->preview(dialog, kPreviewBox, selected_file(*d, &reply) ? &reply : nullptr);
}

void redraw_preview(file_dialog& d) {
    if (d.preview && d.window->visible) draw_preview(d.window, kPreviewItem);
}

void show_folder(file_dialog& d) {
    const std::string shown =
        d.folder.size() > 255 ? "..." + d.folder.substr(d.folder.size() - 250) : d.folder;
    set_dialog_item_text(d.window, kFolderItem, ptext(shown).data());
}

void enter_folder(file_dialog& d, const std::string& folder) {
    d.folder = folder;
    read_folder(d);
    show_folder(d);
    redraw_list(d);
    redraw_preview(d);
}

void set_name(file_dialog& d, const std::string& name) {
    set_dialog_item_text(d.window, kNameItem, ptext(name).data());
    select_item_text(d.window, kNameItem, 0, 0x7FFF);
}

void select_row(file_dialog& d, int index) {
    if (d.rows.empty()) return;
    index = std::clamp(index, 0, int(d.rows.size()) - 1);
    d.selected = index;
    if (index < d.top) d.top = index;
    if (index >= d.top + visible_rows()) d.top = index - visible_rows() + 1;
    if (!d.rows[size_t(index)].folder) set_name(d, d.rows[size_t(index)].name);
    redraw_list(d);
    redraw_preview(d);
}

void scroll_to(file_dialog& d, int top) {
    top = std::clamp(top, 0, last_top(d));
    if (top == d.top) return;
    d.top = top;
    redraw_list(d);
}

// A press on the scroll bar: the arrows move a row and the track a page, again and again while the button
// is held; the thumb follows the mouse. The release is taken from the queue.
void track_bar(file_dialog& d, Point local) {
    const int16_t part = find_control(local, d.window, nullptr);
    const int grab = local.v;
    const int grabbed_top = d.top;
    const int track = (kBarBox.bottom - kBarBox.top) - 3 * kBarWidth;
    for (bool first = true;; first = false) {
        Point at = get_global_mouse();
        global_to_local(&at);
        switch (part) {
        case in_up_button: scroll_to(d, d.top - 1); break;
        case in_down_button: scroll_to(d, d.top + 1); break;
        case in_page_up: scroll_to(d, d.top - (visible_rows() - 1)); break;
        case in_page_down: scroll_to(d, d.top + (visible_rows() - 1)); break;
        case in_thumb:
            if (track > 0) scroll_to(d, grabbed_top + (at.v - grab) * last_top(d) / track);
            break;
        default: break;
        }
        pump_native_messages();
        event_record up;
        if (get_next_event(event_mask(mouse_up_event), &up) || !is_mouse_button_down()) break;
        // A press that is held repeats after a pause, as the system's scroll bars do.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, first && part != in_thumb ? 300 : 50, QS_ALLINPUT);
    }
}

bool in_box(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// Clicks in the list and the arrow keys that move its selection; the rest goes to the standard filter.
bool file_dialog_filter(WindowPtr dialog, event_record* event, int16_t* item) {
    file_dialog* d = g_dialog;
    if (!d || dialog != d->window) return standard_dialog_filter(dialog, event, item);
    if (event->kind == mouse_down_event) {
        WindowPtr w = nullptr;
        if (find_window(event->where, &w) != in_content || w != dialog) return false;
        saved_port keep;
        set_port(dialog);
        Point local = event->where;
        global_to_local(&local);
        if (!in_box(kListBox, local)) return false;
        if (d->bar && in_box(kBarBox, local)) {
            if (last_top(*d) > 0) track_bar(*d, local);
            return false;
        }
        const int index = d->top + (local.v - kListBox.top - 2) / kRowHeight;
        if (local.v < kListBox.top + 2 || index >= int(d->rows.size())) return false;
        const bool second =
            index == d->last_click_row && event->when - d->last_click_when <= get_double_click_time();
        d->last_click_row = second ? -1 : index;
        d->last_click_when = event->when;
        select_row(*d, index);
        d->open_selected = second;
        *item = kListItem;
        return true;
    }
    if (event->kind == key_down_event || event->kind == auto_key_event) {
        const uint8_t ch = uint8_t(event->message & 0xFF);
        if (ch == 0x1E || ch == 0x1F) {
            select_row(*d, d->selected < 0 ? 0 : d->selected + (ch == 0x1E ? -1 : 1));
            d->open_selected = false;
            *item = kListItem;
            return true;
        }
    }
    return standard_dialog_filter(dialog, event, item);
}

// Save over an existing file asks first; true to replace.
bool confirm_replace(const file_dialog& d, const std::string& name) {
    alert_template t;
    Rect frame{};
    get_window_bounds(d.window, window_bounds_with_frame, &frame);
    t.bounds = Rect{int16_t(frame.top + 60), int16_t(frame.left + 20), int16_t(frame.top + 180),
                    int16_t(frame.left + 420)};
    t.kind = 1;
    t.default_item = 1;
    t.buttons = {"Replace", "No"};
    t.text = "A file named \"" + name.substr(0, 180) + "\" already exists here. Replace it?";
    return run_alert_template(t, nullptr) == 1;
}

bool fill_reply(const std::string& folder, const std::string& name, OSType type, FileReply* reply) {
    int16_t vol = 0;
    int32_t dir = 0;
    if (path_to_folder(folder, &vol, &dir) != noErr) return false;
    const int16_t ref = make_folder_ref(vol, dir);
    if (ref == 0) return false;
    std::memset(reply, 0, sizeof *reply);
    reply->folder_ref = ref;
    reply->type = type;
    reply->name[0] = uint8_t(name.size());
    std::memcpy(reply->name + 1, name.data(), name.size());
    reply->good = 1;
    return true;
}

bool selected_file(const file_dialog& d, FileReply* reply) {
    if (d.selected < 0 || d.selected >= int(d.rows.size()) || d.rows[size_t(d.selected)].folder) return false;
    const std::string& name = d.rows[size_t(d.selected)].name;
    return fill_reply(d.folder, name, type_of_file(join(d.folder, name)), reply);
}

OSType save_type(const file_dialog& d) {
    if (d.types.empty()) return kUnknownType;
    const int16_t chosen = get_dialog_popup_value(d.window, kTypeItem);
    return d.types[size_t(std::clamp<int>(chosen, 1, int(d.types.size())) - 1)];
}

// The default button: the name field (a name, or a path from the current folder or the root) or else the
// selected row. A folder is entered; a file ends the dialog when it fits: true then, with the reply.
bool confirm(file_dialog& d, FileReply* reply) {
    Str255 text;
    get_dialog_item_text(d.window, kNameItem, text);
    std::string typed = pstring_text(text);
    if (typed.empty()) {
        if (d.selected < 0) return false;
        typed = d.rows[size_t(d.selected)].name;
    }
    std::string path = typed[0] == '/' ? typed : join(d.folder, typed);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (is_folder(path)) {
        const std::string folder = real_folder(path);
        if (folder.empty()) return false;
        enter_folder(d, folder);
        set_name(d, "");
        return false;
    }
    const size_t cut = path.find_last_of('/');
    const std::string folder = real_folder(cut == 0 ? "/" : path.substr(0, cut));
    const std::string name = path.substr(cut + 1);
    if (folder.empty() || !is_folder(folder) || !is_single_component_name(name)) {
        beep();
        select_item_text(d.window, kNameItem, 0, 0x7FFF);
        return false;
    }
    const std::string full = join(folder, name);
    if (!d.save) {
        if (!is_file(full)) {
            beep();
            select_item_text(d.window, kNameItem, 0, 0x7FFF);
            return false;
        }
        return fill_reply(folder, name, type_of_file(full), reply);
    }
    if (is_file(full) && !confirm_replace(d, name)) {
        // Kept, selected, for the user to change.
        select_item_text(d.window, kNameItem, 0, 0x7FFF);
        return false;
    }
    return fill_reply(folder, name, save_type(d), reply);
}

WindowPtr make_window(Point where, bool save, const std::string& prompt, bool preview, bool browse,
                      bool web_page) {
    std::vector<uint8_t> list;
    put16(list, (preview ? kPreviewItem : kNewItem) - 1 + (web_page ? 1 : 0));
    put_item(list, Rect{290, 340, 312, 428}, push_button_item, save ? "Save" : "Open");
    put_item(list, Rect{290, 248, 312, 336}, push_button_item, "Cancel");
    put_item(list, Rect{10, 12, 26, 428}, static_text_item | item_disabled, prompt.substr(0, 200));
    put_item(list, Rect{30, 12, 46, 428}, static_text_item | item_disabled, "");
    put_item(list, kListBox, user_item, "");
    put_item(list, Rect{224, 12, 240, 60}, static_text_item | item_disabled, "Name:");
    put_item(list, Rect{224, 64, 240, 428}, edit_text_item, "");
    put_item(list, Rect{252, 64, 272, 260}, popup_control_item, std::string("\0\0", 2));
    // New and Browse share the place: no dialog offers both.
    put_item(list, Rect{290, 12, 312, 100}, push_button_item, browse ? "Browse..." : "New");
    if (preview) put_item(list, kPreviewBox, user_item, "");
    if (web_page) put_item(list, Rect{290, 104, 312, 200}, push_button_item, "Web Page");
    Handle items = to_handle(list);
    if (!items) return nullptr;
    // As the system's file dialogs do, the dialog stands centred on the frame (on the screen without
    // one), below the frame's menu bar and on the screen; the caller's point is not a place on this screen.
    (void)where;
    const int16_t width = int16_t(kWidth + (preview ? kPreviewWidth : 0));
    RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (HWND frame = layer_frame_window()) GetWindowRect(frame, &over);
    const int screen_right = GetSystemMetrics(SM_CXSCREEN), screen_bottom = GetSystemMetrics(SM_CYSCREEN);
    int left = over.left + (over.right - over.left - width) / 2;
    int top = over.top + (over.bottom - over.top - kHeight) / 2;
    left = std::max(0, std::min(left, screen_right - width));
    top = std::max(int(over.top) + kLowestTop, std::min(top, screen_bottom - kHeight));
    const Rect bounds{int16_t(top), int16_t(left), int16_t(top + kHeight), int16_t(left + width)};
    static const unsigned char kOpenTitle[] = "\x04Open";
    static const unsigned char kSaveTitle[] = "\x04Save";
    WindowPtr w =
        new_dialog_from_items(&bounds, save ? kSaveTitle : kOpenTitle, items, window_in_front(), false, 0);
    free_handle(items);
    return w;
}

// The program's last file folder (its negated volume reference and folder id), which it sets before each
// dialog from the folder it keeps for the kind of file; "" when it holds none.
std::string program_folder() {
    const int16_t* volume = layer_dialog_default_volume();
    const int32_t* folder = layer_dialog_default_folder();
    if (!volume || !folder || *volume == 0) return "";
    char full[256];
    if (get_full_path(int16_t(-*volume), *folder, full) != noErr || !is_folder(full)) return "";
    return full;
}

// The chosen file's folder becomes the program's last file folder.
void set_program_folder(int16_t volume, int32_t folder) {
    int16_t* v = layer_dialog_default_volume();
    int32_t* f = layer_dialog_default_folder();
    if (!v || !f) return;
    *v = int16_t(-volume);
    *f = folder;
}

std::string start_folder() {
    if (std::string folder = program_folder(); !folder.empty()) return folder;
    DialogState& s = dialog_state();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.folder.empty() && is_folder(s.folder)) return s.folder;
    }
    if (const char* home = std::getenv("HOME"); home && is_folder(home)) return real_folder(home);
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
}

// Runs one file dialog; the reply is good only for a chosen file, flag kFileReplyNew for New.
void run_file_dialog(Point where, const FileDialogRequest& request, FileReply* reply) {
    std::memset(reply, 0, sizeof *reply);
    file_dialog d;
    d.save = request.save;
    d.offers_new = request.offers_new;
    d.offers_browse = !request.save && request.offers_browse;
    d.types = request.types;
    d.folder = start_folder();
    d.preview = d.save ? nullptr : request.preview;
    const bool web_page = !request.save && request.offers_web_page;
    d.window = make_window(where, d.save, request.prompt, d.preview != nullptr, d.offers_browse, web_page);
    if (web_page) d.web_page_item = d.preview ? kPreviewItem + 1 : kPreviewItem;
    if (!d.window) return;
    file_dialog* const outer = g_dialog;
    g_dialog = &d;
    set_dialog_item(d.window, kListItem, user_item, draw_list, nullptr);
    if (d.preview) set_dialog_item(d.window, kPreviewItem, user_item, draw_preview, nullptr);
    MenuHandle type_menu = nullptr;
    if (d.save && !d.types.empty()) {
        static const unsigned char kTypeTitle[] = "\x04Type";
        type_menu = create_menu(kTypeMenuId, kTypeTitle);
        for (size_t i = 0; i < d.types.size(); ++i) {
            const OSType t = d.types[i];
            const char code[5] = {char(t >> 24), char(t >> 16), char(t >> 8), char(t), 0};
            std::string shown;
            for (char c : std::string(code, 4))
                shown += (c >= 0x20 && c < 0x7F && c != ';' && c != '(') ? c : '?';
            append_menu(type_menu, ptext(shown).data());
            // A name is shown as it stands: menu markup in it is no markup.
            if (i < request.type_names.size() && !request.type_names[i].empty())
                set_menu_item_text(type_menu, int16_t(i + 1), ptext(request.type_names[i]).data());
        }
        const int16_t chosen =
            int16_t(std::clamp<int>(request.selected_type, 0, int(d.types.size()) - 1) + 1);
        set_dialog_popup(d.window, kTypeItem, type_menu, chosen);
    } else {
        hide_dialog_item(d.window, kTypeItem);
    }
    if (!d.offers_new && !d.offers_browse) hide_dialog_item(d.window, kNewItem);
    const Rect bar = kBarBox;
    d.bar = new_control(d.window, &bar, nullptr, true, 0, 0, 0, scroll_bar_definition, 0);
    read_folder(d);
    show_folder(d);
    set_name(d, request.default_name);
    show_window(d.window);
    activate_window(d.window);
    {
        saved_port keep;
        set_port(d.window);
        begin_window_update(d.window);
        draw_dialog(d.window);
        end_window_update(d.window);
    }
    file_dialog_observer observer = nullptr;
    {
        DialogState& s = dialog_state();
        std::lock_guard<std::mutex> guard(s.lock);
        observer = s.observer;
    }
    if (observer) observer(d.window, request);
    int16_t shown_type = int16_t(d.types.empty() ? 0 : get_dialog_popup_value(d.window, kTypeItem) - 1);
    for (;;) {
        const int16_t item = run_modal_dialog(file_dialog_filter);
        if (item == 0 || item == kCancelItem) break;
        if (item == kNewItem && d.offers_new) {
            reply->flag = kFileReplyNew;
            break;
        }
        if (item != 0 && item == d.web_page_item) {
            reply->flag = kFileReplyWebPage;
            break;
        }
        if (item == kNewItem && d.offers_browse) {
            // The folder shown goes back in the reply, without a file.
            if (fill_reply(d.folder, "", 0, reply)) {
                reply->good = 0;
                reply->flag = kFileReplyBrowse;
                break;
            }
            continue;
        }
        if (item == kListItem) {
            if (!d.open_selected || d.selected < 0) continue;
            d.open_selected = false;
            const row r = d.rows[size_t(d.selected)];
            if (r.folder) {
                const std::string folder = real_folder(join(d.folder, r.name)); // ".." is the folder above
                if (!folder.empty()) enter_folder(d, folder);
                continue;
            }
            if (confirm(d, reply)) break;
            continue;
        }
        if (item == kTypeItem && request.type_hook) {
            // Another type: the caller may give the name the type's extension.
            const int16_t position = int16_t(get_dialog_popup_value(d.window, kTypeItem) - 1);
            if (position != shown_type) {
                shown_type = position;
                Str255 name{};
                get_dialog_item_text(d.window, kNameItem, name);
                request.type_hook(position, name);
                set_name(d, pstring_text(name));
            }
            continue;
        }
        if (item == kDefaultItem && confirm(d, reply)) break;
    }
    if (reply->good) {
        DialogState& s = dialog_state();
        std::lock_guard<std::mutex> guard(s.lock);
        s.folder = d.folder;
        int16_t vol = 0;
        int32_t dir = 0;
        if (resolve_folder_ref(reply->folder_ref, &vol, &dir) == noErr) {
            char full[256];
            if (get_full_path(vol, dir, full) == noErr) s.folder = full;
            set_program_folder(vol, dir);
        }
    }
    g_dialog = outer;
    close_dialog(d.window);
    if (d.bar) dispose_control(d.bar);
    if (type_menu) free_menu(type_menu);
}

// The request a dialog records: the types set for it take the place of the caller's.
FileDialogRequest take_request(bool save, ConstStringPtr prompt, ConstStringPtr default_name,
                               int16_t type_count, const OSType* types, bool offers_new) {
    DialogState& s = dialog_state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.last = FileDialogRequest{};
    s.last.save = save;
    s.last.prompt = pstring_text(prompt);
    s.last.default_name = pstring_text(default_name);
    s.last.offers_new = offers_new;
    if (!s.offered_types.empty()) {
        s.last.types = s.offered_types;
        s.last.selected_type = s.offered_selected;
        s.last.type_names = s.offered_names;
    } else if (!save && types && type_count > 0) {
        s.last.types.assign(types, types + type_count);
    }
    s.offered_types.clear();
    s.offered_names.clear();
    s.offered_selected = 0;
    return s.last;
}

} // namespace

void show_open_dialog(Point where, ConstStringPtr prompt, void*, int16_t type_count, const OSType* types,
                      void* hook, FileReply* reply) {
    FileDialogRequest request = take_request(false, prompt, nullptr, type_count, types, false);
    request.preview = reinterpret_cast<open_preview_hook>(hook);
    run_file_dialog(where, request, reply);
}

void show_open_or_new_dialog(Point where, ConstStringPtr prompt, int16_t type_count, const OSType* types,
                             FileReply* reply) {
    run_file_dialog(where, take_request(false, prompt, nullptr, type_count, types, true), reply);
}

void show_library_open_dialog(Point where, ConstStringPtr prompt, int16_t type_count, const OSType* types,
                              bool offers_new, FileReply* reply) {
    FileDialogRequest request = take_request(false, prompt, nullptr, type_count, types, offers_new);
    request.offers_web_page = true;
    {
        DialogState& s = dialog_state();
        std::lock_guard<std::mutex> guard(s.lock);
        s.last.offers_web_page = true;
    }
    run_file_dialog(where, request, reply);
}

void show_open_or_browse_dialog(Point where, ConstStringPtr prompt, int16_t type_count, const OSType* types,
                                void* hook, FileReply* reply) {
    FileDialogRequest request = take_request(false, prompt, nullptr, type_count, types, false);
    request.preview = reinterpret_cast<open_preview_hook>(hook);
    request.offers_browse = true;
    {
        DialogState& s = dialog_state();
        std::lock_guard<std::mutex> guard(s.lock);
        s.last.offers_browse = true;
    }
    run_file_dialog(where, request, reply);
}

void show_save_dialog(Point where, ConstStringPtr prompt, ConstStringPtr default_name, void* hook,
                      FileReply* reply) {
    FileDialogRequest request = take_request(true, prompt, default_name, 0, nullptr, false);
    request.type_hook = reinterpret_cast<save_type_hook>(hook);
    run_file_dialog(where, request, reply);
}

void set_file_dialog_types(int16_t count, const OSType* types, int16_t selected,
                           const ConstStringPtr* names) {
    DialogState& s = dialog_state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.offered_types.clear();
    s.offered_names.clear();
    s.offered_selected = selected;
    if (count == 1 && types && types[0] == 0xFFFFFFFFu) return;
    if (types && count > 0) s.offered_types.assign(types, types + count);
    if (types && count > 0 && names)
        for (int16_t i = 0; i < count; ++i)
            s.offered_names.push_back(names[i] ? pstring_text(names[i]) : std::string());
}

void set_file_dialog_observer(file_dialog_observer observer) {
    DialogState& s = dialog_state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.observer = observer;
}

void clear_file_dialog_types() {
    DialogState& s = dialog_state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.offered_types.clear();
    s.offered_names.clear();
}

FileDialogRequest last_file_dialog_request() {
    DialogState& s = dialog_state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.last;
}
