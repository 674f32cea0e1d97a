// What the chooser does to one script besides choosing it: its information, exporting it as a text
// script, and importing a text script as a new script.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "AppShell/file_dialogs.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/current_script_library.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_dates.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/recording_control.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_library.h"
#include "Scripts/script_player.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"
#include "Scripts/library_script_removal.h"

namespace {

constexpr int16_t kCannotWrite = 19; // the script file took the compiled script only in part, or not at all
constexpr int16_t kDefaultName = 6;
constexpr int16_t kExportPrompt = 231;
constexpr int16_t kImportPrompt = 240;
constexpr int16_t kInfoDialog = 84;
constexpr int16_t kInfoName = 2;
constexpr int16_t kInfoSize = 3;
constexpr int16_t kInfoArtist = 4;
constexpr int16_t kInfoDate = 5;
constexpr int16_t kNameDialog = 58;
constexpr int16_t kNameItem = 3;
constexpr int16_t kCancelItem = 2;
constexpr int16_t kReplaceAlert = 83;
constexpr uint16_t kStartTimeOpcode = 11;
constexpr uint16_t kArtistNameOpcode = 13;
constexpr int kInfoTokens = 6;
constexpr int kDateFields = 7;
constexpr OSType kTextType = four_cc("TEXT");

// The artist name and the start time among the script's first tokens; false unless both are there.
bool read_script_info(int16_t number, Str255 artist, DateTimeRec* when) {
    script_session* s = open_session(script_storage_kind, number, chain_kind_script, nullptr);
    if (s == nullptr) return false;
    bool have_artist = false, have_time = false;
    uint8_t payload[258];
    for (int i = 0; i < kInfoTokens && !(have_artist && have_time); ++i) {
        script_token t{};
        if (session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) != session_read_ok) break;
        if (t.opcode != kArtistNameOpcode && t.opcode != kStartTimeOpcode) {
            if (!skip_token_payload(s, &t)) break;
            continue;
        }
        // Both payloads are small; a token claiming more than the buffer is refused unread.
        if (session_get_payload(s, &t, payload, sizeof payload) != session_read_ok) break;
        const int32_t n = t.length - kScriptTokenHeaderSize;
        if (t.opcode == kArtistNameOpcode && n >= 1 && payload[0] < n) {
            std::memcpy(artist, payload, static_cast<size_t>(payload[0]) + 1);
            have_artist = true;
        } else if (t.opcode == kStartTimeOpcode && n >= 2 * kDateFields) {
            int16_t f[kDateFields];
            for (int k = 0; k < kDateFields; ++k)
                f[k] = static_cast<int16_t>(payload[2 * k] << 8 | payload[2 * k + 1]);
            *when = DateTimeRec{f[0], f[1], f[2], f[3], f[4], f[5], f[6]};
            have_time = true;
        }
    }
    release_session_data(s);
    (void)dispose_session(s); // a reader stores nothing, so its close cannot fail
    return have_artist && have_time;
}

// The number of the stored script of that name, -1 when there is none.
int16_t number_of(const unsigned char* name) {
    for (const script_choice& c : stored_script_choices())
        if (c.name[0] == name[0] && std::memcmp(c.name + 1, name + 1, name[0]) == 0) return c.number;
    if (script_storage_kind != session_kind_resource_chain) {
        script_library* library = get_current_script_library();
        return library != nullptr ? find_library_script(library, name) : -1;
    }
    return -1;
}

bool script_exists(const unsigned char* name) {
    if (script_storage_kind != session_kind_resource_chain) {
        script_library* library = get_current_script_library();
        return library != nullptr && find_library_script(library, name) >= 0;
    }
    return number_of(name) >= 0;
}

// Removes a resource chain by its first id: the 'RECS' resource and the 'RECC' ones after it.
void discard_resource_chain(int16_t id) {
    int16_t file = -1;
    ResType first_type = 0, continuation_type = 0;
    chain_kind_storage(chain_kind_script, &file, &first_type, &continuation_type);
    if (file < 0) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    ResType type = first_type;
    for (int32_t next = id; next <= INT16_MAX; ++next) {
        Handle h = get_current_file_resource(type, static_cast<int16_t>(next));
        if (h == nullptr) break;
        delete_resource(h);
        type = continuation_type;
    }
    update_resource_file(file);
    set_current_resource_file(saved);
}

// The new script's name from dialog 58: false when the user cancelled. A name in use is replaced only
// when the user answers the question with its first button; otherwise the name is asked again.
bool ask_new_script_name(Str255 name) {
    WindowPtr dialog = open_centered_dialog(kNameDialog, nullptr, window_in_front());
    if (dialog == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    Str255 preset{};
    get_indexed_pstring(preset, kMessageList, kDefaultName);
    set_dialog_item_text(dialog, kNameItem, preset);
    select_dialog_field(dialog, kNameItem);
    show_modal_dialog(dialog);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        if (item == 0 || item == kCancelItem) break;
        if (item != 1) continue;
        get_dialog_item_text(dialog, kNameItem, name);
        if (name[0] == 0) continue;
        if (script_exists(name)) {
            if (run_error_alert(kReplaceAlert) != 1) {
                select_dialog_field(dialog, kNameItem);
                continue;
            }
            delete_script(name);
        }
        accepted = true;
        break;
    }
    close_dialog(dialog);
    return accepted;
}

} // namespace

