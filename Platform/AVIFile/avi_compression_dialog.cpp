/*
 * Builds the codec dialog in memory, runs its modal loop and turns what was typed into
 * avi_compress_options. The codec being chosen lives in a local variable, while check boxes and
 * numbers live in the dialog's own items and are read back on OK. choose_codec has to run after
 * each change of codec or check box, since it derives from them which items are enabled. The
 * options are written in one go, once every number has passed its check, so Cancel or a bad number
 * leaves them as they were.
 */
#include "Platform/AVIFile/avi_compression_dialog.h"

#include <string>
#include <vector>

#include "Platform/AVIFile/avifile.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_item_list.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

using dar_item_list::put16;
using dar_item_list::put_item;
using dar_item_list::to_handle;
using dar_item_list::typed_number;
using dar_item_list::typed_percent;

constexpr int16_t kWidth = 320, kHeight = 222;
constexpr int kDefaultQuality = 75;
constexpr int kMostKeyFrameSpacing = 32767, kMostKbPerSecond = 100000;
// The last item of each optional group: items 9 to 11 belong to the key frames and 12 to 14 to the
// data rate, and each run is hidden as a whole.
constexpr int16_t kKeyFrameLabel = 11, kDataRateLabel = 14;

// Items are numbered from 1 by their order in the list, and that order must match the avi_dialog
// constants. MPEG-4 is therefore put eighth, after the quality field, although its rectangle
// places it above. A new item goes at the end, or the constants and the two label numbers change
// with it.
WindowPtr make_avi_dialog() {
    std::vector<uint8_t> list;
    // The list starts with the number of items less one, so this 14 has to follow the put_item
    // calls below.
    put16(list, 14 - 1);
    put_item(list, Rect{186, 228, 208, 308}, push_button_item, "OK");
    put_item(list, Rect{186, 140, 208, 220}, push_button_item, "Cancel");
    put_item(list, Rect{12, 12, 28, 300}, static_text_item | item_disabled, "Compressor:");
    put_item(list, Rect{34, 24, 52, 300}, radio_button_item, "Full Frames (Uncompressed)");
    put_item(list, Rect{56, 24, 74, 300}, radio_button_item, "Motion JPEG");
    put_item(list, Rect{106, 24, 122, 150}, static_text_item | item_disabled, "Quality (0-100):");
    put_item(list, Rect{106, 156, 122, 200}, edit_text_item, "");
    put_item(list, Rect{78, 24, 96, 300}, radio_button_item, "MPEG-4 Video");
    put_item(list, Rect{130, 24, 148, 150}, check_box_item, "Key Frame Every");
    put_item(list, Rect{131, 156, 147, 210}, edit_text_item, "");
    put_item(list, Rect{131, 216, 147, 300}, static_text_item | item_disabled, "frames");
    put_item(list, Rect{154, 24, 172, 150}, check_box_item, "Data Rate");
    put_item(list, Rect{155, 156, 171, 210}, edit_text_item, "");
    put_item(list, Rect{155, 216, 171, 300}, static_text_item | item_disabled, "KB/sec");
    Handle items = to_handle(list);
    if (!items) return nullptr;
    const Rect bounds{100, 120, int16_t(100 + kHeight), int16_t(120 + kWidth)};
    // The first byte is the title's length, 0x11 or 17 characters.
    static const unsigned char kTitle[] = "\x11"
                                          "Video Compression";
    WindowPtr w = new_dialog_from_items(&bounds, kTitle, items, window_in_front(), false, 0);
    free_handle(items);
    return w;
}

bool is_checked(WindowPtr dialog, int16_t item) { return get_control_value(dialog_item_control(dialog, item)) != 0; }

void show_number(WindowPtr dialog, int16_t item, uint32_t value) {
    Str255 text{};
    set_pstring(text, std::to_string(value));
    set_dialog_item_text(dialog, item, text);
}

// The codec's radio button, and the choices the codec has: a quality for the compressed ones, key frames
// for MPEG-4 alone (every other frame stands alone anyway), a data rate for the compressed ones.
void choose_codec(WindowPtr dialog, uint32_t handler) {
    set_control_value(dialog_item_control(dialog, avi_dialog_uncompressed), handler == avi_handler_uncompressed);
    set_control_value(dialog_item_control(dialog, avi_dialog_motion_jpeg), handler == avi_handler_motion_jpeg);
    set_control_value(dialog_item_control(dialog, avi_dialog_mpeg4), handler == avi_handler_mpeg4);
    const bool compressed = handler != avi_handler_uncompressed;
    const bool key_frames = handler == avi_handler_mpeg4;
    set_dialog_item_enabled(dialog, avi_dialog_key_frames, key_frames);
    // A number can be typed only when the codec has the choice and its box is checked. The box
    // keeps its value when the codec changes, so going to Motion JPEG and back to MPEG-4 brings
    // the key frame choice back.
    set_dialog_item_enabled(dialog, avi_dialog_key_frame_every, key_frames && is_checked(dialog, avi_dialog_key_frames));
    set_dialog_item_enabled(dialog, avi_dialog_data_rate, compressed);
    set_dialog_item_enabled(dialog, avi_dialog_data_rate_value, compressed && is_checked(dialog, avi_dialog_data_rate));
}

