// The print and page setup dialogs of the window layer, with the program's setup procedures and hooks.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_item_list.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_print_output.h"
#include "Platform/DAR32_14/dar_printing.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/GessaryIntl/gessary_intl.h"
#include "Platform/Win32/win32.h"

namespace {

using dar_item_list::put16;
using dar_item_list::put_item;
using dar_item_list::to_handle;

// One dialog item before it is packed into an item list. The box runs top, left, bottom, right.
// Its place in the vector decides its item number, so reordering a list renumbers the items.
struct template_item {
    int kind;
    int32_t control;
    Rect box;
    std::string text;
};

// The dialog's control identifiers by item (item n at n - 1), for each dialog that is up.
std::map<WindowPtr, std::vector<int32_t>>& controls_of() {
    // An entry lives from make_dialog to close_print_dialog. Lookups elsewhere use find, so asking
    // about a foreign window adds nothing to the map.
    static std::map<WindowPtr, std::vector<int32_t>> map;
    return map;
}

// Without the localisation library's template: the standard controls alone.
std::vector<template_item> standard_print_items() {
    // These boxes are laid out for the 428 by 210 size that show_print_job_dialog sets along with
    // them: the Print button ends at 416 and 198, which leaves a margin of 12 on both sides.
    return {{push_button_item, print_control_ok, {176, 336, 198, 416}, "Print"},
            {push_button_item, print_control_cancel, {176, 246, 198, 326}, "Cancel"},
            {static_text_item, 1093, {14, 12, 30, 80}, "Printer:"},
            {popup_control_item, print_control_destination, {10, 84, 32, 416}, ""},
            {static_text_item, 1201, {42, 12, 58, 80}, "File:"},
            {edit_text_item, print_control_file_name, {40, 84, 58, 416}, ""},
            {radio_button_item, print_control_all_pages, {74, 12, 92, 200}, "All pages"},
            {radio_button_item, print_control_page_range, {98, 12, 116, 90}, "Pages"},
            {static_text_item, 1089, {98, 94, 114, 134}, "from:"},
            {edit_text_item, print_control_from, {98, 138, 114, 178}, "1"},
            {static_text_item, 1090, {98, 186, 114, 210}, "to:"},
            {edit_text_item, print_control_to, {98, 214, 114, 254}, "1"}};
}

// Items and title change only on success, but the library writes width and height itself, so after
// a false return the caller must set both again.
bool template_items(int16_t id, std::vector<template_item>* items, int16_t* width, int16_t* height,
                    std::string* title) {
    HMODULE intl = layer_intl_module();
    if (!intl) intl = LoadLibraryA("GessaryIntl.dll");
    if (!intl) return false;
    using get_proc =
        const gessary_intl_dialog_item* (*)(const char*, int32_t*, int16_t*, int16_t*, const char**);
    // The step through void* turns the generic procedure pointer into the real signature without a
    // compiler warning about mismatched function types.
    auto get =
        reinterpret_cast<get_proc>(reinterpret_cast<void*>(GetProcAddress(intl, "gessary_intl_dialog")));
    if (!get) return false;
    int32_t count = 0;
    const char* name = nullptr;
    // The library looks templates up by text, so id 1601 is asked for as "#1601".
    const std::string key = "#" + std::to_string(id);
    const gessary_intl_dialog_item* list = get(key.c_str(), &count, width, height, &name);
    // An empty list counts as a failure, and so does one with more than 64 items; the caller then
    // falls back to the standard items.
    if (!list || count <= 0 || count > 64) return false;
    items->clear();
    // A null text becomes an empty string, because a std::string must not be built from a null
    // pointer.
    for (int32_t i = 0; i < count; ++i)
        items->push_back({list[i].kind, list[i].control,
                          Rect{list[i].top, list[i].left, list[i].bottom, list[i].right},
                          list[i].text ? list[i].text : ""});
    *title = name ? name : "Print";
    return true;
}

// Packs the items, creates the window and records the control identifiers under it. Returns null,
// with nothing recorded, when the handle or the window can't be made. The window only comes up
// with show_dialog, which leaves the caller time to set values first.
WindowPtr make_dialog(const std::vector<template_item>& items, int16_t width, int16_t height,
                      const std::string& title) {
    std::vector<uint8_t> list;
    // The list starts with the number of items less one, so the twelve standard items are written
    // as 11.
    put16(list, int(items.size()) - 1);
    for (const template_item& t : items) {
        std::string data = t.text;
        // A pop-up carries two zero bytes in place of text; its menu is attached later with
        // set_dialog_popup.
        if (t.kind == popup_control_item) {
            data.clear();
            data += char(0);
            data += char(0);
        }
        put_item(list, t.box, uint8_t(t.kind), data.substr(0, 200));
    }
    Handle h = to_handle(list);
    if (!h) return nullptr;
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Centred across and a third of the free height down. On a 1920 by 1080 screen a 428 by 210
    // dialog gets left (1920 - 428) / 2 = 746 and top (1080 - 210) / 3 = 290. A screen no larger
    // than the dialog gives 40.
    const int16_t top = int16_t(sh > height ? (sh - height) / 3 : 40),
                  left = int16_t(sw > width ? (sw - width) / 2 : 40);
    const Rect bounds{top, left, int16_t(top + height), int16_t(left + width)};
    Str255 name{};
    set_pstring(name, title);
    WindowPtr w = new_dialog_from_items(&bounds, name, h, window_in_front(), false, 0);
    // Released before the window is tested, so success and failure both free it.
    free_handle(h);
    if (!w) return nullptr;
    // The identifiers must go in with the same order as the items, since both lookups turn an item
    // number into an index by subtracting one.
    std::vector<int32_t>& ids = controls_of()[w];
    for (const template_item& t : items)
        ids.push_back(t.control);
    return w;
}

// Both dialogs close through here. The entry goes first, while the pointer still names a live
// window; left behind, it could answer for a later window at the same address.
void close_print_dialog(WindowPtr w) {
    controls_of().erase(w);
    close_dialog(w);
}

// The reverse of print_dialog_window_item. Items count from 1, so item 3 reads index 2; an unknown
// window or an item out of range gives 0.
int32_t control_at(WindowPtr w, int16_t item) {
    auto it = controls_of().find(w);
    if (it == controls_of().end() || item < 1 || item > int16_t(it->second.size())) return 0;
    return it->second[size_t(item - 1)];
}

void set_value(WindowPtr w, int16_t item, int16_t value) {
    if (ControlHandle c = dialog_item_control(w, item)) set_control_value(c, value);
}
// An item without a control reads as 0, which callers take as unchecked.
int16_t get_value(WindowPtr w, int16_t item) {
    ControlHandle c = dialog_item_control(w, item);
    return c ? get_control_value(c) : 0;
}

void show_dialog(WindowPtr w) {
    show_window(w);
    activate_window(w);
    // The caller's port comes back when keep leaves scope, after the update has ended.
    saved_port keep;
    set_port(w);
    // Draws the dialog at once, so that it is complete before the modal loop starts.
    begin_window_update(w);
    draw_dialog(w);
    end_window_update(w);
}

// The radio buttons that go together: the page choice, and the program's print modes.
const std::vector<std::vector<int32_t>> kRadioGroups = {{print_control_all_pages, print_control_page_range},
                                                        {1061, 1062, 1063, 1064}};

// Turns the chosen button on and the rest of its group off: 1062 sets 1062 and clears 1061, 1063
// and 1064. A control outside the groups changes nothing, and group members the template lacks are
// skipped by print_dialog_check.
void select_radio(print_dialog_record* dr, int32_t control) {
    for (const auto& group : kRadioGroups) {
        bool in = false;
        for (int32_t c : group)
            in |= c == control;
        if (!in) continue;
        for (int32_t c : group)
            print_dialog_check(dr, c, c == control);
    }
}

// The destination must be a valid index into print_destinations; show_print_job_dialog clamps it
// before both calls. Whatever was typed in the field is replaced.
void offer_file_name(print_dialog_record* dr, int16_t destination) {
    const auto& list = print_destinations();
    const print_destination& d = list[size_t(destination)];
    const int16_t item = print_dialog_item(dr, print_control_file_name);
    if (!item) return;
    Str255 text{};
    // A file destination offers the job name with its extension, so "Report" becomes "Report.pdf";
    // a queue clears the field and disables it.
    set_pstring(text, d.to_file ? print_job_name() + d.extension : std::string());
    set_dialog_item_text(dr->window, item, text);
    print_dialog_enable(dr, print_control_file_name, d.to_file);
}

// A whole page number typed in a field, or -1.
int typed_page(print_dialog_record* dr, int32_t control, int low, int high) {
    // A template without the field gives -1 too, which the dialog loop treats like a bad number.
    const int16_t item = print_dialog_item(dr, control);
    return item ? dar_item_list::typed_number(dr->window, item, low, high) : -1;
}

// A file name the dialog takes: one path component of printable characters.
bool usable_file_name(const std::string& name) {
    // The two dot names are directories and can't be written as files.
    if (name.empty() || name == "." || name == "..") return false;
    // Read as unsigned, so bytes from 128 up, as in accented letters, aren't taken for negative
    // values below 32.
    for (unsigned char c : name)
        if (c < 32 || c == '/' || c == 127) return false;
    return true;
}

} // namespace

