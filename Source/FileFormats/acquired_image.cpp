/*
 * Builds a new canvas from rows that arrive in pieces, using one transfer state shared by the
 * functions below. begin_acquired_picture opens the transfer, the two put functions clip and
 * convert rows through the shared row buffer into the image plane, colour correction then rewrites
 * the finished rows, and end_acquired_picture closes the transfer. Outside a transfer the put
 * functions and the correction do nothing, so the order begin, put, correct, end matters.
 */
#include "FileFormats/acquired_image.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Base/text_bytes.h"
#include "ColorManagement/color_plugin_choice.h"
#include "Controls/alerts.h"
#include "FileFormats/document_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "PlugIns/output_preview_plugin.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"

namespace {

constexpr int16_t kAcquiredUntitledName = 6; // of the message list
constexpr float kAcquiredDefaultResolution = 72.0f;
constexpr uint32_t kAcquiredOpaque = 0xFF000000u;

// A non-null c is what marks a transfer as open; row has its size only while c is set.
struct transfer_state {
    canvas* c = nullptr;
    std::vector<uint32_t> row; // max(width, height) x 8 bytes; the first width pixels hold one row
};

transfer_state g_transfer;
// While this is null, even a successful transfer ends with its picture disposed of.
acquired_window_proc g_window_opener = nullptr;

// The part of a buffer's rows that lies inside the canvas: rows y0..y1, columns x0..x1 (exclusive).
struct clip {
    int32_t y0, y1, x0, x1;
};

// False when nothing of the buffer falls inside or no transfer is open. The ends are summed in 64
// bits, so a large offset plus a count cannot overflow. With a canvas 100 high, 20 rows at offset
// 90 give y0 = 90 and y1 = min(110, 100) = 100.
bool clip_rows(int32_t columns, int32_t x_offset, int32_t rows, int32_t y_offset, clip* out) {
    canvas* c = g_transfer.c;
    if (!c || columns <= 0 || rows <= 0) return false;
    out->y0 = std::max<int32_t>(y_offset, 0);
    out->y1 = int32_t(std::min<int64_t>(int64_t(y_offset) + rows, c->height));
    out->x0 = std::max<int32_t>(x_offset, 0);
    out->x1 = int32_t(std::min<int64_t>(int64_t(x_offset) + columns, c->width));
    return out->y0 < out->y1 && out->x0 < out->x1;
}

} // namespace

void set_acquired_window_opener(acquired_window_proc proc) {
    g_window_opener = proc;
}

canvas* acquired_canvas() {
    return g_transfer.c;
}

bool begin_acquired_picture(int32_t width, int32_t height, int32_t resolution) {
    // A transfer still open is ended as failed and its picture disposed of, even if the new size
    // is then refused.
    end_acquired_picture(false);
    // Sizes, rows and columns are narrowed to int16_t in the canvas and database calls, hence the
    // limit of 32767.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
    file_reference file{};
    get_indexed_pstring63(file.name, kMessageList, kAcquiredUntitledName);
    int16_t volume = 0;
    int32_t folder = 0;
    // When the folder cannot be had, volume and directory stay 0 from the initialiser.
    if (get_folder_ref_info_pb(0, &volume, &folder) == noErr) {
        file.volume = volume;
        file.directory = folder;
    }
    // White, not selected: a plane that never arrives leaves its samples white.
    canvas* c = new_canvas(int16_t(height), int16_t(width), &file, 0xFFFFFFFFu, false);
    if (!c) return false;
    // 16.16 to a float: 19660800 / 65536 = 300.
    const float dpi = float(resolution) / 65536.0f;
    c->resolution = dpi >= 1.0f ? dpi : kAcquiredDefaultResolution;
    c->canvas_resolution = c->resolution;
    try {
        g_transfer.row.assign(size_t(std::max(width, height)) * 2, 0);
    } catch (const std::bad_alloc&) {
        // The canvas is not in g_transfer yet, so end_acquired_picture could not dispose of it.
        dispose_picture(c);
        return false;
    }
    // Set last, so a begin that fails leaves no transfer open.
    g_transfer.c = c;
    return true;
}

void put_acquired_plane_rows(int32_t columns, int32_t x_offset, int32_t rows, int32_t y_offset,
                             int32_t bytes_per_row, const uint8_t* data, int16_t plane) {
    clip k{};
    if (!data || !clip_rows(columns, x_offset, rows, y_offset, &k)) return;
    IPictureDatabase* db = slot_database(g_transfer.c->image_plane);
    if (!db) return;
    uint32_t* row = g_transfer.row.data();
    const int32_t n = k.x1 - k.x0;
    // A plane number that is not grey, red or green is treated as blue.
    const int shift = plane == kAcquiredRed ? 16 : plane == kAcquiredGreen ? 8 : 0;
    for (int32_t y = k.y0; y < k.y1; ++y) {
        // Skips the rows and columns cut off by the clip: with y_offset -5, canvas row 0 is read
        // from the sixth row of the buffer.
        const uint8_t* in = data + int64_t(y - y_offset) * bytes_per_row + (k.x0 - x_offset);
        if (plane == kAcquiredGrey) {
            // The multiplication copies the sample into three bytes: 0x80 becomes 0xFF808080.
            for (int32_t i = 0; i < n; ++i)
                row[i] = kAcquiredOpaque | uint32_t(in[i]) * 0x010101u;
        } else {
            // The pixels are read back first because the other planes' samples share them; this
            // lets planes come in any order. Green 0x40 put into 0xFFFFFFFF gives 0xFFFF40FF.
            db->pb_get(int16_t(y), int16_t(k.x0), int16_t(n), row);
            for (int32_t i = 0; i < n; ++i)
                row[i] = (row[i] & ~(0xFFu << shift)) | uint32_t(in[i]) << shift;
        }
        db->pb_put(int16_t(y), int16_t(k.x0), int16_t(n), row);
    }
}

