/*
 * Records scripts and looks and sees them through to a named, stored item or to removal.
 * start_script_recording opens a session and writes the opening tokens; stop_script_recording
 * closes it, asks for a name, then stores name and preview or discards what was written. save_look
 * does all of this in one call for a snapshot of the current settings. Storage is either an entry
 * of a script library or a chain of resources, and the helpers branch on the session's kind. A
 * closed session's record is still needed for naming and cleaning up, so it is freed last.
 */
#include "Scripts/recording_control.h"

#include <algorithm>
#include <cstring>

#include "Base/menu_state.h"
#include "Controls/current_script_library.h"
#include "AppShell/shell_services.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/random_generator.h"
#include "Brushes/look_library.h"
#include "Brushes/variant_token_writer.h"
#include "BrushControls/wind_direction_writer.h"
#include "Color/color_command_writer.h"
#include "Color/current_colors.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/pixmap32.h"
#include "Controls/script_errors.h"
#include "Libraries/material_token_writers.h"
#include "Palettes/tool_token_writers.h"
#include "Pictures/picture.h"
#include "Pictures/picture_startup.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_header_commands.h"
#include "Scripts/script_library.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_recording.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Selections/clipboard_sync.h"
#include "Scripts/library_script_removal.h"
#include "Selections/path_library_token_writer.h"
#include "WetMedia/program_version.h"
#include "WetMedia/script_library_refnum.h"

// start_script_recording only returns its session; keeping it here is left to the caller.
script_session* current_recording = nullptr;
// A second name for script_recording, not a copy, so the two cannot disagree.
uint8_t& recording_active = script_recording;

namespace {

constexpr int16_t kNameDialog = 58;
constexpr int16_t kLookDialog = 94;
constexpr int16_t kNameItem = 3;
constexpr int16_t kCancelItem = 2;
constexpr int16_t kReplaceScriptAlert = 83;
constexpr int16_t kReplaceLookAlert = 95;
constexpr int16_t kNameTooLong = 335;
constexpr int16_t kNameOfListedScript = 583;
constexpr int16_t kDefaultName = 6;
constexpr int16_t kRecordingNotStored = 21;
constexpr uint8_t kLongestName = 31;
constexpr int16_t kPreviewSide = 64;
constexpr int16_t kPreserveTransparencySlot = 127;
constexpr int16_t kPickUpUnderlyingColorSlot = 129;
constexpr ResType kPreviewType = four_cc("SESP");

// Makes a resource file current for the life of the holder.
class current_file {
  public:
    // The old file is noted before the switch, and the destructor brings it back on whichever path
    // the scope is left.
    explicit current_file(int16_t ref) : saved_(get_current_resource_file()) {
        set_current_resource_file(ref);
    }
    ~current_file() { set_current_resource_file(saved_); }
    // A copy would restore the saved file a second time, at the wrong moment.
    current_file(const current_file&) = delete;
    current_file& operator=(const current_file&) = delete;