int16_t print_dialog_item(const print_dialog_record* dialog, int32_t control) {
    return dialog ? print_dialog_window_item(dialog->window, control) : 0;
}

// Gives the item number, counted from 1, or 0 when the window isn't one of these dialogs or has no
// such control. If an identifier occurs twice, the first item wins.
int16_t print_dialog_window_item(WindowPtr window, int32_t control) {
    if (!window) return 0;
    auto it = controls_of().find(window);
    if (it == controls_of().end()) return 0;
    for (size_t i = 0; i < it->second.size(); ++i)
        if (it->second[i] == control) return int16_t(i + 1);
    return 0;
}

void print_dialog_check(print_dialog_record* dialog, int32_t control, bool checked) {
    if (int16_t item = print_dialog_item(dialog, control)) set_value(dialog->window, item, checked ? 1 : 0);
}

// False for a control the template doesn't have, so a dialog without the page range button prints
// all pages.
bool print_dialog_checked(print_dialog_record* dialog, int32_t control) {
    const int16_t item = print_dialog_item(dialog, control);
    return item && get_value(dialog->window, item) != 0;
}

void print_dialog_show(print_dialog_record* dialog, int32_t control, bool shown) {
    const int16_t item = print_dialog_item(dialog, control);
    if (!item) return;
    Rect box{};
    get_dialog_item(dialog->window, item, nullptr, nullptr, &box);
    // Whether an item is hidden is read from its box, which lies at or beyond hidden_item_left
    // while it is away. Acting only on a change leaves the box of an item already in the wanted
    // state alone.
    const bool hidden = box.left >= hidden_item_left;
    if (shown && hidden) show_dialog_item(dialog->window, item);
    if (!shown && !hidden) hide_dialog_item(dialog->window, item);
}