void put_acquired_rgb_rows(int32_t columns, int32_t x_offset, int32_t rows, int32_t y_offset,
                           int32_t bytes_per_row, const uint8_t* data) {
    clip k{};
    if (!data || !clip_rows(columns, x_offset, rows, y_offset, &k)) return;
    IPictureDatabase* db = slot_database(g_transfer.c->image_plane);
    if (!db) return;
    uint32_t* row = g_transfer.row.data();
    const int32_t n = k.x1 - k.x0;
    for (int32_t y = k.y0; y < k.y1; ++y) {
        // Three bytes a pixel here, so the columns cut off at the left are skipped in threes. The
        // pixels need no reading back, as each is replaced whole.
        const uint8_t* in = data + int64_t(y - y_offset) * bytes_per_row + int64_t(k.x0 - x_offset) * 3;
        for (int32_t i = 0; i < n; ++i)
            row[i] =
                kAcquiredOpaque | uint32_t(in[3 * i]) << 16 | uint32_t(in[3 * i + 1]) << 8 | in[3 * i + 2];
        db->pb_put(int16_t(y), int16_t(k.x0), int16_t(n), row);
    }
}

void colour_correct_acquired_image() {
    canvas* c = g_transfer.c;
    if (!c || c->width <= 0 || c->height <= 0 || color_plugin_number == 0) return;
    suite_plugin* plugin = nth_suite_plugin(color_plugin_number);
    if (!plugin) return;
    acquired_transform_message message{};
    // Sent once, before any row is touched: a nonzero answer leaves the whole picture as received.
    if (send_plugin_selector(plugin, kSelectorPrepareAcquiredTransform, &message) != 0) return;
    IPictureDatabase* db = slot_database(c->image_plane);
    if (!db) return;
    const int32_t width = c->width;
    std::vector<uint32_t> source, destination;
    try {
        source.resize(size_t(width));
        destination.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        return;
    }
    // Cleared after the prepare call, then filled once for all rows: both vectors keep their size,
    // so the pointers stay valid through the loop.
    message = acquired_transform_message{};
    message.count = width;
    message.source = {source.data(), 3, 0, 4, {0, 0}};
    message.destination = {destination.data(), 3, 0, 4, {0, 0}};
    for (int32_t y = 0; y < c->height; ++y) {
        db->pb_get(int16_t(y), 0, int16_t(width), source.data());
        // The result goes to a separate buffer, so a refused row is never written back.
        if (send_plugin_selector(plugin, kSelectorColourCorrectAcquired, &message) != 0) return;
        db->pb_put(int16_t(y), 0, int16_t(width), destination.data());
    }
}

void end_acquired_picture(bool succeeded) {
    canvas* c = g_transfer.c;
    // The transfer is closed before the opener runs, so a begin called from there could not
    // dispose of this canvas.
    g_transfer.c = nullptr;
    g_transfer.row.clear();
    g_transfer.row.shrink_to_fit();
    if (!c) return;
    // Once the opener returns true the canvas is left to the window; in all other cases it is
    // disposed of below.
    if (succeeded && g_window_opener && g_window_opener(c)) {
        c->selection_mask_present = 1;
        c->outline_as_rect = 0;
        c->selection_active = 0;
        c->marquee_visible = 0;
        c->selection_from_friskets = 0;
        c->paper_color = new_picture_paper_color();
        c->thumbnails_dirty = 1;
        return;
    }
    dispose_picture(c);
}

uint8_t* alloc_transfer_buffer(uint32_t minimum, uint32_t preferred, uint32_t* size) {
    *size = 0;
    auto grab = [&](uint32_t n) -> uint8_t* {
        // alloc_ptr is given a signed 32-bit size, so anything above 0x7FFFFFFF is refused, as is
        // 0.
        if (n == 0 || n > 0x7FFFFFFFu) return nullptr;
        auto* p = reinterpret_cast<uint8_t*>(alloc_ptr(int32_t(n)));
        if (p) *size = n;
        return p;
    };
    // With a minimum of 64 KB and 1 MB preferred, the sizes tried are 1 MB, 1 MB, 64 KB when there
    // is room, and 64 KB, 1 MB, 64 KB when there is not. The first block had is returned.
    const bool room = RIP_instance().GetTileManager().memory_prep(preferred);
    if (uint8_t* p = grab(room ? preferred : minimum)) return p;
    if (uint8_t* p = grab(preferred)) return p;
    return grab(minimum);
}

// The counterpart of alloc_transfer_buffer, whose blocks come from alloc_ptr and so must not go to
// delete or free.
void free_transfer_buffer(uint8_t* buffer) {
    free_ptr(reinterpret_cast<Ptr>(buffer));
}
