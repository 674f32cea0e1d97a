/*
 * Builds a small modal dialog in memory, fills it from two settings records and runs it until the
 * user confirms or cancels. Control stays in one loop: a click on a codec only moves the radio
 * mark, and the caller's records are written once, after both typed numbers have been accepted.
 * Cancel therefore needs no undoing, because the records still hold what they held on entry.
 */
#include "Platform/QuickTime/qt_compression_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_item_list.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/QuickTime/quicktime.h"

namespace {

using dar_item_list::put16;
using dar_item_list::put_item;
using dar_item_list::to_handle;
using dar_item_list::typed_percent;

constexpr int16_t kDialogWidth = 320, kDialogHeight = 196;
// Kept in the order of the radio items, so that an item number less qt_dialog_none is the index
// here: PNG is item 5, and 5 - 4 gives entry 1.
constexpr CodecType kCodecs[] = {qt_codec_none, qt_codec_png, qt_codec_photo_jpeg};

// Items are numbered from 1 in the order they are put, and the qt_dialog_ constants rely on that
// order. Adding or moving an item means changing those constants and the count, which is stored as
// one less than the number of items.
WindowPtr make_qt_dialog() {
    std::vector<uint8_t> list;
    put16(list, 10 - 1);
    put_item(list, Rect{160, 228, 182, 308}, push_button_item, "OK");
    put_item(list, Rect{160, 140, 182, 220}, push_button_item, "Cancel");
    put_item(list, Rect{12, 12, 28, 300}, static_text_item | item_disabled, "Compressor:");
    put_item(list, Rect{34, 24, 52, 300}, radio_button_item, "None");
    put_item(list, Rect{56, 24, 74, 300}, radio_button_item, "PNG");
    put_item(list, Rect{78, 24, 96, 300}, radio_button_item, "Photo JPEG");
    put_item(list, Rect{106, 24, 122, 170}, static_text_item | item_disabled, "Quality (0-100):");
    put_item(list, Rect{106, 176, 122, 220}, edit_text_item, "");
    put_item(list, Rect{130, 24, 146, 170}, static_text_item | item_disabled, "Frames per second:");
    put_item(list, Rect{130, 176, 146, 220}, edit_text_item, "");
    Handle items = to_handle(list);
    if (!items) return nullptr;
    const Rect bounds{100, 120, int16_t(100 + kDialogHeight), int16_t(120 + kDialogWidth)};
    // The first byte is the title's length, 0x14 for 20 characters. The literal is split because C
    // is a hexadecimal digit and would otherwise be read as part of the escape.
    static const unsigned char kTitle[] = "\x14"
                                          "Compression Settings";
    WindowPtr w = new_dialog_from_items(&bounds, kTitle, items, window_in_front(), false, 0);
    free_handle(items);
    return w;
}

void choose_codec_item(WindowPtr dialog, int16_t chosen) {
    for (int16_t item = qt_dialog_none; item <= qt_dialog_photo_jpeg; ++item)
        set_control_value(dialog_item_control(dialog, item), item == chosen ? 1 : 0);
}


void show_number(WindowPtr dialog, int16_t item, int value) {
    Str255 text{};
    set_pstring(text, std::to_string(value));
    set_dialog_item_text(dialog, item, text);
}

} // namespace

bool run_qt_compression_dialog(qt_spatial_settings_record* spatial, qt_temporal_settings_record* temporal) {
    if (!spatial || !temporal) return false;
    WindowPtr dialog = make_qt_dialog();
    if (!dialog) return false;
    // A codec that is not in kCodecs shows as Photo JPEG.
    int16_t chosen = qt_dialog_photo_jpeg;
    for (int16_t i = 0; i < 3; ++i)
        if (spatial->codec_type == kCodecs[i]) chosen = int16_t(qt_dialog_none + i);
    choose_codec_item(dialog, chosen);
    show_number(dialog, qt_dialog_quality,
                int(std::min<CodecQ>(spatial->spatial_quality, qt_quality_max) * 100 / qt_quality_max));
    // Adding half of 0x10000 rounds the 16.16 rate to the nearest whole number, so 29.97 shows as
    // 30.
    show_number(dialog, qt_dialog_frame_rate, int((temporal->frame_rate + 0x8000) >> 16));
    select_item_text(dialog, qt_dialog_quality, 0, 0x7FFF);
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
        if (item == 0 || item == qt_dialog_cancel) break;
        if (item >= qt_dialog_none && item <= qt_dialog_photo_jpeg) {
            chosen = item;
            choose_codec_item(dialog, chosen);
            continue;
        }
        if (item != qt_dialog_ok) continue;
        const int quality = typed_percent(dialog, qt_dialog_quality);
        const int rate = typed_percent(dialog, qt_dialog_frame_rate);
        // A refused number keeps the dialog open with that field selected, quality first when both
        // are refused. Quality must be acceptable even for None and PNG, which do not use it.
        if (quality < 0 || rate < 0) {
            select_item_text(dialog, quality < 0 ? qt_dialog_quality : qt_dialog_frame_rate, 0, 0x7FFF);
            continue;
        }
        spatial->codec_type = kCodecs[chosen - qt_dialog_none];
        spatial->codec = 0;
        spatial->depth = 24;
        spatial->spatial_quality = chosen == qt_dialog_photo_jpeg ? CodecQ(quality) * qt_quality_max / 100
                                                                  : qt_quality_lossless;
        temporal->temporal_quality = spatial->spatial_quality;
        // Back to 16.16 fixed point: 30 becomes 0x1E0000.
        temporal->frame_rate = Fixed(rate) << 16;
        temporal->key_frame_rate = 0;
        confirmed = true;
        break;
    }
    close_dialog(dialog);
    return confirmed;
}