void print_dialog_enable(print_dialog_record* dialog, int32_t control, bool enabled) {
    if (int16_t item = print_dialog_item(dialog, control))
        set_dialog_item_enabled(dialog->window, item, enabled);
}

// Runs the print dialog and returns whether it was confirmed. The record is written only after
// confirmation. Once the setup procedure has had its opening call, each way out gives it a closing
// call; a handle too small for a record returns before either.
bool show_print_job_dialog(Handle record) {
    if (get_handle_size(record) < print_record_size) return false;
    print_dialog_record dr;
    dr.from_page = print_record_i16(record, print_first_page_at);
    dr.to_page = print_record_i16(record, print_last_page_at);
    print_dialog_setup_proc setup = layer_print_dialog_setup();
    // This call comes before the flags, template id, hook and page limits in dr are read, so the
    // procedure can set them.
    if (setup) setup(true, 0, 0, &dr);
    std::vector<template_item> items;
    int16_t width = 428, height = 210;
    std::string title = "Print";
    // The template is tried only when the flag asks for it, with 1601 standing in for an id of 0.
    // If it can't be had, the standard items and their size replace whatever was left behind.
    if (!(dr.flags & print_dialog_custom_template) ||
        !template_items(dr.template_id ? dr.template_id : 1601, &items, &width, &height, &title)) {
        items = standard_print_items();
        width = 428;
        height = 210;
    }
    dr.window = make_dialog(items, width, height, title);
    if (!dr.window) {
        if (setup) setup(false, 0, 0, &dr);
        return false;
    }
    // The destinations as the printer pop-up's items.
    const auto& list = print_destinations();
    int16_t destination = print_record_i16(record, print_destination_at);
    // The recorded index may lie outside the present list, as queues come and go; it then falls
    // back to the first entry, the PDF file.
    if (destination < 0 || destination >= int16_t(list.size())) destination = 0;
    MenuHandle menu = create_menu(1601, reinterpret_cast<const unsigned char*>("\x07Printer"));
    for (const print_destination& d : list) {
        Str255 name{};
        set_pstring(name, d.name);
        append_menu(menu, name);
    }
    // Pop-up values count from 1 and destinations from 0, hence the one added here and taken off
    // again when the choice is read.
    if (int16_t item = print_dialog_item(&dr, print_control_destination))
        set_dialog_popup(dr.window, item, menu, int16_t(destination + 1));
    offer_file_name(&dr, destination);
    print_dialog_check(&dr, print_control_all_pages, true);
    const bool hooked = (dr.flags & print_dialog_enable_hook) && dr.hook;
    // The hook starts after the default values are in and before the window shows, so its changes
    // are part of the first drawing.
    if (hooked) dr.hook(&dr, print_dialog_message_init, 0);
    show_dialog(dr.window);
    bool confirmed = false;
    for (;;) {
        const int16_t item = run_modal_dialog(nullptr);
        // Item 0 ends the dialog as if it had been cancelled.
        if (item == 0) break;
        const int32_t control = control_at(dr.window, item);
        int16_t kind = 0;
        get_dialog_item(dr.window, item, &kind, nullptr, nullptr);
        // The top bit of the kind marks a disabled item and is masked off to leave the type. The
        // dialog toggles check boxes and radio buttons itself, before the hook hears of the click.
        if ((kind & 0x7F) == check_box_item) set_value(dr.window, item, get_value(dr.window, item) ? 0 : 1);
        if ((kind & 0x7F) == radio_button_item) select_radio(&dr, control);
        if (control == print_control_destination) {
            destination = int16_t(get_dialog_popup_value(dr.window, item) - 1);
            if (destination < 0 || destination >= int16_t(list.size())) destination = 0;
            offer_file_name(&dr, destination);
        }
        // A true result from the hook swallows the command, OK and Cancel included, and the dialog
        // stays up.
        if (hooked && dr.hook(&dr, print_dialog_message_command, control)) continue;
        if (control == print_control_cancel) break;
        if (control != print_control_ok) continue;
        // All pages means the whole permitted range. With a page range both fields must hold
        // numbers within it, in order: 5 to 3 beeps and keeps the dialog open.
        int from = dr.min_page, to = dr.max_page;
        if (print_dialog_checked(&dr, print_control_page_range)) {
            from = typed_page(&dr, print_control_from, dr.min_page, dr.max_page);
            to = typed_page(&dr, print_control_to, dr.min_page, dr.max_page);
            if (from < 0 || to < 0 || from > to) {
                MessageBeep(0);
                continue;
            }
        }
        const print_destination& d = list[size_t(destination)];
        if (d.to_file) {
            Str255 text{};
            get_dialog_item_text(dr.window, print_dialog_item(&dr, print_control_file_name), text);
            const std::string name = pstring_text(text);
            if (!usable_file_name(name)) {
                MessageBeep(0);
                continue;
            }
            set_print_dialog_file_path(print_file_folder() + "/" + name);
        } else {
            // Cleared for a queue, so a path from an earlier dialog doesn't linger.
            set_print_dialog_file_path({});
        }
        dr.from_page = int16_t(from);
        dr.to_page = int16_t(to);
        confirmed = true;
        break;
    }
    close_print_dialog(dr.window);
    // The menu is freed only after the window whose pop-up uses it has gone.
    free_menu(menu);
    // With no window, the print_dialog calls find no items, so the closing setup call can use them
    // without reaching the closed dialog.
    dr.window = nullptr;
    if (confirmed) {
        select_print_destination(record, destination);
        set_print_record_i16(record, print_first_page_at, dr.from_page);
        set_print_record_i16(record, print_last_page_at, dr.to_page);
    }
    if (setup) setup(false, confirmed ? 1 : 0, 0, &dr);
    return confirmed;
}

