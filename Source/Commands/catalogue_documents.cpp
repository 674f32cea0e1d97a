// GUID command handlers of documents, windows and palettes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Controls/dialog_step.h"
#include "AppShell/preferences_dialog.h"
#include "AppShell/document_zoom.h"
#include "AppShell/document_commands.h"
#include "AppShell/document_menus.h"
#include "AppShell/floating_windows.h"
#include "AppShell/quit.h"
#include "AppShell/shell_command_services.h"
#include "Controls/window_record.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "ColorManagement/print_output.h"
#include "EditOps/print_job.h"
#include "Commands/command_conditions.h"
#include "CommandRegistry/command_state.h"
#include "Commands/guid_catalogue.h"
#include "Commands/guid_command_handlers.h"
#include "CommandRegistry/guid_commands.h"
#include "Commands/menu_item_states.h"
#include "Controls/alert_runs.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_band_compositing.h"
#include "DocumentWindows/view_command_services.h"
#include "DocumentWindows/view_transform.h"
#include "Effects/center_image.h"
#include "Effects/effect_dialogs.h"
#include "Effects/grid_line_colors.h"
#include "Scripts/script_recording.h"
#include "FileFormats/document_save.h"
#include "FileFormats/frame_stack_commands.h"
#include "FileFormats/frame_stack_operations.h"
#include "FileFormats/frame_stack_playback.h"
#include "FileFormats/twain_acquisition.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_windows.h"
#include "Network/session_flags.h"
#include "Pictures/layer_command_services.h"
#include "Pictures/picture.h"
#include "Pictures/picture_services.h"
#include "Pictures/thumbnails.h"
#include "AppShell/mouse_down.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32_shell_services.h"
#include "Shapes/shape_point_commands.h"
#include "SelectionOps/shape_selection_model.h"

// Carries out commands on documents, zoom, palettes, printing, saving, frame stacks and nudging,
// and ties each to a catalogue number and a GUID. Most handlers are thin: they check that there is
// a document or a usable menu record, then call the service that does the work, with the current
// canvas as their shared state. The table kRows near the end pairs handlers with optional state
// functions that decide whether their menu items can be chosen, and document_catalogue hands that
// table out. The longest path saves a JPEG copy under a name the user picks, briefly pointing the
// canvas at the copy, and then opens it in a companion program found through the registry.
void quit_command(menu_item_record*) {
    // Quitting is refused outside the event loop; a menu choice is inside it by definition.
    g_app.waiting = 1;
    request_quit();
}