// The number typed for a choice that is checked, 0 for one that is not, or -1 (after selecting its text
// for the user to mend). A choice the codec does not have is not checked for mistakes.
int typed_choice(WindowPtr dialog, int16_t box, int16_t field, int most) {
    if (!is_checked(dialog, box)) return 0;
    const int v = typed_number(dialog, field, 1, most);
    if (v >= 0) return v;
    // An inactive box means the codec lacks this choice, so a bad number there counts as 0 and
    // does not block OK. A valid number was already returned above, even for an inactive box.
    if (get_control_highlight(dialog_item_control(dialog, box)) == control_inactive) return 0;
    select_item_text(dialog, field, 0, 0x7FFF);
    return -1;
}

} // namespace

bool run_avi_compression_dialog(uint32_t flags, avi_compress_options* options) {
    if (!options) return false;
    WindowPtr dialog = make_avi_dialog();
    if (!dialog) return false;
    // Any other handler, such as the 0 that AVISaveOptionsFree leaves, starts as uncompressed, so
    // one radio button is always on.
    uint32_t handler = options->handler == avi_handler_motion_jpeg || options->handler == avi_handler_mpeg4
                           ? options->handler
                           : avi_handler_uncompressed;
    // Hundredths of a percent become whole percent, rounded down: 7550 shows as 75.
    const int quality = options->quality <= 10000 ? int(options->quality / 100) : kDefaultQuality;
    show_number(dialog, avi_dialog_quality, uint32_t(quality));
    const bool ask_key_frames = (flags & avi_options_key_frames) != 0;
    const bool ask_data_rate = (flags & avi_options_data_rate) != 0;
    // A choice not asked for is left unchecked, so typed_choice answers 0 for it and a hidden
    // field can't hold up OK.
    set_control_value(dialog_item_control(dialog, avi_dialog_key_frames),
                      ask_key_frames && (options->flags & avi_compress_key_frames));
    show_number(dialog, avi_dialog_key_frame_every, options->key_frame_every ? options->key_frame_every : 1);
    set_control_value(dialog_item_control(dialog, avi_dialog_data_rate),
                      ask_data_rate && (options->flags & avi_compress_data_rate));
    // Rounded up to whole KB, so a small rate doesn't show as 0, which the field refuses: 1 byte
    // shows as 1, 1500 as 2 and 307200 as 300.
    show_number(dialog, avi_dialog_data_rate_value,
                options->bytes_per_second ? (options->bytes_per_second + 1023) / 1024 : avi_dialog_default_kb_per_second);
    // The choices the caller did not ask for are not shown.
    for (int16_t item = avi_dialog_key_frames; !ask_key_frames && item <= kKeyFrameLabel; ++item)
        hide_dialog_item(dialog, item);
    for (int16_t item = avi_dialog_data_rate; !ask_data_rate && item <= kDataRateLabel; ++item)
        hide_dialog_item(dialog, item);
    // Comes after the boxes are set, because it reads them to enable the number fields.
    choose_codec(dialog, handler);
    select_item_text(dialog, avi_dialog_quality, 0, 0x7FFF);
    show_window(dialog);
    activate_window(dialog);
    {
        saved_port keep;
        set_port(dialog);
        begin_window_update(dialog);
        draw_dialog(dialog);
        end_window_update(dialog);
    }
    bool confirmed = false;
    for (;;) {
        const int16_t item = run_modal_dialog(nullptr);
        if (item == 0 || item == avi_dialog_cancel) break;
        if (item == avi_dialog_uncompressed || item == avi_dialog_motion_jpeg || item == avi_dialog_mpeg4) {
            handler = item == avi_dialog_uncompressed ? avi_handler_uncompressed
                      : item == avi_dialog_motion_jpeg ? avi_handler_motion_jpeg
                                                       : avi_handler_mpeg4;
            choose_codec(dialog, handler);
            continue;
        }
        if (item == avi_dialog_key_frames || item == avi_dialog_data_rate) {
            ControlHandle box = dialog_item_control(dialog, item);
            set_control_value(box, get_control_value(box) ? 0 : 1);
            choose_codec(dialog, handler);
            // Each number field directly follows its box: 9 leads to 10, 12 to 13.
            if (get_control_value(box)) select_item_text(dialog, int16_t(item + 1), 0, 0x7FFF);
            continue;
        }
        if (item != avi_dialog_ok) continue;
        const int typed = typed_percent(dialog, avi_dialog_quality);
        if (typed < 0) {
            // Left for the user to mend.
            select_item_text(dialog, avi_dialog_quality, 0, 0x7FFF);
            continue;
        }
        // Both choices are read before either result is tested, so with two bad numbers the data
        // rate, read last, ends up selected.
        const int key_every = typed_choice(dialog, avi_dialog_key_frames, avi_dialog_key_frame_every, kMostKeyFrameSpacing);
        const int kb = typed_choice(dialog, avi_dialog_data_rate, avi_dialog_data_rate_value, kMostKbPerSecond);
        if (key_every < 0 || kb < 0) continue;
        options->handler = handler;
        options->quality = uint32_t(typed) * 100;
        // A choice the caller did not ask for keeps what the options held.
        if (ask_key_frames) {
            // Only this flag's bit changes. When the choice is off, key_frame_every keeps its old
            // value.
            options->flags = key_every > 0 ? options->flags | avi_compress_key_frames
                                           : options->flags & ~avi_compress_key_frames;
            if (key_every > 0) options->key_frame_every = uint32_t(key_every);
        }
        if (ask_data_rate) {
            options->flags = kb > 0 ? options->flags | avi_compress_data_rate : options->flags & ~avi_compress_data_rate;
            // 300 KB is stored as 307200; the largest, 100000 KB, gives 102400000 and fits 32
            // bits.
            if (kb > 0) options->bytes_per_second = uint32_t(kb) * 1024;
        }
        confirmed = true;
        break;
    }
    close_dialog(dialog);
    return confirmed;
}