// Works like the print dialog, with a fixed item list and no custom template. Its hook gets only
// the opening message and can't swallow commands.
bool show_page_setup_dialog(Handle record) {
    if (get_handle_size(record) < print_record_size) return false;
    print_dialog_record dr;
    dr.flags = print_dialog_page_setup;
    print_dialog_setup_proc setup = layer_page_setup_dialog_setup();
    if (setup) setup(true, 0, 0, &dr);
    constexpr int32_t kLetter = 1101, kA4 = 1102, kPortrait = 1103, kLandscape = 1104;
    const std::vector<template_item> items = {
        {push_button_item, print_control_ok, {150, 216, 172, 296}, "OK"},
        {push_button_item, print_control_cancel, {150, 126, 172, 206}, "Cancel"},
        {static_text_item, 1100, {12, 12, 28, 200}, "Paper:"},
        {radio_button_item, kLetter, {32, 24, 50, 200}, "Letter"},
        {radio_button_item, kA4, {54, 24, 72, 200}, "A4"},
        {static_text_item, 1105, {80, 12, 96, 200}, "Orientation:"},
        {radio_button_item, kPortrait, {100, 24, 118, 200}, "Portrait"},
        {radio_button_item, kLandscape, {122, 24, 140, 200}, "Landscape"}};
    dr.window = make_dialog(items, 308, 184, "Page Setup");
    if (!dr.window) {
        if (setup) setup(false, 0, 0, &dr);
        return false;
    }
    // Paper 1 is A4 and orientation 1 is landscape; other values show as Letter and Portrait.
    bool a4 = print_record_u8(record, print_paper_at) == 1;
    bool landscape = print_record_u8(record, print_orientation_at) == 1;
    // Sets all four buttons from the two flags, so each pair has exactly one button on.
    auto show_choice = [&] {
        print_dialog_check(&dr, kLetter, !a4);
        print_dialog_check(&dr, kA4, a4);
        print_dialog_check(&dr, kPortrait, !landscape);
        print_dialog_check(&dr, kLandscape, landscape);
    };
    show_choice();
    const bool hooked = (dr.flags & print_dialog_setup_hook) && dr.hook;
    if (hooked) dr.hook(&dr, print_dialog_message_init, 0);
    show_dialog(dr.window);
    bool confirmed = false;
    for (;;) {
        const int16_t item = run_modal_dialog(nullptr);
        if (item == 0) break;
        const int32_t control = control_at(dr.window, item);
        if (control == kLetter || control == kA4) a4 = control == kA4;
        if (control == kPortrait || control == kLandscape) landscape = control == kLandscape;
        show_choice();
        if (control == print_control_cancel) break;
        if (control == print_control_ok) {
            confirmed = true;
            break;
        }
    }
    close_print_dialog(dr.window);
    dr.window = nullptr;
    if (confirmed) {
        set_print_record_u8(record, print_paper_at, a4 ? 1 : 0);
        set_print_record_u8(record, print_orientation_at, landscape ? 1 : 0);
        // The record is validated once both new values are in, so the check sees the final
        // combination.
        validate_print_record(record);
    }
    if (setup) setup(false, confirmed ? 1 : 0, 0, &dr);
    return confirmed;
}