namespace {

// Groups that show whether the tools and brushes palette windows are shown, and the tracing paper and
// impasto display of the current document.
constexpr int16_t kFirstCustomPalette = 9; // palette records before it are the program's own
// Zoom factor 1 in fixed point with 16 fraction bits, 65536; actual_size_command passes it as the
// level to set.
constexpr int32_t kZoomOne = 0x10000;

// A missing record counts as inactive, so a handler that asks this first does nothing when it is
// called without a menu item.
bool active(const menu_item_record* record) {
    return record && record->active != 0;
}

// The document next to the current one in the ring of open documents (forward: the one after it, from
// the last back to the first), or null without a current document.
canvas* neighbour_document(bool forward) {
    const std::vector<canvas*>& documents = open_document_list();
    const int n = static_cast<int>(documents.size());
    for (int i = 0; i < n; ++i) {
        if (documents[i] != current_canvas) continue;
        // Adding n - 1 steps back without a negative operand, which % would turn into a negative
        // index. With three documents, going back from index 0 gives (0 + 2) % 3 = 2, and going
        // forward from index 2 gives (2 + 1) % 3 = 0.
        return documents[(i + (forward ? 1 : n - 1)) % n];
    }
    return nullptr;
}

void activate_neighbour(bool forward) {
    if (!current_canvas) return;
    canvas* next = neighbour_document(forward);
    // With a single open document the neighbour is that document itself, so the comparison keeps
    // it from being activated again.
    if (next && next != current_canvas) activate_document(next);
}

void next_document_command(menu_item_record*) {
    activate_neighbour(true);
}

void previous_document_command(menu_item_record* record) {
    if (!active(record)) return;
    activate_neighbour(false);
}

void toggle_palettes_command(menu_item_record*) {
    toggle_floating_windows();
}

void play_frame_stack_command(menu_item_record* record) {
    if (!active(record) || !current_canvas) return;
    // Tested before the playing flag goes up, so a document without frames never touches it.
    if (!current_canvas->frame_stack) return;
    // Quitting is refused while the stack plays.
    frame_stack_playing = 1;
    play_frame_stack();
    // Must follow play_frame_stack on the way out: a flag left at 1 would keep quitting refused
    // after the playback is over.
    frame_stack_playing = 0;
}

void close_all_command(menu_item_record* record) {
    if (!active(record)) return;
    // Never used by name: it exists for its lifetime, which spans the whole loop and ends on
    // either way out, including the early return when a close does not go through.
    const closing_all_documents closing;
    do {
        // A document that does not close ends the whole command and leaves the remaining ones
        // open. Those already closed stay closed, and each has been recorded singly by then.
        if (!close_current_document()) return;
        record_close_command();
    } while (front_document_window());
}

void step_zoom(bool zoom_out) {
    // The target level is worked out from the current canvas, so both a front document window and
    // a canvas must exist before next_zoom_level is asked. Zooming in and out differ only in the
    // flag passed to it.
    if (!front_document_window() || !current_canvas) return;
    set_document_zoom(next_zoom_level(current_canvas, zoom_out), nullptr);
}

void zoom_in_command(menu_item_record*) {
    step_zoom(false);
}

void zoom_out_command(menu_item_record*) {
    step_zoom(true);
}

void zoom_to_fit_command(menu_item_record*) {
    if (!front_document_window()) return;
    zoom_to_fit();
    // Runs after the zoom so that the centring acts on the view at its new scale.
    center_image();
}

void actual_size_command(menu_item_record*) {
    if (!front_document_window() || !current_canvas) return;
    set_document_zoom(kZoomOne, nullptr);
}

void memory_info_command(menu_item_record* record) {
    if (!active(record)) return;
    show_memory_info();
}

void new_file_menu_command(menu_item_record*) {
    new_document(false);
}

void canvas_tracing_paper_command(menu_item_record*) {
    toggle_tracing_paper();
    // Read after the toggle, so the command group receives the new state of the tracing paper and
    // not the one before the click.
    set_command_enabled(command_group_tracing_paper, tracing_paper_on);
}

void close_command(menu_item_record*) {
    // Only a close that went through is recorded; one that was refused leaves no trace. Two
    // catalogue rows, 77 and 457, share this handler.
    if (close_current_document()) record_close_command();
}

void general_prefs_command(menu_item_record*) {
    // The three preferences handlers run the same dialog and differ only in the number they pass,
    // 1 to 3.
    run_preferences_dialog(1);
}

void brush_tracking_prefs_command(menu_item_record*) {
    run_preferences_dialog(2);
}

void memory_prefs_command(menu_item_record*) {
    run_preferences_dialog(3);
}

void open_file_menu_command(menu_item_record*) {
    open_file_document(nullptr, true);
}

void page_setup_menu_command(menu_item_record*) {
    (void)page_setup_command(1);
}

void print_menu_command(menu_item_record*) {
    if (!current_canvas) return;
    print_command();
    // Redrawn whatever came of the print command, since its outcome is not looked at here.
    redraw_element(kElementInfoPreview, false);
}

void save_file_command(menu_item_record*) {
    save_current_document(true);
}

void save_as_file_command(menu_item_record*) {
    save_current_document_as();
}

void toggle_grid_command(menu_item_record*) {
    toggle_grid();
}

void toggle_screen_mode_command(menu_item_record*) {
    toggle_screen_mode();
}

// The table stores plain functions that take only a menu record, so the palette index is fixed at
// compile time and each row names its own instance, such as toggle_palette_command<4>. The indices
// used there all lie below kFirstCustomPalette; custom palettes go through custom_palette_command
// instead.
template <int16_t Palette> void toggle_palette_command(menu_item_record*) {
    toggle_palette_by_index(Palette);
}

// Window > Network shows or hides the Network palette.
void toggle_network_menu_command(menu_item_record*) {
    toggle_network_palette();
}

// Window > Underpainting shows or hides the Underpainting palette.
void toggle_underpainting_command(menu_item_record*) {
    toggle_underpainting_palette();
}

// The rows use sizes 0 to 3, from no thumbnails to large ones, and pair each with its own state
// function. The mask version below follows the same scale but sets a separate size.
template <int16_t Size> void layer_thumbnails_command(menu_item_record*) {
    get_thumb_list_settings().SetLayerSize(Size);
}

template <int16_t Size> void mask_thumbnails_command(menu_item_record*) {
    get_thumb_list_settings().SetMaskSize(Size);
}

void place_file_command(menu_item_record*) {
    (void)place_file();
}

void revert_menu_command(menu_item_record*) {
    revert_document(false);
}

void more_help_command(menu_item_record*) {
    quick_guide_more_help(get_quick_guide());
}

void tracing_paper_command(menu_item_record*) {
    toggle_tracing_paper();
}

// Palette window k of the palette window list, shown or hidden; the tools and brushes palettes then
// show their state in their command group. A window not in the list changes nothing.
void toggle_palette_window_at(int16_t k, int16_t group) {
    WindowPtr window = palette_list_window(k);
    if (!window) return;
    toggle_palette_window(window);
    // Group 0 means that the palette has no command group to update. Visibility is read from the
    // window after the toggle, so the group gets the state just reached.
    if (group) set_command_enabled(group, window->visible ? 1 : 0);
}

void toggle_tools_palette_command(menu_item_record*) {
    toggle_palette_window_at(1, command_group_tools_palette_shown);
}

void toggle_controls_palette_command(menu_item_record*) {
    // The controls palette passes group 0, so only its window changes.
    toggle_palette_window_at(3, 0);
}

void toggle_brushes_palette_command(menu_item_record*) {
    toggle_palette_window_at(2, command_group_brushes_palette_shown);
}

void acquire_image_command(menu_item_record*) {
    acquire_image();
}

void select_twain_source_command(menu_item_record*) {
    select_twain_source();
}

void tear_off_menu_menu_command(menu_item_record*) {
    tear_off_menu_command(0);
}

void palette_layout_command(menu_item_record* record) {
    if (!record) return;
    // The Clean Up item lies before the first layout item and so gives the default arrangement.
    const auto layout = static_cast<int16_t>(record->item - first_palette_layout_item + 1);
    arrange_palettes(layout, nullptr);
}

// Mode is fixed per row, 0 to 2 for the units and 0 or 1 for the preview below, so that a row
// needs no data besides its function.
template <int16_t Mode> void info_units_command(menu_item_record*) {
    set_info_units(Mode);
}

template <int16_t Mode> void info_preview_command(menu_item_record*) {
    set_info_preview(Mode);
}

void canvas_impasto_command(menu_item_record*) {
    if (!current_canvas) return;
    toggle_impasto_display();
    set_command_enabled(command_group_impasto_shown, current_canvas->impasto_shown == 0 ? 1 : 0);
}

void document_preview_command(menu_item_record*) {
    toggle_document_preview();
}

void open_recent_command(menu_item_record* record) {
    if (!record) return;
    // The menu item number is handed on as it is; turning it into an entry of the recent list is
    // left to open_recent_file.
    open_recent_file(record->item);
}

void window_menu_document_command(menu_item_record* record) {
    // The item number means something only within a menu, so a record with menu number 0 is
    // ignored.
    if (!record || record->menu_id == 0) return;
    const int position = record->item - window_menu_first_document_item;
    // Keeps the index inside window_menu_documents: the first document item gives position 0, and
    // the last position allowed is kMaxWindowDocuments - 1. Items above the document list give
    // negative positions and end here.
    if (position < 0 || position >= kMaxWindowDocuments) return;
    canvas* document = window_menu_documents[position];
    // A slot of the table may be empty, and the document already in front needs no activation.
    if (document && document != current_canvas) activate_document(document);
}

// The Window menu lists the present custom palettes (records 9 and up) from its first custom palette
// item on; an absent record takes no item.
void custom_palette_command(menu_item_record* record) {
    if (!record) return;
    const int16_t count = palette_record_count();
    // With no more than the program's own palettes there is no custom item to match.
    if (count <= kFirstCustomPalette) return;
    int item = first_custom_palette_item;
    for (int16_t i = kFirstCustomPalette; i < count; ++i) {
        // Skips an absent record without advancing item, which keeps the count in step with the
        // menu. If records 9 and 11 are present and 10 is not, the first custom item toggles 9 and
        // the second toggles 11.
        if (!palette_record_present(i)) continue;
        if (item == record->item) {
            toggle_palette_by_index(i);
            return;
        }
        ++item;
    }
}

void iterative_save_menu_command(menu_item_record*) {
    save_numbered_version();
}

// The snap switch under its catalogue entry of its own.
void shared_option_command(menu_item_record*) {
    toggle_snap_to_grid();
    // Follows the toggle, so the items are brought up to date with the new snap setting.
    update_last_effect_items();
}

void token_51_command(menu_item_record*) {
    record_token_51(5);
}

// A pause goes into the script being recorded: with none recording there is nowhere for it to go, so the
// item is grey rather than silent.
void insert_pause_state(menu_item_record* record) {
    // Has to come first, because the test below reads the active flag on the same record after the
    // general rule has been applied.
    apply_menu_item_state(record);
    // This function only ever takes the item away. It leaves the general result alone when the
    // item is already inactive, while menus are modal, or while a script is being recorded.
    if (!record || !record->active || g_app.menus_modal || script_recording) return;
    disable_menu_item(get_menu_by_id(record->menu_id), record->item);
}

// First, last, previous and next: a shape tool in hand moves among the shape's points, a frame stack
// among its frames.
enum class step { first, last, previous, next };

void navigate(step s) {
    if (!current_canvas) return;
    // The shape tool is asked about first and its branch always returns, so on a document with a
    // frame stack the same command moves among points, not frames, as long as such a tool is in
    // hand.
    if (is_shape_selection_tool(0x100)) {
        switch (s) {
        case step::first:
            select_first_curve_point();
            break;
        case step::last:
            select_last_curve_point();
            break;
        case step::previous:
            select_previous_curve_point();
            break;
        case step::next:
            select_next_curve_point();
            break;
        }
        return;
    }
    // A document without frames has nowhere to go once the shape tools are ruled out, so the
    // command does nothing.
    if (!current_canvas->frame_stack) return;
    switch (s) {
    case step::first:
        go_to_first_frame();
        break;
    case step::last:
        go_to_last_frame();
        break;
    case step::previous:
        go_to_next_frame(1);
        break;
    case step::next:
        go_to_previous_frame();
        break;
    }
}

void navigate_first_command(menu_item_record*) {
    navigate(step::first);
}
void navigate_last_command(menu_item_record*) {
    navigate(step::last);
}
void navigate_previous_command(menu_item_record*) {
    navigate(step::previous);
}
void navigate_next_command(menu_item_record*) {
    navigate(step::next);
}

// One step is a screen pixel without a current layer; with one, a picture pixel (a screen pixel while
// the view is zoomed out).
void nudge(menu_item_record* record, int dx, int dy, uint8_t times_ten) {
    if (!current_canvas) return;
    // Length of one step, by which the unit direction is multiplied: with a factor of 4, a nudge
    // to the left (dx = -1, dy = 0) becomes an offset of -4, 0.
    const int32_t s = current_canvas->current_layer ? get_zoom_out_factor(current_canvas)
                                                    : get_inverse_zoom(current_canvas);
    // The record's value field carries the address of the event that set off the command. Without
    // a record the event is null and the nudge still takes place.
    auto* event = record ? reinterpret_cast<event_record*>(record->value) : nullptr;
    // The tenfold step is not multiplied in here; the flag travels on to nudge_selection beside
    // the plain offset.
    nudge_selection(event, dx * s, dy * s, times_ten);
}

// Direction and step size are part of the function itself: nudge_command<-1, 0, 1> goes left by
// the large step, and nudge_command<0, 1, 0> goes down by the small one.
template <int Dx, int Dy, uint8_t TimesTen> void nudge_command(menu_item_record* record) {
    nudge(record, Dx, Dy, TimesTen);
}

// ---- a JPEG copy of the current picture in the companion photo program ----

constexpr char kCompanionKey[] = "SOFTWARE\\Ombrant\\Installed\\Products\\Photo Companion";
constexpr DWORD kRegistryValueBytes = 260;
constexpr int16_t kCopyNameDialog = 233;
constexpr int16_t kReplaceAlert = 146;
constexpr int16_t kReplaceQuestionList = 400;
constexpr int16_t kReplaceQuestion = 228;
constexpr int16_t kAnotherName = 2; // the alert's button that asks for another name
constexpr int16_t kJpegFormat = 7;
constexpr int kLongestCopyName = 31; // the file name field of a copy

// A string value of the companion's key, whole and terminated within its 260 bytes; empty otherwise.
std::string companion_value(HKEY key, const char* name) {
    char buffer[kRegistryValueBytes] = {};
    DWORD type = 0, size = sizeof buffer;
    // size goes in as the buffer's capacity and comes back as the number of bytes stored. A value
    // longer than the buffer makes the call fail, so it reads as empty and not as a shortened
    // path.
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) != ERROR_SUCCESS)
        return {};
    // The registry does not promise that a string is stored with its terminator, so the last byte
    // is checked. The test for size 0 must stand before it, or buffer[size - 1] would index
    // outside the buffer.
    if (type != REG_SZ || size == 0 || size > sizeof buffer || buffer[size - 1] != 0) return {};
    // Drops the counted terminator: a stored "abc" reports 4 bytes and yields 3 characters.
    return std::string(buffer, size - 1);
}

