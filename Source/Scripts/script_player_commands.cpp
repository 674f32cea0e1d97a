// The menu commands of the player: playing a script chosen by the user, playing the default script, and
// the playback options dialog.
#include <cstdio>

#include "AppShell/menu_choice.h"
#include "Controls/alerts.h"
#include "Controls/dialog_numbers.h"
#include "Platform/DAR32_14/dar_modal_dialogs.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_playback.h"
#include "Scripts/script_player.h"
#include "Scripts/script_session.h"

namespace {

constexpr int16_t kBadNumber = 13;
constexpr int16_t kPlayScriptTitle = 158;
constexpr int16_t kOptionsDialog = 135;
constexpr int16_t kRecordOptionItem = 3;
constexpr int16_t kSaveFramesItem = 4;
constexpr int16_t kIntervalItem = 5;
constexpr int32_t kTicksPerTenth = 6;
constexpr int32_t kMostTenths = 1000;

// The chosen script plays alone, and the Script palette shows it playing.
bool play_chosen(int16_t script_id) {
    if (script_id < 0) return false;
    end_playback(true);
    set_modal_menu_state(true);
    if (!start_playback(script_id, chain_kind_script)) {
        // Nothing plays, so nothing would ever give the menus back.
        set_modal_menu_state(false);
        // What played before has ended all the same: the palette must not show it playing.
        if (!playback_stack) reset_playback_buttons();
        return false;
    }
    set_playing_buttons();
    return true;
}


} // namespace

void play_script_command() {
    play_chosen(choose_script(-1, kPlayScriptTitle));
}

void play_default_script() {
    if (stored_scripts().size() >= 2) {
        play_chosen(choose_script(-1, -1));
        return;
    }
    if (!play_chosen(first_stored_script())) update_last_effect_items();
}

void script_options_dialog() {
    modal_dialog* dialog = open_modal_dialog(kOptionsDialog);
    if (dialog == nullptr) {
        report_error(message_out_of_memory);
        return;
    }
    set_dialog_value(dialog, kRecordOptionItem, record_option ? 1 : 0);
    set_dialog_value(dialog, kSaveFramesItem, save_frames_on_playback ? 1 : 0);
    Str255 text{};
    text[0] =
        static_cast<unsigned char>(std::snprintf(reinterpret_cast<char*>(text + 1), 254, "%d",
                                                 static_cast<int>(frame_interval_ticks / kTicksPerTenth)));
    set_dialog_text(dialog, kIntervalItem, text);
    for (;;) {
        const int16_t item = modal_dialog_hit(dialog);
        if (item == kModalDialogCancel) break;
        if (item == kRecordOptionItem || item == kSaveFramesItem) {
            set_dialog_value(dialog, item, get_dialog_value(dialog, item) ? 0 : 1);
        } else if (item == 1) {
            get_dialog_text(dialog, kIntervalItem, text);
            const int32_t tenths = whole_number_in_field(text, 4);
            if (tenths < 1 || tenths > kMostTenths) {
                report_error(kBadNumber);
                continue;
            }
            record_option = get_dialog_value(dialog, kRecordOptionItem) ? 1 : 0;
            save_frames_on_playback = get_dialog_value(dialog, kSaveFramesItem) ? 1 : 0;
            frame_interval_ticks = tenths * kTicksPerTenth;
            break;
        }
    }
    close_modal_dialog(dialog);
}
