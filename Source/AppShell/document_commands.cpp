/*
 * Carries out the commands that make, open, place, save and revert documents, mostly acting on
 * current_canvas and leaving the file work to other modules. An ordinary picture that was saved
 * goes through document_saved, which settles its change flags; opening a file ends there too.
 * Movies, recognised by frame_stack, take another route: a plain save stores the current frame,
 * and Save As first asks what to write. Numbered saving renames the document, saves it, and puts
 * the old name back if that fails.
 */
#include "AppShell/document_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppShell/activation.h"
#include "AppShell/document_menus.h"
#include "AppShell/document_scripts.h"
#include "AppShell/file_menu_commands.h"
#include "AppShell/new_picture_dialog.h"
#include "AppShell/window_title.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alert_runs.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/place_dialog.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_save.h"
#include "FileFormats/frame_stack_exports.h"
#include "FileFormats/frame_stack_operations.h"
#include "FileFormats/movie_exports.h"
#include "FileFormats/picture_file_read.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_steps.h"

// The choices last accepted in the new picture dialog, which the next dialog starts from.
new_document_settings new_settings;

namespace {

constexpr int16_t kQuickWidthRoom = 369, kQuickHeightRoom = 448;
// What a document window's frame takes beside its picture: the scroll bars.
constexpr int16_t kWindowFrameWidth = 15, kWindowFrameHeight = 15;
constexpr int16_t kOpenedUndoCommand = 284;
constexpr int16_t kReplaceAlert = 146;
constexpr int16_t kReplaceText = 228; // item of string list 400
constexpr int16_t kReplaceButton = 1, kSaveAsButton = 2;
constexpr size_t kMaxStem = 59;
constexpr int kLastVersion = 999;

bool current_document_has_window() {
    return current_canvas && current_canvas->window;
}

// The movie branch passes on neither the height and resolution units nor the quick flag.
bool make_document(const new_document_settings& s, bool quick) {
    if (s.movie)
        return new_frame_stack(s.frames, s.width, s.height, float(s.resolution), s.width_unit, s.paper_color);
    return create_new_document(s.width, s.height, s.resolution, s.width_unit, s.height_unit,
                               s.resolution_unit, s.paper_color, quick ? 1 : 0);
}

} // namespace

// Dirty thumbnails alone count as a change; a null document has none.
bool document_has_changes(const canvas* c) {
    return c && (c->changed || c->thumbnails_dirty);
}

void document_saved(canvas* c) {
    if (!c) return;
    if (c->window) update_window_title(static_cast<layer_window*>(c->window), c);
    // A file of a type that keeps less than the document holds (a layered picture saved flat) leaves
    // the document changed: closing it still asks.
    c->changed = type_keeps_document(c) ? 0 : 1;
    c->thumbnails_dirty = 0;
    update_document_menus();
}

// Returns the button pressed. save_numbered_version takes 1 as replace, 2 as Save As and anything
// else as a refusal.
int32_t ask_replace_file(const unsigned char* name) {
    // The question names the file through its own parameter, filled in before it becomes the alert's text.
    Str255 question{};
    get_indexed_pstring(question, 400, kReplaceText);
    set_param_texts(nullptr, name, nullptr, nullptr);
    const std::string text = expand_param_texts(reinterpret_cast<const char*>(question + 1), question[0]);
    Str255 shown{};
    set_pstring(shown, text);
    set_param_texts(shown, nullptr, nullptr, nullptr);
    return run_alert_variant3(kReplaceAlert);
}

bool new_document(bool quick) {
    // Works on a copy, so cancelling the dialog leaves new_settings as it was, and a quick
    // document does not alter it either.
    new_document_settings s = new_settings;
    if (!quick) {
        // Cleared before the dialog, so a movie made last time does not preset the next document
        // as one.
        s.movie = 0;
        if (!new_picture_dialog(&s.width, &s.height, &s.resolution, &s.width_unit, &s.height_unit,
                                &s.resolution_unit, &s.paper_color, &s.movie, &s.frames, false))
            return false;
        // Kept before the document is made, so the choices survive even when making it fails.
        new_settings = s;
    } else {
        s.resolution = 72.0;
        s.paper_color = 0xFFFFFF;
        s.movie = 0;
        // The picture is what remains of the room after the scroll bars: 369 - 15 = 354 wide and
        // 448 - 15 = 433 high.
        s.width = kQuickWidthRoom - kWindowFrameWidth;
        s.height = kQuickHeightRoom - kWindowFrameHeight;
        s.width_unit = s.height_unit = s.resolution_unit = 1;
        s.frames = 1;
    }
    if (!make_document(s, quick)) return false;
    update_document_menus();
    // Quick documents are not recorded.
    if (!quick) record_new_3();
    return true;
}