// The companion program's path as the registry gives it: its folder and its executable joined by one
// separator; empty when it is not configured.
std::string companion_program_path() {
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, kCompanionKey, &key) != ERROR_SUCCESS) return {};
    std::string folder = companion_value(key, "Directory");
    const std::string executable = companion_value(key, "Executable");
    // Closed before the values are judged, so the key is released whichever way the function then
    // returns.
    RegCloseKey(key);
    // Both parts are needed; a lone folder or a lone file name counts as not configured. The test
    // also guarantees that folder.back() below has a character to read.
    if (folder.empty() || executable.empty()) return {};
    if (folder.back() != '/') folder += '/';
    return folder + executable;
}

// Dialog 233 asks for the copy's name, offered without its suffix; false when cancelled or when the
// dialog cannot run. The name is cut to what the file name field holds, as offered and as typed.
bool ask_copy_name(std::string& name, const std::string& suffix) {
    // Room left for the typed part once the suffix is counted: with ".jpg" it is 31 - 4 = 27
    // characters.
    const int longest = kLongestCopyName - static_cast<int>(suffix.size());
    // The length test protects the subtraction below, which is unsigned and would wrap for a name
    // shorter than the suffix. Only the length is checked, so callers must pass a name that really
    // ends in the suffix.
    if (longest <= 0 || name.size() < suffix.size()) return false;
    std::string offered = name.substr(0, name.size() - suffix.size());
    if (offered.size() > static_cast<size_t>(longest)) offered.resize(static_cast<size_t>(longest));
    Str255 text{};
    set_pstring(text, offered);
    // Typing past the room the name has is cut back at once.
    const bool chosen = run_name_dialog(
        kCopyNameDialog, 3, text, longest, nullptr, [longest](WindowPtr dialog, unsigned char* typed) {
            // The first byte of a Pascal string is its length. When a 28th character arrives
            // against a limit of 27, the length is set back to 27 and the shortened text is
            // written to the dialog again.
            if (typed[0] <= longest) return;
            typed[0] = static_cast<unsigned char>(longest);
            set_dialog_item_text(dialog, 3, typed);
            // Equal start and end make an empty selection after the last character, so typing goes
            // on at the end of the rewritten text.
            select_item_text(dialog, 3, static_cast<int16_t>(longest), static_cast<int16_t>(longest));
        });
    // The suffix goes back on, so the caller holds a full file name that it can pass in again for
    // another round. On cancel, name keeps its old value.
    if (chosen) name = pstring_text(text) + suffix;
    return chosen;
}