  private:
    int16_t saved_;
};

// Whether the storage of new recordings is there: the script library's resource file, or the current
// script library.
bool script_storage_open() {
    if (script_storage_kind == session_kind_library_script) return get_current_script_library() != nullptr;
    return script_library_refnum() >= 0;
}

void flush_file_volume(int16_t file) {
    int16_t volume = 0;
    int32_t folder = 0;
    // A negative file number or a failed lookup leaves the volume alone.
    if (file >= 0 && get_resource_file_info_pb(file, &volume, &folder, nullptr) == noErr)
        flush_volume(volume);
}

void flush_storage_volume(const script_session* session) {
    if (session->kind == session_kind_library_script) {
        if (session->library) flush_volume(session->library->vRefNum);
    } else {
        flush_file_volume(session->resource_file);
    }
}

// The first chunk of a closed resource chain, or none when no chunk was stored.
bool chain_stored(const script_session* session) {
    return !(session->flags & session_first_chunk_pending);
}

// Removes the chunks of a closed chain: the first id with the first type, the later ones with the
// continuation type, up to the last one stored.
void discard_chain(const script_session* session) {
    if (!chain_stored(session) || session->resource_file < 0) return;
    current_file file(session->resource_file);
    // With loading off, the chunks are found and deleted without reading their data. The setting
    // is global, so it must be turned on again below.
    set_resource_load(false);
    // With first_id 128 and next_id 131 the ids 128 to 130 go. A negative next_id stands for a
    // chain that runs up to the highest id, 32767; the loop counts in 32 bits so that it can pass
    // that id and end.
    const int32_t last = session->next_id < 0 ? INT16_MAX : session->next_id - 1;
    for (int32_t id = session->first_id; id <= last; ++id) {
        const ResType type = id == session->first_id ? session->first_type : session->continuation_type;
        if (Handle h = get_current_file_resource(type, int16_t(id))) delete_resource(h);
    }
    set_resource_load(true);
    // Writes the deletions to the file.
    update_resource_file(session->resource_file);
}

// The name of a first chunk stored in the session's file, or -1.
int16_t named_chain(const script_session* session, ConstStringPtr name) {
    // The search covers the current resource file only, so the session's file must be made
    // current. Only the id is wanted, hence the lookup without loading.
    current_file file(session->resource_file);
    set_resource_load(false);
    Handle h = get_current_file_named_resource(session->first_type, name);
    set_resource_load(true);
    if (!h) return -1;
    int16_t id = -1;
    ResType type = 0;
    // A chunk whose id cannot be read is reported like a name that was not found.
    if (!get_resource_info(h, &id, &type, nullptr)) id = -1;
    release_resource(h);
    return id;
}

// Only the first chunk bears the name, which is where named_chain looks for it. The change must be
// marked before the write, or the resource would count as unchanged.
void name_first_chunk(const script_session* session, ConstStringPtr name) {
    current_file file(session->resource_file);
    if (Handle h = get_current_file_resource(session->first_type, session->first_id)) {
        set_resource_info(h, session->first_id, name);
        mark_resource_changed(h);
        write_resource(h);
        release_resource(h);
    }
}

bool ask_name(int16_t dialog_id, bool preset, StringPtr name) {
    WindowPtr dialog = open_centered_dialog(dialog_id, nullptr, window_in_front());
    if (!dialog) {
        // The caller gets the same false as for Cancel, but the user has been told why.
        report_error(message_out_of_memory);
        return false;
    }
    if (preset) {
        Str255 text{};
        get_indexed_pstring(text, kMessageList, kDefaultName);
        set_dialog_item_text(dialog, kNameItem, text);
    }
    select_dialog_field(dialog, kNameItem);
    // The menus rest while the name is asked, and come back as they were.
    const bool menus_were_modal = g_app.menus_modal != 0;
    // Menus that were already modal are left so here and at the end, because the outer dialog
    // still needs them that way.
    if (!menus_were_modal) set_modal_menu_state(true);
    show_modal_dialog(dialog);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        // Item 0 ends the dialog just as Cancel does; name is left untouched in both cases.
        if (item == 0 || item == kCancelItem) break;
        if (item != 1) continue;
        Str255 text{};
        get_dialog_item_text(dialog, kNameItem, text);
        // A name that is too long keeps the dialog open with the field selected, so the user can
        // shorten it.
        if (text[0] > kLongestName) {
            report_error(kNameTooLong);
            select_dialog_field(dialog, kNameItem);
            continue;
        }
        // Accepting an empty name does nothing; the dialog goes on waiting.
        if (text[0] == 0) continue;
        // Copies the length byte and the characters, so a name of 5 takes 6 bytes. The caller's
        // buffer needs at least 32.
        std::memcpy(name, text, size_t(text[0]) + 1);
        accepted = true;
        break;
    }
    if (!menus_were_modal) set_modal_menu_state(false);
    close_dialog(dialog);
    return accepted;
}

