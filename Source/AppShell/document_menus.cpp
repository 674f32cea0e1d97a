/*
 * Keeps the Window menu's document list, the Set Clone Source submenu and the Edit menu in step
 * with the open documents, and opens help pages in the system browser. update_document_menus
 * collects the windowed documents once and builds both lists from them, so their order agrees. The
 * clone source lives in two shared globals: clone_source and clone_source_document are the same
 * canvas for a document, while a pattern sets the first and leaves the second null. Whatever
 * changes them then refreshes the impasto display, the clone mapping, the fill preview and the
 * check marks. A page that does not open ends in one alert, whether the failure shows at once or
 * later.
 */
#include "AppShell/document_menus.h"

#include <cstring>
#include <vector>

#include "AppShell/menu_guids.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Brushes/clone_points.h"
#include "Brushes/clone_state.h"
#include "CommandRegistry/command_state.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/menu_refresh.h"
#include "CommandRegistry/menu_registry.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/file_location_path.h"
#include "Controls/ui_elements.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/tracing_paper.h"
#include "PixelPasses/fade.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/picture.h"
#include "PlugIns/plugin_undo_refs.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Tollix/tollix_platform.h"
#include "Platform/Tollix/tollix_string.h"
#include "Platform/Win32/win32.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Selections/clipboard_layer.h"
#include "Selections/clipboard_sync.h"
#include "Strokes/impasto_script_commands.h"

int16_t window_menu_first_document_item = 0;

namespace {

constexpr OSType kGuidCreator = four_cc("RUVI");
constexpr OSType kGuidTag = four_cc("GUID");
constexpr int16_t kMenuTextList = 400;
constexpr int16_t kNoBrowserMessage = 242; // of kMenuTextList
constexpr int16_t kCurrentPatternText = 156;
// These are items of kMessageList, not of kMenuTextList; kOperationNames below is a string list of
// its own.
constexpr int16_t kUndoText = 68, kNothingToUndoText = 70, kRedoText = 69, kNothingToRedoText = 392;
constexpr int16_t kOperationNames = 17;
// The same number as the opcode of set_clone_source in document_scripts.cpp, which plays the
// tokens recorded here.
constexpr uint16_t kSetCloneSourceOpcode = 76;
constexpr int16_t kHelpUrlList = 601, kHelpUrlItem = 5;
// The first byte is the length, 0x10 for 16 characters. A hex escape swallows every hex digit
// after it, so a name starting with A to F or a digit needs its literal split after the length.
const unsigned char kSetCloneSourceName[] = "\x10Set Clone Source";

// The GUID strings the document items point at live as long as the program.
std::vector<canvas*> windowed_documents() {
    std::vector<canvas*> out;
    // The first null entry ends the list; documents without a window are passed over, so callers
    // may use c->window unchecked.
    for (canvas* c : window_menu_documents) {
        if (!c) break;
        if (c->window) out.push_back(c);
    }
    return out;
}

void title_of(canvas* c, Str255 title) {
    title[0] = 0;
    if (c && c->window) get_window_title(static_cast<WindowPtr>(c->window), title);
}

// The first text may carry append_menu's markup, such as "(" for a disabled item. The real text is
// set afterwards, so a document title containing such a character is shown as it is.
void append_item(MenuHandle menu, const unsigned char* first_text, const unsigned char* text) {
    append_menu(menu, first_text);
    set_menu_item_text(menu, count_menu_items(menu), text);
}

// Item 1 is the current pattern and documents[i] is item i + 2, so the list must have the order
// the submenu was last built with: the third document is item 4.
void check_clone_source_items(MenuHandle menu, const std::vector<canvas*>& documents) {
    if (!menu) return;
    // The pattern picture is never a document's: item 1 stays unchecked while a document is the source.
    const bool pattern = clone_source != nullptr && clone_source_document == nullptr;
    check_menu_item(menu, 1, pattern ? 1 : 0);
    for (size_t i = 0; i < documents.size(); ++i)
        check_menu_item(menu, int16_t(i + 2), documents[i] == clone_source_document ? 1 : 0);
}

// Replaces the whole submenu under its old menu id instead of editing its items; the id is read
// out before the old menu is unregistered.
void rebuild_clone_source_menu(const std::vector<canvas*>& documents) {
    guid_menu_entry entry = find_menu_by_guid(kGuidCloneSourceMenu);
    if (!entry.menu) return;
    const int16_t id = entry.menu_id;
    unregister_menu(id);
    remove_menu(entry.menu);
    Str255 title{};
    if (const command_text_entry* text = find_command_entry_by_guid(kGuidCloneSourceMenu))
        get_indexed_pstring(title, int16_t(text->string_list_id), int16_t(text->string_index));
    MenuHandle menu = create_menu(id, title);
    if (!menu) {
        // The GUID must not keep leading to the removed menu: with null here,
        // check_clone_source_items returns at once.
        set_menu_for_guid(kGuidCloneSourceMenu, nullptr);
        return;
    }
    set_menu_for_guid(kGuidCloneSourceMenu, menu);

    static const unsigned char blank[] = "\x01 ";
    static const unsigned char disabled[] = "\x01(";
    Str255 text{};
    get_indexed_pstring(text, kMenuTextList, kCurrentPatternText);
    append_item(menu, blank, text);
    for (size_t i = 0; i < documents.size(); ++i) {
        canvas* c = documents[i];
        auto* window = static_cast<WindowPtr>(c->window);
        // A document kept at full size only is never offered as a clone source.
        const window_record* record = get_window_record(window);
        // The record is looked into only after the window has proved to be a document window.
        const bool offered = is_document_window(window) &&
                             !(record->kind_data.document && record->kind_data.document->full_size_only != 0);
        Str255 name{};
        title_of(c, name);
        // A document that is not offered still gets an item, a disabled one, which keeps
        // documents[i] at item i + 2.
        append_item(menu, offered ? blank : disabled, name);
    }
    build_menu_item_table(menu);
    // Every item runs the same command. The bound counts the pattern's item too: three documents
    // make items 1 to 4.
    for (int16_t item = 1; item <= int16_t(documents.size() + 1); ++item)
        set_item_command_name(id, item, kSetCloneSourceName);
    check_clone_source_items(menu, documents);
    insert_menu(menu, kHierarchicalMenu);
}

} // namespace