// The copy's file: its name asked for, and a file of that name replaced only after the user agrees.
bool choose_copy_file(FSSpec& copy) {
    std::string name = pstring_text(copy.name);
    for (;;) {
        if (!ask_copy_name(name, ".jpg")) return false;
        Str255 pname{};
        set_pstring(pname, name);
        FSSpec chosen{};
        const OSErr found = FSMakeFSSpec(copy.vRefNum, copy.parID, pname, &chosen);
        // Not found is the good case here: the name is free, and chosen already describes the file
        // to be created.
        if (found == fnfErr) {
            copy = chosen;
            return true;
        }
        // Errors other than a missing file end the command, since asking for a different name
        // might not cure them.
        if (found != noErr) return false;
        Str255 question{};
        get_indexed_pstring(question, kReplaceQuestionList, kReplaceQuestion);
        set_param_texts(question, pname, nullptr, nullptr);
        // Only the button for another name goes round the loop again, and the name just typed is
        // then the one offered. Other answers accept the replacement.
        if (run_alert_variant3(kReplaceAlert) != kAnotherName) {
            copy = chosen;
            return true;
        }
    }
}

// Saves the canvas as a JPEG file into copy; its own file and format are put back whatever happened.
bool save_copy(canvas* c, const FSSpec& copy) {
    const int16_t volume = c->file_volume;
    const int32_t directory = c->file_directory;
    unsigned char name[sizeof c->file_name];
    std::memcpy(name, c->file_name, sizeof name);
    const int16_t format = c->type_index;
    // From here until the format is restored there must be no early return, or the document would
    // go on believing that the copy is its own file.
    c->file_volume = copy.vRefNum;
    c->file_directory = copy.parID;
    copy_pstring(c->file_name, copy.name, sizeof c->file_name);
    c->type_index = kJpegFormat;
    // The result is kept in a variable and not returned at once, because the fields have to be
    // restored after a failed save too.
    const bool saved = save_document_in_format(c, true, false) == 0;
    c->file_volume = volume;
    c->file_directory = directory;
    std::memcpy(c->file_name, name, sizeof name);
    c->type_index = format;
    return saved;
}

