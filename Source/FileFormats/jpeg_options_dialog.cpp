/*
 * Runs the modal JPEG options dialog and renders its preview. The shared settings are copied into
 * two 16.16 slider values, and the dialog works on those until OK writes them back. A changed
 * quality or smoothing goes through SetJPEGOptions to Render, which saves the picture into a
 * temporary file with save_jpeg_document; Decode then reads that file into the pixels Draw shows.
 * Render borrows the shared settings and the canvas's file reference for the save and puts both
 * back. The sliders and the preview control are file-wide state, so the code serves one dialog at
 * a time.
 */
#include "FileFormats/jpeg_options_dialog.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "FileFormats/jpeg_bridge.h"
#include "FileFormats/jpeg_files.h"
#include "FileFormats/preview_control.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Base/ring_list.h"

namespace {

constexpr int16_t kJpegOk = 1, kJpegCancel = 2;
constexpr int16_t kFirstPreset = 3; // items 3 to 6: 1.0, 0.8, 0.65, 0.25
constexpr float kPresets[4] = {1.0f, 0.8f, 0.65f, 0.25f};
constexpr int16_t kQualityItem = 7, kSmoothingItem = 8, kProgressiveItem = 9, kPreviewItem = 15;
constexpr int16_t kJpegSliderTitles = 2, kQualityTitle = 150, kSmoothingTitle = 151;
constexpr int16_t kJpegTitleFont = 3, kJpegValueFont = 4, kJpegTextSize = 9;
constexpr int32_t kJpegSliderStep = 655; // 0.01 in 16.16

void draw_preview_item(WindowPtr dialog, int16_t) {
    if (jpeg_preview_ctrl.Dialog() == dialog) jpeg_preview_ctrl.Redraw();
}

// Quality first, smoothing second. The item callback receives just a window and an item number, so
// it finds its slider here; both are null while no dialog runs.
custom_slider* g_jpeg_sliders[2] = {nullptr, nullptr};

void draw_slider_item(WindowPtr dialog, int16_t item) {
    custom_slider* s = item == kQualityItem ? g_jpeg_sliders[0] : item == kSmoothingItem ? g_jpeg_sliders[1] : nullptr;
    if (!s || s->window != dialog) return;
    saved_port keep;
    set_port(dialog);
    sync_slider(s);
}

int32_t to_slider(float value) {
    return static_cast<int32_t>(double(value) * 65536.0 + 0.5);
}

float from_slider(int32_t value) {
    return static_cast<float>(value / 65536.0);
}

} // namespace