// Reuses the first full-size document that has a window, and makes a new one when the list holds
// none.
bool new_or_show_full_size_document() {
    for (canvas* c : open_document_list()) {
        if (c->window && c->full_size_only) {
            activate_document(c);
            return true;
        }
    }
    enable_element(false, kElementToggleAlignToPath, true);
    return new_document(true);
}

void prepare_opened_document(canvas* c) {
    if (!c) return;
    begin_command_undo(kOpenedUndoCommand);
    // Whatever the opening left on the lists, a freshly read document has nothing to undo.
    empty_undo_lists(c);
}

bool open_file_document(const FSSpec* file, bool show_errors) {
    open_options o;
    o.with_path_question = true;
    o.report_errors = show_errors;
    o.add_to_recent = true;
    // Cleared first, so that a value left by an earlier opening is not taken for this file's when
    // it is tested below.
    file_had_selection = 0;
    FSSpec copy{};
    if (file) copy = *file;
    // Passes a copy, so the caller's file record stays unchanged; a null file is handed on as
    // null.
    canvas* c = open_document(file ? &copy : nullptr, o);
    if (!c || c == kChooseOnlyMarker) return false;
    if (!open_document_window(c)) {
        // Without a window the document would be left with no owner here, so it is disposed of
        // before failing.
        dispose_layer(c);
        return false;
    }
    prepare_opened_document(c);
    char folder[256] = {};
    // The path serves just to record the command: if it cannot be found, the document still opens
    // and nothing is recorded.
    if (get_full_path(c->file_volume, c->file_directory, folder) == noErr) {
        std::string path = folder;
        if (path.empty() || path.back() != '/') path += '/';
        path += pstring_text(c->file_name);
        Str255 full{};
        set_pstring(full, path.c_str());
        record_open_command(full);
    }
    if (file_had_selection) {
        c->selection_mask_present = 1;
        c->selection_from_friskets = 1;
    }
    // A freshly opened document is treated like one just saved, so it starts unchanged unless its
    // file type keeps less than the document holds.
    document_saved(c);
    update_last_effect_items();
    return true;
}

bool place_file() {
    if (current_canvas == nullptr) return false;
    FSSpec spec{};
    open_options o;
    o.choose_only = true;
    // With choose_only set, success is the marker and not a document; any other result, null
    // included, ends the command.
    if (open_document(&spec, o) != kChooseOnlyMarker) return false;
    std::string path;
    if (!fsspec_to_path(spec, path)) return false;
    picture* pic = read_picture_file(spec);
    if (pic == nullptr) return false;
    // A path too long for a script's string keeps the layer's name; a script then looks for the bare
    // name in the default folder.
    Str255 full{};
    if (path.size() <= 255) {
        set_pstring(full, path.c_str());
    } else {
        std::memcpy(full, spec.name, size_t(spec.name[0]) + 1);
    }
    return run_place_dialog(pic, full);
}

bool save_current_document(bool show_errors) {
    (void)show_errors;
    if (!current_document_has_window()) return false;
    canvas* c = current_canvas;
    bool saved;
    if (c->frame_stack) {
        // Storing a frame does not call document_saved, so the movie's change flags are not
        // settled here.
        saved = store_current_frame(static_cast<frame_stack*>(c->frame_stack));
    } else {
        saved = save_document(c, false, true, true);
        if (saved) document_saved(c);
    }
    update_last_effect_items();
    return saved;
}