void companion_program_command(menu_item_record*) {
    canvas* c = current_canvas;
    if (!c) return;
    char pictures[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_MYPICTURES, nullptr, 0, pictures) != S_OK) return;
    Str255 picture_name{};
    // Copies the length byte together with the characters: a name of 8 characters takes 9 bytes.
    // The extension is then stripped from this local copy, leaving the canvas's own name
    // untouched.
    std::memcpy(picture_name, c->file_name, size_t(c->file_name[0]) + 1);
    strip_extension(picture_name);
    std::string full = std::string(pictures) + "/" + pstring_text(picture_name) + ".jpg";
    Str255 path{};
    // A Pascal string keeps its length in one byte, so a longer path cannot be passed on and the
    // command stops.
    if (full.size() > 255) return;
    set_pstring(path, full);
    FSSpec copy{};
    const OSErr made = FSMakeFSSpec(0, 0, path, &copy);
    // A missing file is accepted, as the copy usually does not exist yet; the description of where
    // it would go is all that is needed.
    if (made != noErr && made != fnfErr) return;
    // Cancelling the name dialog ends the command before anything is written.
    if (!choose_copy_file(copy)) return;
    if (!save_copy(c, copy)) return;
    std::string copy_path;
    if (!fsspec_to_path(copy, copy_path)) return;
    // Without a configured program there is nothing to start.
    const std::string program = companion_program_path();
    // Looked up only after the save, so without a configured program the user still ends up with
    // the JPEG copy.
    if (program.empty()) return;
    ShellExecuteA(nullptr, "open", program.c_str(), copy_path.c_str(), nullptr, 5);
}

