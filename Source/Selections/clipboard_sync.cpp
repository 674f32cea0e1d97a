#include "Selections/clipboard_sync.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/app_globals.h"
#include "Base/text_bytes.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_scrap.h"
#include "Platform/Win32/win32.h"
#include "Selections/clipboard_layer.h"
#include "Selections/selection_services.h"

namespace {

// The clipboard picture moves in bands of this many bytes at most.
constexpr int32_t kBandBytes = 512000;
// Above this many bytes the user is asked before the picture goes to the system clipboard.
constexpr int64_t kQuietExportBytes = 0x80000;
// What the tile library is asked to keep free beside a picture crossing the scrap.
constexpr int64_t kScrapMemoryMargin = 640000;
// A recording this short holds no picture.
constexpr int32_t kEmptyRecording = 15;
// The import's frame limits: a side of 2 to 32767 pixels, and no more pixels than this.
constexpr int32_t kMinImportSide = 2;
constexpr int64_t kMaxImportPixels = 64000000;

constexpr int16_t kErrorSilenced = 18;
constexpr int16_t kErrorExportMemory = 132;
constexpr int16_t kErrorImport = 133;
constexpr int16_t kExportProgressText = 134;
constexpr int16_t kImportProgressText = 135;
constexpr int16_t kClipboardLayerName = 357;
constexpr int16_t kExportQuestion = 452;

bool memory_for(int64_t bytes) {
    return RIP_instance().GetTileManager().memory_prep(uint64_t(std::max<int64_t>(bytes, 0)));
}

void message_text(unsigned char* out, int16_t index) {
    get_indexed_pstring63(out, kMessageList, index);
}

// Alerts only beep while the application's activation change is handled: no window may come up then.
struct silenced_while_activating {
    bool set = false;
    silenced_while_activating() {
        if (g_app.activating && !alerts_silenced()) {
            set_alerts_silenced(true);
            set = true;
        }
    }
    ~silenced_while_activating() {
        if (set) set_alerts_silenced(false);
    }
};

struct watch_cursor {
    watch_cursor() { set_cursor_by_id(cursor_watch, false); }
    ~watch_cursor() { set_cursor_by_id(cursor_arrow, false); }
};

struct progress_scope {
    explicit progress_scope(int16_t title) {
        unsigned char text[64];
        message_text(text, title);
        start_progress(text);
    }
    ~progress_scope() { close_progress(); }
};

struct handle_holder {
    Handle h = nullptr;
    ~handle_holder() { free_handle(h); }
};

bool exportable_kind(int16_t kind) {
    return kind == picture_kind_pixel || kind == picture_kind_plugin || kind == picture_kind_water_color ||
           kind == picture_kind_liquid_ink;
}

// The scrap's picture frame: four 16-bit values at offsets 2, 4, 6 and 8, in the machine's own order.
int16_t frame_value(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The band loop of the import: false when the picture cannot be drawn.
bool read_scrap_picture(Handle data, picture* target, int32_t height, int32_t width) {
    const int32_t band_rows = std::max<int32_t>(1, std::min<int32_t>(height, kBandBytes / (width * 4 + 4)));
    std::vector<uint32_t> band;
    try {
        band.resize(size_t(band_rows) * size_t(width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    IPictureDatabase* plane = target->image_plane.block ? target->image_plane.block->db : nullptr;
    if (!plane) return false;
    progress_scope progress(kImportProgressText);
    for (int32_t top = 0; top < height; top += band_rows) {
        const int32_t rows = std::min(band_rows, height - top);
        std::fill(band.begin(), band.end(), 0x00FFFFFFu);
        if (!draw_scrap_picture_rows(data, height, width, top, rows, band.data())) return false;
        for (int32_t r = 0; r < rows; ++r) {
            uint32_t* row = band.data() + size_t(r) * size_t(width);
            // Every imported pixel is opaque.
            for (int32_t x = 0; x < width; ++x)
                row[x] &= 0x00FFFFFFu;
            plane->pb_put(short(top + r), 0, short(width), row);
            set_progress(uint16_t((int64_t(top + r) << 16) / height), false);
        }
    }
    return true;
}

} // namespace

int16_t zero_scrap_checked() {
    const OSErr result = zero_scrap();
    if (result == kScrapRefused) report_error(kErrorSilenced);
    return result;
}

void sync_clipboard() {
    const int16_t count = scrap_change_count();
    if (count == clipboard.last_scrap_count) return;
    import_clipboard_picture();
    clipboard.last_scrap_count = count;
}

void import_clipboard_picture() {
    if (clipboard.own_content && scrap_change_count() == clipboard.last_scrap_count) return;
    const int32_t size = get_scrap(nullptr, kScrapPicture);
    if (size <= 0) return;
    release_clipboard_layer();
    watch_cursor watch;
    if (!memory_for(int64_t(size) * 3 / 2 + kScrapMemoryMargin)) return;
    handle_holder data{NewHandle(0)};
    // The frame is read from bytes the other program chose: a block too short to hold it, or a frame
    // of a side below 2, above 32767 or of more than 64,000,000 pixels, is refused.
    if (!data.h || get_scrap(data.h, kScrapPicture) < 10 || get_handle_size(data.h) < 10) {
        report_error(kErrorImport);
        return;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(*data.h);
    const int32_t height = int32_t(frame_value(p + 6)) - frame_value(p + 2);
    const int32_t width = int32_t(frame_value(p + 8)) - frame_value(p + 4);
    if (height < kMinImportSide || width < kMinImportSide || height > 32767 || width > 32767 ||
        int64_t(height) * width > kMaxImportPixels || !clipboard_pictures.make ||
        !draw_scrap_picture_rows(data.h, height, width, 0, 0, nullptr)) {
        report_error(kErrorImport);
        return;
    }
    picture* made = clipboard_pictures.make(int16_t(height), int16_t(width), 0xFF000000u);
    if (!made || !read_scrap_picture(data.h, made, height, width)) {
        if (made && clipboard_pictures.release) clipboard_pictures.release(made);
        report_error(kErrorImport);
        return;
    }
    clipboard.own_content = 0;
    // Shaped by its coverage, not inverted.
    made->transparency_inverted = 0;
    made->transparency_on = 1;
    made->opacity = 0xFFFF;
    made->extra_record = nullptr;
    made->composite_method = 0;
    made->depth_display = 0;
    made->origin_h = made->origin_v = 0;
    made->bounds = Rect{0, 0, int16_t(height), int16_t(width)};
    unsigned char name[64];
    message_text(name, kClipboardLayerName);
    copy_pstring(made->name, name, sizeof made->name);
    clipboard_layer = made;
}

bool export_clipboard_picture() {
    if (clipboard.question_shown) return true;
    silenced_while_activating silence;
    picture* source = clipboard_layer;
    if (!source || !exportable_kind(source->kind)) {
        clipboard.own_content = 0;
        return false;
    }
    const int32_t height = source->bounds.bottom - source->bounds.top;
    const int32_t width = source->bounds.right - source->bounds.left;
    if (height <= 0 || width <= 0) {
        clipboard.own_content = 0;
        return false;
    }
    const int64_t bytes = int64_t(height) * width * 4;
    if (bytes > kQuietExportBytes) {
        char question[256];
        string_list_text(question, sizeof question, kMessageList, kExportQuestion);
        clipboard.question_shown = 1;
        const int answer = MessageBoxA(nullptr, question, "", MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL);
        clipboard.question_shown = 0;
        if (answer != IDYES) {
            clipboard.last_scrap_count = scrap_change_count();
            clipboard.own_content = 0;
            return true;
        }
    }
    if (!memory_for(bytes + kScrapMemoryMargin) || !clipboard_pictures.composite_row) {
        report_error(kErrorExportMemory);
        clipboard.last_scrap_count = scrap_change_count();
        return false;
    }
    watch_cursor watch;
    handle_holder recording{new_scrap_picture(int16_t(height), int16_t(width))};
    const int32_t band_rows = std::max<int32_t>(1, std::min<int32_t>(height, kBandBytes / (width * 4)));
    std::vector<uint32_t> band;
    if (recording.h) {
        try {
            band.resize(size_t(band_rows) * size_t(width));
        } catch (const std::bad_alloc&) {
            band.clear();
        }
    }
    if (band.empty()) {
        report_error(kErrorExportMemory);
        clipboard.last_scrap_count = scrap_change_count();
        return false;
    }
    {
        progress_scope progress(kExportProgressText);
        // The picture's plane holds its bounds from the origin on.
        const int16_t plane_top = int16_t(source->bounds.top - source->origin_v);
        const int16_t plane_left = int16_t(source->bounds.left - source->origin_h);
        for (int32_t top = 0; top < height; top += band_rows) {
            const int32_t rows = std::min(band_rows, height - top);
            std::fill(band.begin(), band.begin() + ptrdiff_t(rows) * width, paper_color & 0x00FFFFFFu);
            for (int32_t r = 0; r < rows; ++r) {
                clipboard_pictures.composite_row(source, int16_t(plane_top + top + r), plane_left,
                                                 int16_t(width), band.data() + size_t(r) * size_t(width));
                set_progress(uint16_t((int64_t(top + r) << 16) / height), false);
            }
            record_scrap_picture_rows(recording.h, top, rows, band.data(), width);
        }
    }
    const int32_t recorded = get_handle_size(recording.h);
    if (recorded <= kEmptyRecording) {
        report_error(kErrorExportMemory);
        clipboard.last_scrap_count = scrap_change_count();
        return false;
    }
    zero_scrap_checked();
    lock_handle(recording.h);
    put_scrap(recorded, kScrapPicture, *recording.h);
    unlock_handle(recording.h);
    clipboard.last_scrap_count = scrap_change_count();
    clipboard.own_content = 0;
    return false;
}

void reset_clipboard() {
    zero_scrap_checked();
    clipboard.last_scrap_count = scrap_change_count();
    clipboard.own_content = 0;
    release_clipboard_layer();
}

int32_t clipboard_text_size() {
    if (clipboard_pictures.prepare_memory) clipboard_pictures.prepare_memory();
    const int32_t size = get_scrap(nullptr, kScrapText);
    return size > 0 ? size : 0;
}

Handle get_clipboard_text() {
    const int32_t size = get_scrap(nullptr, kScrapText);
    if (size <= 0 || size == INT32_MAX || !memory_for(int64_t(size) + 1)) return nullptr;
    Handle text = NewHandle(size + 1);
    if (!text) return nullptr;
    const int32_t got = get_scrap(text, kScrapText);
    if (got < 0 || !set_handle_size(text, got + 1)) {
        free_handle(text);
        return nullptr;
    }
    (*text)[got] = 0;
    return text;
}

void put_clipboard_text(const char* text) {
    if (clipboard.question_shown || !text) return;
    silenced_while_activating silence;
    zero_scrap_checked();
    put_scrap(int32_t(std::strlen(text)), kScrapText, text);
}

bool has_clipboard_picture() {
    return clipboard_layer != nullptr;
}

bool clipboard_has_own_content() {
    return clipboard.own_content != 0;
}

void refresh_mask_list() {}

bool canvas_has_selection(const canvas* c, uint8_t* rectangular) {
    if (!c || !c->is_canvas) return false;
    if (c->selection_active && c->selection_is_rect) {
        if (rectangular) *rectangular = 1;
        return true;
    }
    return c->mask_present || has_selected_friskets(const_cast<canvas*>(c));
}

bool canvas_has_selection(const canvas* c) {
    return canvas_has_selection(c, nullptr);
}

bool canvas_has_current_layer(const canvas* c) {
    return c && c->is_canvas && c->current_layer;
}

void draw_marching_ants_step(bool first) {
    (void)first;
}