void update_document_menus() {
    guid_menu_entry window_menu = find_menu_by_guid(kGuidWindowMenu);
    // Until start-up has set the first document item there is no telling fixed items from listed
    // documents, so nothing is touched.
    if (!window_menu.menu || window_menu_first_document_item <= 0) return;
    // Deletes from the end, so the numbers of the items still to go do not shift, and goes one
    // below the first document item to take the separator along. With the first document at item 9
    // and 12 items, 12 down to 8 go. If no documents were listed, the menu ends at item 7 and the
    // loop does nothing.
    for (int16_t item = count_menu_items(window_menu.menu); item >= window_menu_first_document_item - 1;
         --item)
        delete_menu_item(window_menu.menu, item);
    const std::vector<canvas*> documents = windowed_documents();
    // With no document to list, the Window menu ends at its fixed items, without a separator.
    if (documents.empty()) return;

    static const unsigned char separator[] = "\x02(-";
    static const unsigned char blank[] = "\x01 ";
    append_menu(window_menu.menu, separator);
    // Each document item carries the command's reference of the shortcut manager, as every GUID item does:
    // choosing it runs the command, which brings that document to the front.
    const uint32_t reference = guid_command_table().Find(kGuidSetCurrentImage)
                                   ? command_item_reference(find_command_by_guid(kGuidSetCurrentImage))
                                   : 0;
    for (size_t i = 0; i < documents.size(); ++i) {
        canvas* c = documents[i];
        Str255 title{};
        title_of(c, title);
        append_item(window_menu.menu, blank, title);
        const int16_t item = count_menu_items(window_menu.menu);
        // The reference stays 0 when the command is not in the table; the item then shows its
        // title but carries no command.
        if (reference)
            set_menu_item_property(window_menu.menu, item, kGuidCreator, kGuidTag, sizeof reference,
                                   &reference);
        check_menu_item(window_menu.menu, item, c == current_canvas ? 1 : 0);
    }
    rebuild_clone_source_menu(documents);
    g_app.menu_bar_dirty = 1;
}

void record_set_clone_source(const unsigned char* name) {
    record_pstring_command(kSetCloneSourceOpcode, name);
}

void make_clone_source(canvas* c) {
    if (!c) return;
    // Both globals are set before any refresh, because the refreshes below read the source. The
    // check marks go by clone_source_document, is_clone_source_picture by clone_source.
    clone_source = c;
    clone_source_document = c;
    // A lit impasto display samples the clone source: it shows the new one.
    refresh_impasto_display();
    refresh_clone_source();
    redraw_element(kElementFillPreview, false);
    check_clone_source_items(find_menu_by_guid(kGuidCloneSourceMenu).menu, windowed_documents());
    if (tracing_paper_on) invalidate_all_document_windows();
}