bool jpeg_options_dialog(uint8_t* ncsa_map, uint8_t* cern_map, uint8_t* client_side_map, canvas* c) {
    WindowPtr dialog = open_centered_dialog(kJpegOptionsDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) return false;
    jpeg_preview_ctrl.Attach(dialog, kPreviewItem);
    jpeg_preview_ctrl.SetPicture(c);
    set_dialog_item(dialog, kPreviewItem, user_item, draw_preview_item, nullptr);

    int32_t values[2] = {to_slider(jpeg_export_settings.quality), to_slider(jpeg_export_settings.smoothing)};
    const int16_t titles[2] = {kQualityTitle, kSmoothingTitle};
    const int16_t items[2] = {kQualityItem, kSmoothingItem};
    Str255 title_text[2]{};
    int16_t title_width = 0;
    // Both titles are measured before a slider is made, so that the wider one sets a common left
    // edge for the two tracks.
    for (int i = 0; i < 2; ++i) {
        get_indexed_pstring(title_text[i], kJpegSliderTitles, titles[i]);
        title_width = std::max(title_width, measure_text_in_font(title_text[i], kJpegTitleFont, kJpegTextSize));
    }
    // A Pascal string: length byte 4, then the text. The literal is split because in "\x04100%"
    // the digits would be taken into the hex escape.
    static const unsigned char kWidestPercent[] = "\x04"
                                                  "100%";
    const int16_t value_width = measure_text_in_font(kWidestPercent, kJpegValueFont, kJpegTextSize);
    bool made = true;
    for (int i = 0; i < 2; ++i) {
        set_dialog_item(dialog, items[i], user_item, draw_slider_item, nullptr);
        Rect r = dialog_item_box(dialog, items[i]);
        // The item box holds title, track and value side by side; the track gets what the title
        // and the widest percentage leave over.
        r.left = int16_t(r.left + title_width);
        r.right = int16_t(r.right - value_width);
        r.top = int16_t(r.top + 1);
        r.bottom = int16_t(r.bottom - 1);
        const std::string text(reinterpret_cast<const char*>(title_text[i] + 1), title_text[i][0]);
        // The slider is given the address of values[i], and the loop below reads the user's choice
        // from there. The array is local, so the sliders must be freed before this function
        // returns.
        g_jpeg_sliders[i] = new_slider(&r, 0, 0x10000, &values[i], dialog, nullptr, text.c_str(),
                                       format_slider_percent, kJpegSliderStep, true);
        made = made && g_jpeg_sliders[i] != nullptr;
    }
    int16_t marked = jpeg_preset_for_quality(jpeg_export_settings.quality);
    // The radio call takes an index from 0, while marked is an item number: quality 0.65 is item
    // 5, hence index 2.
    choose_dialog_radio(dialog, kFirstPreset, 4, int16_t(marked - kFirstPreset));
    set_dialog_item_checked(dialog, kProgressiveItem, jpeg_export_settings.progressive != 0);

    bool ok = false;
    // When a slider could not be made the dialog is never shown; control falls through to the
    // shared cleanup and the result is false, as for Cancel.
    if (!made) {
        report_error(message_out_of_memory);
    } else {
        // Rendered once before the dialog shows: its first drawing has the preview.
        jpeg_preview_ctrl.SetJPEGOptions(from_slider(values[0]), from_slider(values[1]));
        show_modal_dialog(dialog);
        for (bool done = false; !done;) {
            int16_t item = 0;
            event_record event{};
            // A press on the preview drags the picture in it when the picture is larger than the item.
            const dialog_step step = next_dialog_step(dialog, &item, &event, [](event_record* e, int16_t* hit) {
                // Item 0 matches none of the branches below, so dragging the preview changes no
                // setting.
                if (e->kind != mouse_down_event || !jpeg_preview_ctrl.TrackClick(*e)) return false;
                *hit = 0;
                return true;
            });
            if (step == dialog_step::end) break;
            if (step == dialog_step::other) continue;
            if (item == kJpegOk) {
                jpeg_export_settings.quality = from_slider(values[0]);
                jpeg_export_settings.smoothing = from_slider(values[1]);
                // The progressive choice lives in the check box alone until OK, so leaving by
                // Cancel needs no undo.
                jpeg_export_settings.progressive = dialog_item_checked(dialog, kProgressiveItem) ? 1 : 0;
                // A null pointer leaves that shared map flag as it is.
                if (ncsa_map) jpeg_export_settings.ncsa_map = *ncsa_map;
                if (cern_map) jpeg_export_settings.cern_map = *cern_map;
                if (client_side_map) jpeg_export_settings.client_side_map = *client_side_map;
                ok = true;
                done = true;
            } else if (item == kJpegCancel) {
                done = true;
            } else if (item == kProgressiveItem) {
                // The preview shows quality and smoothing only: it is not rendered again.
                set_dialog_item_checked(dialog, kProgressiveItem, !dialog_item_checked(dialog, kProgressiveItem));
            } else if ((item == kQualityItem || item == kSmoothingItem) && event.kind == mouse_down_event) {
                custom_slider* s = g_jpeg_sliders[item == kQualityItem ? 0 : 1];
                saved_port keep;
                set_port(dialog);
                Point local = event.where;
                global_to_local(&local);
                // The point is packed with v in the high half and h in the low: v 12, h 300 gives
                // 0x000C012C. The casts through uint16_t keep a negative h from spilling its sign
                // bits into v.
                if (!point_in_slider(uint32_t(uint16_t(local.v)) << 16 | uint16_t(local.h), s)) continue;
                track_slider(s, local);
                if (item == kQualityItem) {
                    // The radio follows the dragged quality. marked must move with it, since the
                    // preset branch ignores a click on the marked item.
                    marked = jpeg_preset_for_quality(from_slider(values[0]));
                    choose_dialog_radio(dialog, kFirstPreset, 4, int16_t(marked - kFirstPreset));
                }
                jpeg_preview_ctrl.SetJPEGOptions(from_slider(values[0]), from_slider(values[1]));
            } else if (item >= kFirstPreset && item < kFirstPreset + 4 && item != marked) {
                marked = item;
                choose_dialog_radio(dialog, kFirstPreset, 4, int16_t(marked - kFirstPreset));
                saved_port keep;
                set_port(dialog);
                // The render on the next line reads values[0], so it depends on the slider having
                // stored the preset there.
                set_slider_value(g_jpeg_sliders[0], to_slider(kPresets[item - kFirstPreset]));
                jpeg_preview_ctrl.SetJPEGOptions(from_slider(values[0]), from_slider(values[1]));
            }
        }
    }
    // OK, Cancel, an ended dialog and failed sliders all leave through here. The control outlives
    // the dialog, so it must drop its file, its pixels and its pointer to the canvas.
    jpeg_preview_ctrl.Reset();
    jpeg_preview_ctrl.SetPicture(nullptr); // the document stays the caller's
    // Nulling each entry makes draw_slider_item skip any drawing still requested while the dialog
    // closes.
    for (custom_slider*& s : g_jpeg_sliders)
        if (s) {
            list_remove_and_free(as_node(s));
            s = nullptr;
        }
    close_dialog(dialog);
    return ok;
}