// Alert 83 or 95 about name; true when its first button was chosen.
bool replace_answered(int16_t alert, ConstStringPtr name) {
    // The name is set as the first parameter text before the alert is run, so that the alert can
    // show it.
    set_param_texts(name, nullptr, nullptr, nullptr);
    return run_error_alert(alert) == 1;
}

// Asks for a name until one is free or the user lets the old script of that name go; false on Cancel.
bool choose_recording_name(script_session* session, StringPtr name) {
    for (;;) {
        if (!ask_script_name(name)) return false;
        if (session->kind == session_kind_library_script) {
            const int16_t existing = session->library ? find_library_script(session->library, name) : -1;
            // Finding the session's own entry is no clash.
            if (existing < 0 || existing == session->entry) return true;
            // The script now listed may not be replaced; the user is told and asked for another
            // name.
            if (existing == listed_script) {
                report_error(kNameOfListedScript);
                continue;
            }
            // Declining the replacement leads back to the name dialog, not to a cancelled
            // recording.
            if (!replace_answered(kReplaceScriptAlert, name)) continue;
            delete_script(name);
            return true;
        }
        if (named_chain(session, name) < 0) return true;
        if (!replace_answered(kReplaceScriptAlert, name)) continue;
        delete_script(name);
        return true;
    }
}

void put_short_value(script_session* session, uint16_t slot, int16_t value) {
    session_put_short_value(session, slot, value);
}

} // namespace

Handle make_script_preview(bool blank) {
    Handle preview = NewHandle(kScriptPreviewBytes);
    if (!preview) return nullptr;
    // All bytes are set first, which makes every pixel white, and the frame then overwrites the
    // first 8. The caller owns the returned handle.
    std::memset(*preview, 0xFF, kScriptPreviewBytes);
    const Rect frame{0, 0, kPreviewSide, kPreviewSide};
    std::memcpy(*preview, &frame, 8);
    // A blank preview, or one made without a current document, is the white square as it stands.
    if (blank || !current_canvas) return preview;
    CDocumentThumbnail thumbnail(current_canvas);
    const pixmap32* map = thumbnail.GetPixmap(kPreviewSide);
    if (!map || !pixmap32_pixels(map)) return preview;
    // A thumbnail smaller than 64 pixels leaves white to its right and below; a larger one is cut.
    const int16_t rows = std::min<int16_t>(pixmap32_rows(map), kPreviewSide);
    const int16_t columns = std::min<int16_t>(pixmap32_columns(map), kPreviewSide);
    auto* pixels = reinterpret_cast<uint32_t*>(*preview + 8);
    // The two images have different row lengths: row 2, column 3 goes to pixel 2 x 64 + 3 = 131,
    // while the source index uses the thumbnail's own columns. The mask clears the top byte of
    // each copied pixel.
    for (int16_t v = 0; v < rows; ++v)
        for (int16_t h = 0; h < columns; ++h)
            pixels[v * kPreviewSide + h] = pixmap32_pixels(map)[v * pixmap32_columns(map) + h] & 0x00FFFFFF;
    return preview;
}

namespace {

void store_preview(script_session* session, bool blank) {
    Handle preview = make_script_preview(blank);
    if (!preview) return;
    if (session->kind == session_kind_library_script) {
        if (session->library) write_library_script_preview(session->library, session->entry, preview);
        free_handle(preview);
        return;
    }
    // Without a stored first chunk there is no script for the preview to belong to.
    if (!chain_stored(session)) {
        free_handle(preview);
        return;
    }
    current_file file(session->resource_file);
    // The preview shares the id of the first chunk, so an older one under that id has to go before
    // the new one is added.
    if (Handle old = get_current_file_resource(kPreviewType, session->first_id)) delete_resource(old);
    Str255 name{};
    // The preview takes its name from the first chunk, which is why a script must be named before
    // its preview is stored.
    if (Handle first = get_current_file_resource(session->first_type, session->first_id)) {
        int16_t id = 0;
        ResType type = 0;
        get_resource_info(first, &id, &type, name);
        release_resource(first);
    }
    AddResource(preview, kPreviewType, session->first_id, name);
    // When adding fails the file has not taken over the handle, so it is freed here.
    if (get_resource_error() != noErr) {
        free_handle(preview);
        return;
    }
    write_resource(preview);
    // Once added, the handle belongs to the resource file; it must be detached before it can be
    // freed as ordinary memory.
    detach_resource(preview);
    free_handle(preview);
}

} // namespace