namespace {

// Save As of a movie: the user chooses what the stack becomes; its current frame is stored first.
bool save_movie_as(canvas* c) {
    auto* stack = static_cast<frame_stack*>(c->frame_stack);
    // The dialog edits local copies that start from the current movie settings; of the exports
    // below, the AVI one alone is given the rate.
    int16_t choice = movie_save_choice, rate = movie_frames_per_second;
    if (!run_save_movie_dialog(&choice, &rate)) return false;
    switch (choice) {
    case movie_save_picture:
        // The current frame is stored before the export, and a failure to store it stops the
        // export.
        return store_current_frame(stack) && save_document(c, true, false, true);
    case movie_save_numbered:
        // Stores the current frame itself, once the name is chosen.
        return save_frames_as_numbered_files();
    case movie_save_avi:
        return store_current_frame(stack) && save_avi_movie(rate);
    case movie_save_quicktime:
        return store_current_frame(stack) && save_quicktime_movie();
    case movie_save_gif:
        // This export reports success as 0, unlike its neighbours, which return true.
        return store_current_frame(stack) && save_frame_stack_gif() == 0;
    default:
        return false;
    }
}

} // namespace

bool save_current_document_as() {
    if (!current_document_has_window()) return false;
    canvas* c = current_canvas;
    bool saved;
    if (c->frame_stack) {
        saved = save_movie_as(c);
    } else {
        saved = save_document(c, true, true, true);
        if (saved) document_saved(c);
    }
    update_last_effect_items();
    return saved;
}

// Raises a three-digit suffix or adds the first one, keeping the extension: "cat.tif" gives
// "cat_001.tif" and "cat_009.tif" gives "cat_010.tif". On false, out is untouched.
bool next_numbered_name(const unsigned char* name, unsigned char* out, size_t field_size) {
    std::string text = pstring_text(name);
    std::string extension;
    const size_t dot = text.rfind('.');
    // A dot in first place starts the name and not an extension, so ".abc" becomes ".abc_001".
    if (dot != std::string::npos && dot > 0) {
        extension = text.substr(dot);
        text.resize(dot);
    }
    int version = 0;
    const size_t n = text.size();
    // More than four characters are required so that something remains before the suffix: "_001"
    // alone is taken as a stem and gives "_001_001".
    if (n > 4 && text[n - 4] == '_' && std::isdigit(uint8_t(text[n - 3])) &&
        std::isdigit(uint8_t(text[n - 2])) && std::isdigit(uint8_t(text[n - 1]))) {
        version = std::atoi(text.c_str() + n - 3);
        text.resize(n - 4);
    }
    // The stem is measured without its old suffix. Version 999 is refused because the next number
    // would need a fourth digit.
    if (text.size() > kMaxStem || version >= kLastVersion) return false;
    char number[16];
    std::snprintf(number, sizeof number, "_%03d", version + 1);
    const std::string next = text + number + extension;
    // The document's file name field holds a length byte and its characters; a name that does not fit
    // would be cut and could name another file.
    if (next.size() + 1 > field_size || next.size() > 255) return false;
    set_pstring(out, next);
    return true;
}

// Saves a changed document under the next free-standing number, turning to Save As when it has no
// file yet or no next name can be formed.
bool save_numbered_version() {
    canvas* c = current_canvas;
    // This also covers having no document, so c is not null from here on.
    if (!document_has_changes(c)) return false;
    if (!c->has_file) return save_current_document_as();
    unsigned char next[sizeof c->file_name] = {};
    if (!next_numbered_name(c->file_name, next, sizeof c->file_name)) return save_current_document_as();
    unsigned char old_name[sizeof c->file_name];
    std::memcpy(old_name, c->file_name, sizeof old_name);
    // The save takes its name from the document, so the new name goes in first and the old one is
    // kept for every way out that fails.
    std::memcpy(c->file_name, next, sizeof c->file_name);
    FSSpec existing{};
    // noErr means a file of that name is already there; any other result goes straight to the
    // save.
    if (FSMakeFSSpec(c->file_volume, c->file_directory, next, &existing) == noErr) {
        const int32_t answer = ask_replace_file(next);
        if (answer == kSaveAsButton) {
            const bool saved = save_current_document_as();
            // The name is put back only while c is still the current document, because the Save As
            // may have left another one current.
            if (!saved && current_canvas == c) std::memcpy(c->file_name, old_name, sizeof old_name);
            return saved;
        }
        // Cancel (or the question not shown) writes nothing over the file that is there.
        if (answer != kReplaceButton) {
            std::memcpy(c->file_name, old_name, sizeof old_name);
            return false;
        }
    }
    const bool saved = save_current_document(true);
    // A failed save leaves the document with the name it had.
    if (!saved && current_canvas == c) std::memcpy(c->file_name, old_name, sizeof old_name);
    return saved;
}

bool revert_document(bool confirmed) {
    return revert_command(confirmed ? 1 : 0);
}
