#include "Platform/AVIFile/avi_compression_dialog.h"

#include <string>
#include <vector>

#include "Platform/AVIFile/avifile.h"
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
using dar_item_list::typed_percent;

constexpr int16_t kWidth = 320, kHeight = 150;
constexpr int kDefaultQuality = 75;

WindowPtr make_avi_dialog() {
    std::vector<uint8_t> list;
    put16(list, 7 - 1);
    put_item(list, Rect{114, 228, 136, 308}, push_button_item, "OK");
    put_item(list, Rect{114, 140, 136, 220}, push_button_item, "Cancel");
    put_item(list, Rect{12, 12, 28, 300}, static_text_item | item_disabled, "Compressor:");
    put_item(list, Rect{34, 24, 52, 300}, radio_button_item, "Full Frames (Uncompressed)");
    put_item(list, Rect{56, 24, 74, 300}, radio_button_item, "Motion JPEG");
    put_item(list, Rect{84, 24, 100, 150}, static_text_item | item_disabled, "Quality (0-100):");
    put_item(list, Rect{84, 156, 100, 200}, edit_text_item, "");
    Handle items = to_handle(list);
    if (!items) return nullptr;
    const Rect bounds{100, 120, int16_t(100 + kHeight), int16_t(120 + kWidth)};
    static const unsigned char kTitle[] = "\x11"
                                          "Video Compression";
    WindowPtr w = new_dialog_from_items(&bounds, kTitle, items, window_in_front(), false, 0);
    free_handle(items);
    return w;
}

void choose_codec(WindowPtr dialog, bool motion_jpeg) {
    set_control_value(dialog_item_control(dialog, avi_dialog_uncompressed), motion_jpeg ? 0 : 1);
    set_control_value(dialog_item_control(dialog, avi_dialog_motion_jpeg), motion_jpeg ? 1 : 0);
}


} // namespace

bool run_avi_compression_dialog(uint32_t, avi_compress_options* options) {
    if (!options) return false;
    WindowPtr dialog = make_avi_dialog();
    if (!dialog) return false;
    bool motion_jpeg = options->handler == avi_handler_motion_jpeg;
    choose_codec(dialog, motion_jpeg);
    const int quality = options->quality <= 10000 ? int(options->quality / 100) : kDefaultQuality;
    Str255 text{};
    set_pstring(text, std::to_string(quality));
    set_dialog_item_text(dialog, avi_dialog_quality, text);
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
        if (item == avi_dialog_uncompressed || item == avi_dialog_motion_jpeg) {
            motion_jpeg = item == avi_dialog_motion_jpeg;
            choose_codec(dialog, motion_jpeg);
            continue;
        }
        if (item != avi_dialog_ok) continue;
        const int typed = typed_percent(dialog, avi_dialog_quality);
        if (typed < 0) {
            // Left for the user to mend.
            select_item_text(dialog, avi_dialog_quality, 0, 0x7FFF);
            continue;
        }
        options->handler = motion_jpeg ? avi_handler_motion_jpeg : avi_handler_uncompressed;
        options->quality = uint32_t(typed) * 100;
        confirmed = true;
        break;
    }
    close_dialog(dialog);
    return confirmed;
}