// Enabled while a document is open and the companion program is configured.
void companion_program_state(menu_item_record* record) {
    apply_menu_item_state(record);
    // An item the general rule has switched off stays off, and nothing is changed while menus are
    // modal.
    if (!record || !record->active || g_app.menus_modal) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    // The document condition comes first, so the registry is read only while it holds. It is read
    // anew on each call, which lets the item follow a change in the configuration.
    if (command_condition(command_group_document) != 0 && !companion_program_path().empty())
        enable_menu_item(menu, record->item);
    else
        disable_menu_item(menu, record->item);
}

// Each row gives a catalogue number, the command's GUID, its named command number or
// kNoNamedCommand, the handler and, where there is one, the function that sets the item's state.
// The numbers rise through the table with gaps between them. A handler may be null, as in row 101,
// so whoever runs a row has to allow for that.
constexpr catalogue_row kRows[] = {
    {6, {kGuidDocumentsNextDocument, kNoNamedCommand, next_document_command}},
    {8, {kGuidWindowHidePalettes, 574, toggle_palettes_command, condition_rule_state}},
    {9, {kGuidDocumentsPreviousDocument, kNoNamedCommand, previous_document_command}},
    {23, {kGuidCanvasPlayFrameStack, kNoNamedCommand, play_frame_stack_command, condition_rule_state}},
    {30, {kGuidFileCloseAll, kNoNamedCommand, close_all_command, condition_rule_state}},
    {37, {kGuidViewZoomIn, 622, zoom_in_command, condition_rule_state}},
    {38, {kGuidViewZoomOut, 623, zoom_out_command, condition_rule_state}},
    {39, {kGuidViewZoomToFit, 624, zoom_to_fit_command, condition_rule_state}},
    {49, {kGuidWindowMemoryInfo, kNoNamedCommand, memory_info_command}},
    {72, {kGuidFileNew, 218, new_file_menu_command}},
    {75, {kGuidCanvasTracingPaper, 594, canvas_tracing_paper_command, condition_rule_state}},
    {77, {kGuidFileClose, 63, close_command, condition_rule_state}},
    {86, {kGuidPreferencesGeneral, 143, general_prefs_command}},
    {92, {kGuidFileOpen, 228, open_file_menu_command}},
    {93, {kGuidFilePageSetup, 238, page_setup_menu_command}},
    {94, {kGuidFilePrint, 239, print_menu_command, condition_rule_state}},
    {98, {kGuidFileSave, 280, save_file_command, condition_rule_state}},
    {99, {kGuidFileSaveAs, 281, save_as_file_command, condition_rule_state}},
    {100, {kGuidFileEditInPhotoProgram, kNoNamedCommand, companion_program_command, companion_program_state}},
    // The item that opens the documents submenu: choosing it runs nothing.
    {101, {kGuidCloneSourceMenu, kNoNamedCommand, nullptr, document_submenu_state}},
    {105, {kGuidViewShowGrid, 557, toggle_grid_command, condition_rule_state}},
    {108, {kGuidViewScreenMode, 581, toggle_screen_mode_command, condition_rule_state}},
    {110, {kGuidColorPalettesColorWheel, 653, toggle_palette_command<1>, condition_rule_state}},
    {113, {kGuidWindowLayers, 659, toggle_palette_command<4>, condition_rule_state}},
    {114, {kGuidWindowUnderpainting, 736, toggle_underpainting_command, condition_rule_state}},
    {115, {kGuidWindowAutoPainting, 741, toggle_palette_command<8>, condition_rule_state}},
    {121, {kGuidWindowQuickGuide, 564, toggle_palette_command<7>, condition_rule_state}},
    {154, {kGuidThumbnailsNoThumbnails, 690, layer_thumbnails_command<0>, layer_thumbnails_none_state}},
    {155, {kGuidThumbnailsSmallThumbnails, 691, layer_thumbnails_command<1>, layer_thumbnails_small_state}},
    {156, {kGuidThumbnailsMediumThumbnails, 692, layer_thumbnails_command<2>, layer_thumbnails_medium_state}},
    {157, {kGuidThumbnailsLargeThumbnails, 693, layer_thumbnails_command<3>, layer_thumbnails_large_state}},
    {200, {kGuidFilePlace, 248, place_file_command, condition_rule_state}},
    {201, {kGuidFileRevert, 274, revert_menu_command, condition_rule_state}},
    {211, {kGuidPreferencesBrushTracking, 36, brush_tracking_prefs_command}},
    {215, {kGuidPreferencesMemoryScratch, 646, memory_prefs_command}},
    {250, {kGuidMoreHelp, 261, more_help_command}},
    {281, {kGuidCanvasTracingPaperCanvas, 602, tracing_paper_command, condition_rule_state}},
    {299, {kGuidChannelsNoThumbnails, 694, mask_thumbnails_command<0>, mask_thumbnails_none_state}},
    {300, {kGuidChannelsSmallThumbnails, 695, mask_thumbnails_command<1>, mask_thumbnails_small_state}},
    {301, {kGuidChannelsMediumThumbnails, 696, mask_thumbnails_command<2>, mask_thumbnails_medium_state}},
    {302, {kGuidChannelsLargeThumbnails, 697, mask_thumbnails_command<3>, mask_thumbnails_large_state}},
    {326, {kGuidWindowToolbox, 593, toggle_tools_palette_command, condition_rule_state}},
    {327, {kGuidWindowPropertyBar, 533, toggle_controls_palette_command, condition_rule_state}},
    {328, {kGuidWindowBrushSelector, 526, toggle_brushes_palette_command, condition_rule_state}},
    {330, {kGuidColorPalettesColorSets, kNoNamedCommand, toggle_palette_command<3>, condition_rule_state}},
    {331, {kGuidColorPalettesColorSchemes, kNoNamedCommand, toggle_palette_command<2>, condition_rule_state}},
    {355, {kGuidWindowAutoPaintingOptions, 728, toggle_palette_command<6>, condition_rule_state}},
    {358, {kGuidAcquire, 607, acquire_image_command}},
    {359, {kGuidAcquireSelectSource, 299, select_twain_source_command}},
    {362, {kGuidWindowTearOffMenu, 518, tear_off_menu_menu_command}},
    {365, {kGuidCleanUpPalettes, 54, palette_layout_command}},
    {392, {kGuidInfoActual, 670, info_units_command<0>, condition_rule_state}},
    {393, {kGuidInfoPercentage, 671, info_units_command<1>, condition_rule_state}},
    {394, {kGuidInfoHex, 672, info_units_command<2>, condition_rule_state}},
    {395, {kGuidInfoCanvasPreview, 699, info_preview_command<0>, condition_rule_state}},
    {396, {kGuidInfoLayoutPreview, 700, info_preview_command<1>, condition_rule_state}},
    {399, {kGuidCanvasShowImpasto, 560, canvas_impasto_command, condition_rule_state}},
    {400, {kGuidCanvasDocumentPreview, kNoNamedCommand, document_preview_command, condition_rule_state}},
    {432, {kGuidOpenRecent, 233, open_recent_command}},
    {433, {kGuidSetCurrentImage, 366, window_menu_document_command}},
    {434, {kGuidToggleCustomPalette, 536, custom_palette_command}},
    {435, {kGuidFileIterativeSave, kNoNamedCommand, iterative_save_menu_command, iterative_save_state}},
    {436, {kGuidViewActualSize, kNoNamedCommand, actual_size_command}},
    {437, {kGuidSharedOption, kNoNamedCommand, shared_option_command}},
    {438, {kGuidScriptsInsertPause, kNoNamedCommand, token_51_command, insert_pause_state}},
    {457, {kGuidFileCloseWindow, 63, close_command, condition_rule_state}},
    {466, {kGuidMovieFirstPoint, kNoNamedCommand, navigate_first_command, condition_rule_state}},
    {467, {kGuidMovieLastPoint, kNoNamedCommand, navigate_last_command, condition_rule_state}},
    {468, {kGuidMoviePreviousPoint, kNoNamedCommand, navigate_previous_command, condition_rule_state}},
    {469, {kGuidMovieNextPoint, kNoNamedCommand, navigate_next_command, condition_rule_state}},
    {472, {kGuidNudgeLeftX10, kNoNamedCommand, nudge_command<-1, 0, 1>, condition_rule_state}},
    {473, {kGuidNudgeRightX10, kNoNamedCommand, nudge_command<1, 0, 1>, condition_rule_state}},
    {474, {kGuidNudgeUpX10, kNoNamedCommand, nudge_command<0, -1, 1>, condition_rule_state}},
    {475, {kGuidNudgeDownX10, kNoNamedCommand, nudge_command<0, 1, 1>, condition_rule_state}},
    {476, {kGuidNudgeLeft, kNoNamedCommand, nudge_command<-1, 0, 0>, condition_rule_state}},
    {477, {kGuidNudgeRight, kNoNamedCommand, nudge_command<1, 0, 0>, condition_rule_state}},
    {478, {kGuidNudgeUp, kNoNamedCommand, nudge_command<0, -1, 0>, condition_rule_state}},
    {479, {kGuidNudgeDown, kNoNamedCommand, nudge_command<0, 1, 0>, condition_rule_state}},
    {482, {kGuidFileQuit, 263, quit_command}},
    // Commands of ours, after the program's table.
    {484, {kGuidWindowNetwork, kNoNamedCommand, toggle_network_menu_command}},
};

} // namespace

// The span refers to the constant table itself, which lives as long as the program, so callers may
// keep it and nothing is copied.
std::span<const catalogue_row> document_catalogue() {
    return kRows;
}