// The name argument is not used; for a resource chain the name is read from the first chunk.
void store_script_preview(script_session* session, ConstStringPtr) {
    if (session) store_preview(session, false);
}

void store_blank_preview(script_session* session, ConstStringPtr) {
    if (session) store_preview(session, true);
}

script_session* start_script_recording(bool with_state) {
    script_session* session = create_session(script_storage_kind, chain_kind_script);
    if (!session) {
        // Creation can fail because the storage is missing or because memory ran out, and the
        // storage test picks the message.
        report_error(script_storage_open() ? message_out_of_memory : message_script_library_missing);
        return nullptr;
    }
    session->flags |= session_active_recorder;
    // An opcode below 256 first: the stream is read back with 8-byte headers.
    write_is_gessary_3(session);
    write_script_version(session, program_major_version());
    write_artist_name(session);
    write_start_time(session);
    // Stays 0 unless canvas_has_selection reports a rectangle, so other selections and documents
    // without one write no reference rectangle.
    uint8_t rectangular = 0;
    if (current_canvas && canvas_has_selection(current_canvas, &rectangular) && rectangular)
        write_reference_rectangle(session, current_canvas->selection_bounds);
    // The seeds, settings and both colors are recorded ahead of the first command, so that the
    // stream holds the state it started from. Without with_state it has just the header tokens.
    if (with_state) {
        random_get_seed();
        write_random_seeds(session);
        write_state_snapshot(session);
        record_color_command(session, 1, primary_color());
        record_color_command(session, 0, secondary_color());
    }
    return session;
}

void write_state_snapshot(script_session* session) {
    if (!session) return;
    write_variant_changes_to_session(session);
    write_texture_token(session);
    write_paper_value_tokens(session);
    write_portfolio_token(session);
    write_gradation_token(session);
    write_weaving_token(session);
    write_pattern_token(session);
    write_path_library_token(session);
    // The nozzle change token is the fallback for when no current nozzle could be written.
    if (!write_current_nozzle(session)) write_nozzle_change_token(session);
    write_new_tool_token(session);
    write_gradation_options_token(session);
    write_pattern_options_token(session);
    put_short_value(session, kPreserveTransparencySlot, int16_t(get_preserve_transparency()));
    // Written only when the option is on, so a snapshot taken with it off says nothing about it.
    // Preserve transparency is written in either state.
    if (pick_up_underlying_color_option) put_short_value(session, kPickUpUnderlyingColorSlot, 1);
    write_wind_direction(session);
}

void record_state_snapshot() {
    for (script_session* s = first_recorder(); s; s = next_recorder(s))
        if ((s->flags & session_writing) && (s->flags & session_active_recorder)) write_state_snapshot(s);
}

bool ask_script_name(StringPtr name) {
    return ask_name(kNameDialog, false, name);
}

// Removes what was stored but does not free the session; that remains with the caller. The library
// header is flushed even when there was no entry to delete.
void discard_recording(script_session* session) {
    if (!session) return;
    if (session->kind == session_kind_library_script) {
        if (session->library && session->entry >= 0) delete_library_script(session->library, session->entry);
        if (session->library) flush_library_header(session->library);
        return;
    }
    discard_chain(session);
}

