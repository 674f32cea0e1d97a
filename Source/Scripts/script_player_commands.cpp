// The menu commands of the player: playing a script chosen by the user, playing the default script, and
// the playback options dialog.
#include <cstdio>

#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_playback.h"
#include "Scripts/script_player.h"
#include "Scripts/script_session.h"

namespace {

constexpr int16_t kBadNumber = 13;
constexpr int16_t kPlayScriptTitle = 158;
constexpr int16_t kOptionsDialog = 135;
constexpr int16_t kCancelItem = 2;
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
    if (stored_script_choices().size() >= 2) {
        play_chosen(choose_script(-1, -1));
        return;
    }
    if (!play_chosen(first_stored_script())) update_last_effect_items();
}

void script_options_dialog() {
    WindowPtr dialog = open_centered_dialog(kOptionsDialog, nullptr, window_in_front());
    if (dialog == nullptr) {
        report_error(message_out_of_memory);
        return;
    }
    set_dialog_item_checked(dialog, kRecordOptionItem, record_option != 0);
    set_dialog_item_checked(dialog, kSaveFramesItem, save_frames_on_playback != 0);
    set_dialog_item_number(dialog, kIntervalItem, frame_interval_ticks / kTicksPerTenth);
    select_dialog_field(dialog, kIntervalItem);
    show_modal_dialog(dialog);
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        if (item == 0 || item == kCancelItem) break;
        if (item == kRecordOptionItem || item == kSaveFramesItem) {
            set_dialog_item_checked(dialog, item, !dialog_item_checked(dialog, item));
        } else if (item == 1) {
            Str255 text{};
            get_dialog_item_text(dialog, kIntervalItem, text);
            const int32_t tenths = whole_number_in_field(text, 4);
            if (tenths < 1 || tenths > kMostTenths) {
                report_error(kBadNumber);
                select_dialog_field(dialog, kIntervalItem);
                continue;
            }
            record_option = dialog_item_checked(dialog, kRecordOptionItem) ? 1 : 0;
            save_frames_on_playback = dialog_item_checked(dialog, kSaveFramesItem) ? 1 : 0;
            frame_interval_ticks = tenths * kTicksPerTenth;
            break;
        }
    }
    close_dialog(dialog);
}