CJPEGPreviewCtrl jpeg_preview_ctrl;

CJPEGPreviewCtrl::~CJPEGPreviewCtrl() {
    Reset();
}

void CJPEGPreviewCtrl::Draw(WindowPtr port, const Rect& source, const Rect& destination) {
    draw_rendered_preview(port, rendered_, rendered_width_, rendered_height_, source, destination);
}

// clear alone would keep the memory, hence the shrink request. An empty name means there is no
// file, so a repeated call does nothing more, and the next Render creates a new file.
void CJPEGPreviewCtrl::Reset() {
    rendered_.clear();
    rendered_.shrink_to_fit();
    rendered_width_ = rendered_height_ = 0;
    if (temporary_.name[0] == 0) return;
    (void)delete_file(temporary_.vRefNum, temporary_.parID, temporary_.name);
    temporary_.name[0] = 0;
}

// Reads the temporary file whole into the rendered pixels; none when it cannot be read or memory is short.
void CJPEGPreviewCtrl::Decode() {
    std::string path;
    if (!fsspec_to_path(temporary_, path)) return;
    jpeg_bridge_handle* h = JpegReadCreate(path.c_str());
    if (h && h->status == kJpegReady && h->width > 0 && h->height > 0) {
        try {
            // Filled with white first: if a scanline fails halfway, the rows not reached stay
            // white and the picture keeps its full size.
            rendered_.assign(size_t(h->width) * size_t(h->height), 0x00FFFFFFu);
            std::vector<uint8_t> line(size_t(h->row_bytes) + 4, 0);
            const bool grey = h->components == 1;
            for (int32_t v = 0; v < h->height && JpegReadScanline(h, line.data()) == 0; ++v)
                for (int32_t x = 0; x < h->width; ++x) {
                    // Grey lines hold one byte per pixel, others four with blue first and the
                    // fourth ignored. Bytes 10, 20, 30 give 0x1E140A; a grey 0x80 gives 0x808080.
                    const uint8_t* px = line.data() + (grey ? size_t(x) : size_t(4 * x));
                    rendered_[size_t(v) * size_t(h->width) + size_t(x)] =
                        grey ? uint32_t(px[0]) * 0x010101u : uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0];
                }
            // Set after the loop, so when an allocation throws the size stays 0, as Render left
            // it. The handle is destroyed outside the try and is released on that path too.
            rendered_width_ = h->width;
            rendered_height_ = h->height;
        } catch (const std::bad_alloc&) {
            rendered_.clear();
        }
    }
    JpegReadDestroy(h);
}

void CJPEGPreviewCtrl::SetJPEGOptions(float quality, float smoothing) {
    quality_ = quality;
    smoothing_ = smoothing;
    Render();
}

// The document saved with the quality and smoothing into the temporary file and read back whole. The
// shared settings, the document's file and its format are the user's again afterwards; the preview's
// save writes no image maps.
void CJPEGPreviewCtrl::Render() {
    rendered_.clear();
    rendered_width_ = rendered_height_ = 0;
    canvas* c = picture_;
    if (!c) return;
    // save_jpeg_document takes its options from the shared record and its target from the canvas,
    // not from arguments, so both are swapped for the call. progressive is left alone.
    const jpeg_export_settings_record kept = jpeg_export_settings;
    jpeg_export_settings.quality = quality_;
    jpeg_export_settings.smoothing = smoothing_;
    jpeg_export_settings.ncsa_map = jpeg_export_settings.cern_map = jpeg_export_settings.client_side_map = 0;
    // The file is made by the first render and reused by later ones until Reset deletes it.
    if (temporary_.name[0] != 0 || create_preview_temp_file(&temporary_) == noErr) {
        const int16_t volume = c->file_volume;
        const int32_t folder = c->file_directory;
        unsigned char name[sizeof c->file_name];
        // The whole array is copied, not just the string in it, so the bytes behind the name come
        // back unchanged as well.
        std::copy(std::begin(c->file_name), std::end(c->file_name), name);
        c->file_volume = temporary_.vRefNum;
        c->file_directory = temporary_.parID;
        copy_pstring(c->file_name, temporary_.name, sizeof c->file_name);
        // Not interactive, otherwise the save would open this same options dialog again.
        const bool saved = save_jpeg_document(c, false) == 0;
        c->file_volume = volume;
        c->file_directory = folder;
        std::copy(std::begin(name), std::end(name), c->file_name);
        // After a failed save the pixels stay empty and the size 0, so an older preview is not
        // shown for the new settings.
        if (saved) Decode();
    }
    jpeg_export_settings = kept;
    Redraw();
    set_cursor_by_id(cursor_arrow, false);
}