void stop_script_recording(script_session* session) {
    if (!session) return;
    // The end time is a token of the stream, so it must be written before the session is closed.
    write_end_time(session);
    // The library record outlives the stream: naming, the preview and discarding need it.
    script_library* library = session->library;
    const OSErr stored = close_session(session);
    session->library = library;
    // The library keeps what it could store; the user learns that the rest is missing.
    if (stored != noErr) show_script_alert(kRecordingNotStored);
    Str255 name{};
    // A resource chain that stored no chunk has nothing to name. The user is not asked, and
    // discard_recording then finds nothing to remove.
    const bool named = (session->kind == session_kind_library_script || chain_stored(session)) &&
                       choose_recording_name(session, name);
    if (!named) {
        discard_recording(session);
    } else if (session->kind == session_kind_library_script) {
        // Name and preview are stored before the header is flushed, so the flush comes after both.
        set_library_script_name(library, session->entry, name);
        store_script_preview(session, name);
        flush_library_header(library);
    } else {
        // The name goes first because the preview copies it from this chunk.
        name_first_chunk(session, name);
        if (session->first_type == four_cc("RECS")) store_script_preview(session, name);
        update_resource_file(session->resource_file);
    }
    // Runs after discarding too, so that the removal also reaches the disk. It needs the library
    // pointer, which is cleared only afterwards.
    flush_storage_volume(session);
    session->library = nullptr;
    // The session is gone after this call, and the caller must not use its pointer again.
    free_ptr(reinterpret_cast<Ptr>(session));
}

void delete_look(ConstStringPtr name) {
    const int16_t file = look_library_refnum();
    if (file < 0 || !name) return;
    int16_t first = -1;
    {
        // The inner block ends the holder's life, so the previous resource file is current again
        // before the look library is updated.
        current_file holder(file);
        set_resource_load(false);
        Handle h = get_current_file_named_resource(four_cc("BLKS"), name);
        set_resource_load(true);
        if (!h) return;
        ResType type = 0;
        // With an unknown id the later chunks cannot be located, and only the first one is
        // deleted.
        if (!get_resource_info(h, &first, &type, nullptr)) first = -1;
        delete_resource(h);
        // Later chunks follow the first without gaps: for a first id of 200, chunks 201, 202 and
        // so on are deleted until one is missing. The 32-bit counter lets the loop end after
        // 32767.
        for (int32_t id = int32_t(first) + 1; first >= 0 && id <= INT16_MAX; ++id) {
            set_resource_load(false);
            Handle next = get_current_file_resource(four_cc("BLKC"), int16_t(id));
            set_resource_load(true);
            if (!next) break;
            delete_resource(next);
        }
    }
    update_resource_file(file);
}

bool save_look(int16_t* out_id) {
    // Looks are kept as resource chains whatever storage scripts use. The kind is switched for the
    // duration of the call, so each exit has to put it back.
    const int16_t saved_kind = script_storage_kind;
    script_storage_kind = session_kind_resource_chain;
    script_session* session = create_session(session_kind_resource_chain, chain_kind_look);
    if (!session) {
        script_storage_kind = saved_kind;
        report_error(message_out_of_memory);
        return false;
    }
    write_is_gessary_3(session);
    write_script_version(session, program_major_version());
    write_state_snapshot(session);
    const OSErr stored = close_session(session);
    bool saved = false;
    Str255 name{};
    // The name is asked only when the whole snapshot was stored; otherwise the chunks written are
    // discarded below.
    if (stored == noErr && chain_stored(session)) {
        for (;;) {
            if (!ask_name(kLookDialog, true, name)) break;
            if (named_chain(session, name) >= 0) {
                // Refusing to replace the old look asks for a name again; only leaving the name
                // dialog gives up the new one.
                if (!replace_answered(kReplaceLookAlert, name)) continue;
                delete_look(name);
            }
            saved = true;
            break;
        }
    }
    if (saved) {
        name_first_chunk(session, name);
        update_resource_file(session->resource_file);
        // The look is identified by the id of its first chunk. out_id may be null and is not
        // written when nothing was saved.
        if (out_id) *out_id = session->first_id;
    } else {
        discard_chain(session);
    }
    script_storage_kind = saved_kind;
    // Done for a saved and a discarded look alike, and before the session that holds the file
    // number is freed.
    flush_file_volume(session->resource_file);
    free_ptr(reinterpret_cast<Ptr>(session));
    return saved;
}