void show_script_info(const unsigned char* name) {
    if (name == nullptr) return;
    const int16_t number = number_of(name);
    if (number < 0) return;
    Str255 artist{};
    DateTimeRec when{};
    if (!read_script_info(number, artist, &when)) {
        beep();
        return;
    }
    WindowPtr dialog = open_centered_dialog(kInfoDialog, nullptr, window_in_front());
    if (dialog == nullptr) {
        report_error(message_out_of_memory);
        return;
    }
    uint32_t seconds = 0;
    date_to_seconds(&when, &seconds);
    Str255 date{}, time{};
    format_date(seconds, 0, date);
    format_time(seconds, false, time);
    set_dialog_item_text(dialog, kInfoName, name);
    set_dialog_item_number(dialog, kInfoSize, script_size(number));
    set_dialog_item_text(dialog, kInfoArtist, artist);
    set_dialog_item_string(dialog, kInfoDate, pstring_text(date) + " " + pstring_text(time));
    show_modal_dialog(dialog);
    // OK or Return closes it, and so does Escape, as the dialog has nothing to cancel.
    for (;;) {
        event_record event{};
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item, &event);
        if (step == dialog_step::end || (step == dialog_step::item && item == 1)) break;
        if (event.kind == key_down_event && (event.message & 0xFF) == 0x1B) break;
    }
    close_dialog(dialog);
}

bool export_script_text(int16_t number) {
    FSSpec spec{};
    OSType type = 0;
    Str255 prompt{}, default_name{};
    get_indexed_pstring(prompt, kMessageList, kExportPrompt);
    get_indexed_pstring(default_name, kMessageList, kDefaultName);
    if (!ask_save_file(&spec, &type, prompt, default_name, nullptr, nullptr, kTextType, nullptr))
        return false;
    std::string path;
    if (!fsspec_to_path(spec, path)) return false;
    // The text replaces the chosen file only when it was written whole.
    return replace_file_by_stream(path, [&](FILE* file) {
        convert_script_to_text(number, chain_kind_script, file);
        return std::ferror(file) == 0;
    });
}

bool new_empty_script(int16_t* number) {
    Str255 name{};
    if (!ask_new_script_name(name)) return false;
    script_session* session = create_session(script_storage_kind, chain_kind_script);
    if (session == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    const bool library_storage = script_storage_kind != session_kind_resource_chain;
    const int16_t id = library_storage ? session->entry : session->next_id;
    script_library* library = library_storage ? session->library : nullptr;
    const OSErr stored = dispose_session(session);
    if (library_storage && library != nullptr) {
        if (stored != noErr) {
            delete_library_script(library, id);
            flush_library_header(library);
            report_error(kCannotWrite);
            return false;
        }
        set_library_script_name(library, id, name);
        // A new script has nothing to show yet: its preview is blank.
        if (Handle blank = make_script_preview(true)) {
            write_library_script_preview(library, id, blank);
            free_handle(blank);
        }
        flush_library_header(library);
        flush_volume(library->vRefNum);
    } else {
        name_resource_script(id, name);
    }
    if (number != nullptr) *number = id;
    return true;
}

bool import_text_script(bool* changed) {
    FSSpec spec{};
    OSType type = 0;
    Str255 prompt{};
    get_indexed_pstring(prompt, kMessageList, kImportPrompt);
    const OSType types[] = {kTextType};
    if (!ask_open_file(&spec, &type, prompt, 1, types, nullptr, nullptr, nullptr)) return true;
    Str255 name{};
    if (!ask_new_script_name(name)) return false;
    // From here on a script was replaced or is added, or both.
    if (changed != nullptr) *changed = true;
    script_session* session = create_session(script_storage_kind, chain_kind_script);
    if (session == nullptr) {
        report_error(message_out_of_memory);
        return true;
    }
    const bool library_storage = script_storage_kind != session_kind_resource_chain;
    const int16_t id = library_storage ? session->entry : session->next_id;
    script_library* library = library_storage ? session->library : nullptr;
    const bool compiled = compile_text_script(session, spec.name, spec.vRefNum, spec.parID);
    const OSErr stored = dispose_session(session);
    // A script stored only in part is no script; a failed compile has shown its own message.
    const bool whole = compiled && stored == noErr;
    if (library_storage && library != nullptr) {
        if (whole) {
            set_library_script_name(library, id, name);
            // An imported script has no document to show: its preview is blank.
            if (Handle blank = make_script_preview(true)) {
                write_library_script_preview(library, id, blank);
                free_handle(blank);
            }
        } else
            delete_library_script(library, id);
        flush_library_header(library);
        flush_volume(library->vRefNum);
    } else if (whole) {
        name_resource_script(id, name);
    } else {
        discard_resource_chain(id);
    }
    if (compiled && !whole) report_error(kCannotWrite);
    return true;
}