void make_pattern_clone_source(picture* pattern) {
    if (!pattern) {
        // The pattern picture goes: a document that is the source stays one.
        if (clone_source_document == nullptr) clone_source = nullptr;
    } else {
        clone_source = pattern;
        clone_source_document = nullptr;
        // Tracing paper shows a document under itself; a pattern is no document.
        if (tracing_paper_on) {
            // Cleared before the windows are invalidated, so that they are redrawn without the
            // tracing paper.
            tracing_paper_on = 0;
            invalidate_all_document_windows();
        }
    }
    refresh_impasto_display();
    refresh_clone_source();
    redraw_element(kElementFillPreview, false);
    check_clone_source_items(find_menu_by_guid(kGuidCloneSourceMenu).menu, windowed_documents());
}

bool is_clone_source_picture(const picture* p) {
    // Without the null test a null picture would count as the source whenever no source is set.
    return p != nullptr && clone_source == p;
}

void set_clone_source_picture(canvas* c) {
    if (!c) return;
    make_clone_source(c);
    // The file name is what identifies the document on playback, where open_document_named looks
    // it up.
    record_set_clone_source(c->file_name);
}

// The first case wins even when a layer is on the clipboard: while a text layer is selected under
// the text tool, Paste Normal depends on clipboard text alone.
static void update_paste_items() {
    static const unsigned char in_new_image[] = "\x12Paste In New Image";
    static const unsigned char normal[] = "\x0cPaste Normal";
    canvas* c = current_canvas;
    const picture* layer = c ? c->current_layer : nullptr;
    if (c && layer && layer->kind == picture_kind_text && layer->selected &&
        current_tool_kind == tool_kind_text) {
        enable_items_of_command(in_new_image, false);
        enable_items_of_command(normal, clipboard_text_size() > 0);
    } else if (!clipboard_layer) {
        enable_items_of_command(in_new_image, false);
        enable_items_of_command(normal, false);
    } else {
        const int16_t kind = clipboard_layer->kind;
        enable_items_of_command(in_new_image, kind == picture_kind_pixel ||
                                                  kind == picture_kind_water_color ||
                                                  kind == picture_kind_liquid_ink);
        // Without a document Paste Normal keeps the state it has.
        if (c) enable_items_of_command(normal, true);
    }
}

int16_t operation_name_index(const undo_record* r, bool redo) {
    // The second wording needs name_variant set and name_variant_off clear. Command 31 is then
    // item 11 for undo and item 7 for redo; otherwise it is item 31 for both.
    if (!r->name_variant || r->name_variant_off) return r->command;
    switch (r->command) {
    case 95:
        return 3;
    case 94:
        return 4;
    case 99:
        return 5;
    case 93:
        return 6;
    case 31:
        return redo ? 7 : 11;
    case 64:
        return 8;
    default:
        return r->command;
    }
}

bool step_can_fade(const undo_record* r, bool layer_fades) {
    return layer_fades && fadeable_step(r);
}

void update_shell_edit_menu() {
    update_paste_items();
    guid_menu_entry edit = find_menu_by_guid(kGuidEditMenu);
    canvas* c = current_canvas;
    if (!edit.menu) return;
    Str255 text{}, name{};
    // Leaves lead, a blank and the step's name in text, cut at 255 characters. A name saved with
    // the step goes before the one from the list.
    auto operation_text = [&](int16_t lead, const undo_record* r) {
        get_indexed_pstring(text, kMessageList, lead);
        name[0] = 0;
        if (r->saved_name && r->saved_name[0])
            std::memcpy(name, r->saved_name, size_t(r->saved_name[0]) + 1);
        else
            get_indexed_pstring(name, kOperationNames, operation_name_index(r, lead == kRedoText));
        static const unsigned char space[] = "\x01 ";
        append_pstring(text, space, 255);
        append_pstring(text, name, 255);
    };
    const undo_record* undo = nullptr;
    const undo_record* redo = nullptr;
    // The list link is read as the record itself, so it must stay the first member of undo_record.
    // The null test covers a canvas whose list has not been set up.
    if (c && c->undo_list.next && !list_is_empty(&c->undo_list))
        undo = reinterpret_cast<const undo_record*>(c->undo_list.next);
    if (c && c->redo_list.next && !list_is_empty(&c->redo_list))
        redo = reinterpret_cast<const undo_record*>(c->redo_list.next);
    // While a plug-in runs, the steps of before it are not the user's to undo or redo.
    if (undo && undo == plugin_undo_step) undo = nullptr;
    if (redo && redo == plugin_redo_step) redo = nullptr;
    if (undo) {
        enable_menu_item(edit.menu, 1);
        operation_text(kUndoText, undo);
        set_menu_item_text(edit.menu, 1, text);
        const picture* layer = c->current_layer;
        // A document without a current layer counts as one that fades; c cannot be null here,
        // since undo came from it.
        const bool layer_fades =
            !layer || (layer->kind != picture_kind_plugin && layer->kind != picture_kind_water_color &&
                       layer->kind != picture_kind_liquid_ink);
        set_command_enabled(command_group_fade, step_can_fade(undo, layer_fades) ? 1 : 0);
    } else {
        get_indexed_pstring(text, kMessageList, kNothingToUndoText);
        set_menu_item_text(edit.menu, 1, text);
    }
    if (redo) {
        enable_menu_item(edit.menu, 2);
        operation_text(kRedoText, redo);
        set_menu_item_text(edit.menu, 2, text);
    } else {
        disable_menu_item(edit.menu, 2);
        get_indexed_pstring(text, kMessageList, kNothingToRedoText);
        set_menu_item_text(edit.menu, 2, text);
    }
    g_app.menu_bar_dirty = 1;
}

std::string browser_url(const char* text) {
    std::string url(text ? text : "");
    // The core library's string holds 255 characters.
    if (url.size() > 255) url.resize(255);
    // The cut comes before the encoding, so the result can be longer than 255: each blank grows to
    // three characters. Only blanks are changed, and a "%20" already in the text stays as it is.
    std::string out;
    for (char ch : url) {
        if (ch == ' ')
            out += "%20";
        else
            out += ch;
    }
    return out;
}

namespace {

// Where the page is, as the user looks for it without a browser: a file's path, else its address.
std::string page_location(const std::string& url) {
    std::string out = url.rfind("file://", 0) == 0 ? url.substr(7) : url;
    for (size_t at; (at = out.find("%20")) != std::string::npos;)
        out.replace(at, 3, " ");
    return out;
}

void tell_page_not_shown(const std::string& url) {
    Str255 entry{};
    get_indexed_pstring(entry, kMenuTextList, kNoBrowserMessage);
    std::string text(reinterpret_cast<const char*>(entry + 1), entry[0]);
    // "^0" marks the place of the location; a message without it gets the location at its end, so
    // the alert names the page either way.
    const size_t at = text.find("^0");
    if (at != std::string::npos)
        text.replace(at, 2, page_location(url));
    else
        text += " " + page_location(url);
    show_text_alert(text.c_str());
}

} // namespace

void open_url_in_browser(const char* text) {
    // Without a browser to start, or with an opener that finds none, the page cannot show: the user is
    // told where it is, not left with an item that seems to do nothing.
    const std::string url = browser_url(text);
    // Nonzero means that no browser was started. A failure noticed only later comes through
    // report_unopened_pages.
    if (TQXPlatformUtilities::OpenURLInBrowser(url.c_str()) != 0) tell_page_not_shown(url);
}

void report_unopened_pages() {
    // Each call takes one failed page off, so the loop ends when none is left and no page is
    // reported twice.
    for (std::string url; TQXPlatformUtilities::TakeUnopenedURL(&url);)
        tell_page_not_shown(url);
}

void wake_for_unopened_page() {
    // On the opener's thread: a posted message wakes the main loop, whose idle pass tells the user.
    PostMessageA(nullptr, WM_NULL, 0, 0);
}

void strip_pstring_length(unsigned char* text) {
    const size_t n = text[0];
    // The ranges overlap, hence memmove. The zero takes the byte the length prefix gave up, so
    // even 255 characters fit their 256 bytes: "\x03" "abc" becomes "abc" and a zero.
    std::memmove(text, text + 1, n);
    text[n] = 0;
}

void show_help_document(int16_t list, int16_t item) {
    Str255 entry{};
    get_indexed_pstring(entry, list, item);
    // Copied out now, because strip_pstring_length changes entry in place.
    const std::string text(reinterpret_cast<const char*>(entry + 1), entry[0]);
    // The support entry is a whole URL; one written as a path is opened as the other help documents are.
    if (list == kHelpUrlList && item == kHelpUrlItem && text.find("://") != std::string::npos) {
        strip_pstring_length(entry);
        open_url_in_browser(reinterpret_cast<const char*>(entry));
        return;
    }
    std::string relative = text;
    for (char& ch : relative)
        if (ch == '\\') ch = '/';
    TQXString1023 path;
    // Without a path in the application's folder nothing is opened and no alert appears.
    if (!make_app_folder_path(relative.c_str(), path)) return;
    std::string full = path.StrGet();
    // The folder's own part of the path may bring backslashes too, which do not belong in a file
    // URL.
    for (char& ch : full)
        if (ch == '\\') ch = '/';
    // An absolute path already starts with its slash: "file://" and the path make "file:///...".
    open_url_in_browser(("file://" + full).c_str());
}

void open_help_page(int16_t item) {
    show_help_document(kMenuTextList, item);
}
