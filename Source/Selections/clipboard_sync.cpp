// The clipboard: the exchange of the clipboard picture with the system clipboard (clipboard_sync.h), and
// below it the Edit menu's commands on it (clipboard_commands.h).
#include "Selections/clipboard_sync.h"
#include "Selections/clipboard_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/text_bytes.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_scrap.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Platform/Win32/win32.h"
#include "Selections/channel_entry.h"
#include "Selections/clipboard_layer.h"
#include "Selections/layer_drop.h"
#include "Selections/layer_origin.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_pixels.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_services.h"
#include "Selections/selection_state.h"
#include "Selections/selection_undo.h"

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
constexpr int16_t kErrorIncomplete = 133; // an import or a paste into a new picture could not be completed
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
            // The pixels come with the picture's transparency in their top byte, as a layer keeps it
            // (0, opaque, for a picture without alpha): a transparent picture pastes as a shaped layer.
            uint32_t* row = band.data() + size_t(r) * size_t(width);
            plane->pb_put(short(top + r), 0, short(width), row);
            set_progress(uint16_t((int64_t(top + r) << 16) / height), false);
        }
    }
    return true;
}

// Whether a picture may leave with its alpha: a pixel picture of the normal method, shaped by its
// coverage, that is less than opaque somewhere (its opacity, or a pixel's coverage). Other kinds and
// methods have no meaning without what lies under them: they leave laid over the paper.
bool exported_with_alpha(picture* source, int16_t plane_top, int16_t plane_left, int32_t height,
                         int32_t width) {
    IPictureDatabase* plane = source->image_plane.block ? source->image_plane.block->db : nullptr;
    if (source->kind != picture_kind_pixel || source->composite_method != 0 || !source->transparency_on ||
        source->transparency_inverted || !plane)
        return false;
    if (source->opacity != 0xFFFF) return true;
    std::vector<uint32_t> row;
    try {
        row.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int32_t y = 0; y < height; ++y) {
        plane->pb_get(int16_t(plane_top + y), plane_left, int16_t(width), row.data());
        for (uint32_t p : row)
            if (p & 0xFF000000u) return true;
    }
    return false;
}

// One row of a picture leaving with its alpha, from its composite over black and over white: the
// difference of the two is what shows through (255 - alpha), and the colour over black is the picture's
// colour times its alpha. Out: the top byte the transparency, the colour not multiplied by the alpha; a
// pixel with nothing of the picture takes the paper's colour, for the programs that drop the alpha.
void unmix_row(const uint32_t* over_black, const uint32_t* over_white, int32_t width, uint32_t paper,
               uint32_t* out) {
    for (int32_t x = 0; x < width; ++x) {
        const uint32_t b = over_black[x], w = over_white[x];
        uint32_t through = 0;
        for (int shift = 0; shift <= 16; shift += 8)
            through += ((w >> shift) & 0xFF) - std::min((w >> shift) & 0xFF, (b >> shift) & 0xFF);
        through = std::min<uint32_t>((through + 1) / 3, 255);
        const uint32_t alpha = 255 - through;
        if (alpha == 0) {
            out[x] = 0xFF000000u | paper;
            continue;
        }
        uint32_t colour = 0;
        for (int shift = 0; shift <= 16; shift += 8)
            colour |= std::min<uint32_t>((((b >> shift) & 0xFF) * 255 + alpha / 2) / alpha, 255) << shift;
        out[x] = through << 24 | colour;
    }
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
        report_error(kErrorIncomplete);
        return;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(*data.h);
    const int32_t height = int32_t(frame_value(p + 6)) - frame_value(p + 2);
    const int32_t width = int32_t(frame_value(p + 8)) - frame_value(p + 4);
    if (height < kMinImportSide || width < kMinImportSide || height > 32767 || width > 32767 ||
        int64_t(height) * width > kMaxImportPixels || !clipboard_pictures.make ||
        !draw_scrap_picture_rows(data.h, height, width, 0, 0, nullptr)) {
        report_error(kErrorIncomplete);
        return;
    }
    picture* made = clipboard_pictures.make(int16_t(height), int16_t(width), 0xFF000000u);
    if (!made || !read_scrap_picture(data.h, made, height, width)) {
        if (made && clipboard_pictures.release) clipboard_pictures.release(made);
        report_error(kErrorIncomplete);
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
    // The picture's plane holds its bounds from the origin on.
    const int16_t plane_top = int16_t(source->bounds.top - source->origin_v);
    const int16_t plane_left = int16_t(source->bounds.left - source->origin_h);
    // A picture with transparency keeps it on the way out (other programs get a PNG with alpha), an
    // opaque one leaves as before.
    const bool with_alpha = exported_with_alpha(source, plane_top, plane_left, height, width);
    handle_holder recording{with_alpha ? new_scrap_picture_with_alpha(int16_t(height), int16_t(width))
                                       : new_scrap_picture(int16_t(height), int16_t(width))};
    const int32_t band_rows = std::max<int32_t>(1, std::min<int32_t>(height, kBandBytes / (width * 4)));
    std::vector<uint32_t> band, over_white;
    if (recording.h) {
        try {
            band.resize(size_t(band_rows) * size_t(width));
            if (with_alpha) over_white.resize(size_t(width));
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
        const uint32_t paper = paper_color & 0x00FFFFFFu;
        for (int32_t top = 0; top < height; top += band_rows) {
            const int32_t rows = std::min(band_rows, height - top);
            std::fill(band.begin(), band.begin() + ptrdiff_t(rows) * width, with_alpha ? 0u : paper);
            for (int32_t r = 0; r < rows; ++r) {
                uint32_t* row = band.data() + size_t(r) * size_t(width);
                const int16_t y = int16_t(plane_top + top + r);
                clipboard_pictures.composite_row(source, y, plane_left, int16_t(width), row);
                if (with_alpha) {
                    std::fill(over_white.begin(), over_white.end(), 0x00FFFFFFu);
                    clipboard_pictures.composite_row(source, y, plane_left, int16_t(width),
                                                     over_white.data());
                    unmix_row(row, over_white.data(), width, paper, row);
                }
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
    if (rectangular) *rectangular = 0;
    // Deselect only clears selection_active: the mask and friskets stay for a later reselect.
    if (!c || c->kind != picture_kind_pixel || !c->is_canvas || !c->selection_active) return false;
    if (c->selection_is_rect) {
        if (rectangular) *rectangular = 1;
        return true;
    }
    return c->selection_mask_present || has_selected_friskets(const_cast<canvas*>(c));
}

bool canvas_has_selection(const canvas* c) {
    return canvas_has_selection(c, nullptr);
}

bool canvas_has_current_layer(const canvas* c) {
    return c && c->is_canvas && c->current_layer;
}

namespace {

constexpr int16_t kErrorNoClipboardPicture = 249;
constexpr uint32_t kTransparent = 0xFF000000u;
// What a new wet-paint object is built with.
constexpr int32_t kWetPaintValue = 153;

bool pixel_kind(int16_t kind) {
    return kind == picture_kind_pixel || kind == picture_kind_water_color || kind == picture_kind_liquid_ink;
}

IPictureDatabase* image_of(const picture* p) {
    return p && p->image_plane.block ? p->image_plane.block->db : nullptr;
}

// Recording is suspended while a command runs, so that the operations it calls record nothing, and given
// back on every way out.
struct recording_held {
    bool was = false;
    recording_held() {
        if (clipboard_pictures.recording_suspended) was = clipboard_pictures.recording_suspended();
        if (clipboard_pictures.set_recording_suspended) clipboard_pictures.set_recording_suspended(true);
    }
    ~recording_held() {
        if (clipboard_pictures.set_recording_suspended) clipboard_pictures.set_recording_suspended(was);
    }
};

void record(int16_t opcode) {
    if (clipboard_pictures.record) clipboard_pictures.record(uint16_t(opcode));
}

// What the commands work on: the selected area in canvas coordinates and whether it is a plain
// rectangle, or the whole canvas when nothing is selected.
struct operation_area {
    bool selected = false;
    bool rectangle = false;
    Rect area{};
};

operation_area area_of(const canvas* c) {
    operation_area out;
    uint8_t rectangular = 0;
    out.selected = canvas_has_selection(c, &rectangular);
    out.rectangle = rectangular != 0;
    const Rect whole{0, 0, c->height, c->width};
    Rect r = out.rectangle ? c->op_rect : c->selection_bounds;
    r.top = std::max(r.top, whole.top);
    r.left = std::max(r.left, whole.left);
    r.bottom = std::min(r.bottom, whole.bottom);
    r.right = std::min(r.right, whole.right);
    out.area = out.selected && r.bottom > r.top && r.right > r.left ? r : whole;
    return out;
}

// How a plane's values outside the selection are put back to the plane's fill value.
enum class plane_masking { none, depth, unselected };

// One plane of the source copied into the clipboard picture over the area: a database like the source's,
// its rows from the source's plane; through a mask selection a depth is pulled towards the fill value by
// the mask byte m (all the way at 255), another value becomes the fill value where m is 255.
void copy_plane(canvas* c, picture* source, picture* made, const picture_database& from_slot,
                picture_database& to_slot, const Rect& area, plane_masking masking) {
    IPictureDatabase* from = slot_database(from_slot);
    if (!from) return;
    const int16_t height = int16_t(area.bottom - area.top), width = int16_t(area.right - area.left);
    if (!make_plane_slot_like(to_slot, from_slot, made, width, height)) return;
    IPictureDatabase* to = slot_database(to_slot);
    IPictureDatabase* canvas_plane = image_of(c);
    const uint32_t fill = to->GetConstValue();
    std::vector<uint32_t> row(static_cast<size_t>(width)), mask(static_cast<size_t>(width));
    const int16_t first = int16_t(std::max<int>(area.left, source->origin_h));
    const int16_t last = int16_t(std::min<int>(area.right, source->origin_h + source->width));
    for (int16_t y = 0; y < height; ++y) {
        const int16_t v = int16_t(area.top + y), plane_v = int16_t(v - source->origin_v);
        std::fill(row.begin(), row.end(), fill);
        if (plane_v >= 0 && plane_v < source->height && last > first)
            from->pb_get(plane_v, int16_t(first - source->origin_h), int16_t(last - first),
                         row.data() + (first - area.left));
        if (masking != plane_masking::none && canvas_plane) {
            canvas_plane->pb_get(v, area.left, width, mask.data());
            for (int16_t x = 0; x < width; ++x) {
                const uint32_t m = mask[size_t(x)] >> 24;
                uint32_t& value = row[size_t(x)];
                if (m == 0xFF)
                    value = fill;
                else if (m != 0 && masking == plane_masking::depth)
                    value = uint32_t(
                        (uint64_t(m * 257) * fill + uint64_t(65535 - m * 257) * value + 0x8000) >> 16);
            }
        }
        to->pb_put(y, 0, width, row.data());
    }
}

// The clipboard picture of the area of a pixel source: the source's pixels (outside a layer's plane
// transparent); through a mask selection a layer pixel's coverage is cut to the canvas mask, and a canvas
// pixel takes the mask byte as its top byte.
picture* copy_of_area(canvas* c, picture* source, const operation_area& op) {
    const int16_t height = int16_t(op.area.bottom - op.area.top),
                  width = int16_t(op.area.right - op.area.left);
    std::vector<uint32_t> row, mask;
    try {
        row.resize(size_t(width));
        mask.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return nullptr;
    }
    picture* made = clipboard_pictures.make ? clipboard_pictures.make(height, width, kTransparent) : nullptr;
    if (!made) {
        report_error(kErrorNoClipboardPicture);
        return nullptr;
    }
    IPictureDatabase* from = image_of(source);
    IPictureDatabase* canvas_plane = image_of(c);
    IPictureDatabase* to = image_of(made);
    const bool is_canvas = source == c;
    const bool masked = !op.rectangle;
    for (int16_t y = 0; y < height; ++y) {
        const int16_t v = int16_t(op.area.top + y);
        std::fill(row.begin(), row.end(), kTransparent);
        // The part of the row inside the source's plane.
        const int16_t plane_v = int16_t(v - source->origin_v);
        const int16_t first = int16_t(std::max<int>(op.area.left, source->origin_h));
        const int16_t last = int16_t(std::min<int>(op.area.right, source->origin_h + source->width));
        if (from && plane_v >= 0 && plane_v < source->height && last > first)
            from->pb_get(plane_v, int16_t(first - source->origin_h), int16_t(last - first),
                         row.data() + (first - op.area.left));
        if (masked && canvas_plane) {
            canvas_plane->pb_get(v, op.area.left, width, mask.data());
            for (int16_t x = 0; x < width; ++x) {
                const uint32_t m = mask[size_t(x)] >> 24;
                const uint32_t own = row[size_t(x)] >> 24;
                const uint32_t top = is_canvas ? m : std::max(own, m);
                row[size_t(x)] = top << 24 | (row[size_t(x)] & 0x00FFFFFFu);
            }
        } else if (is_canvas) {
            for (uint32_t& p : row)
                p &= 0x00FFFFFFu;
        }
        to->pb_put(y, 0, width, row.data());
    }
    // The source's other planes go with its pixels, cut to the selection like them.
    const bool depth =
        slot_database(source->extra_plane) && slot_database(source->extra_plane)->GetType() == tdt_integers;
    copy_plane(c, source, made, source->extra_plane, made->extra_plane, op.area,
               !masked ? plane_masking::none
               : depth ? plane_masking::depth
                       : plane_masking::unselected);
    copy_plane(c, source, made, source->wet_plane, made->wet_plane, op.area,
               masked && source->kind != picture_kind_liquid_ink ? plane_masking::unselected
                                                                 : plane_masking::none);
    copy_plane(c, source, made, source->aux_plane, made->aux_plane, op.area,
               masked ? plane_masking::unselected : plane_masking::none);
    copy_plane(c, source, made, source->spare_plane, made->spare_plane, op.area,
               masked ? plane_masking::unselected : plane_masking::none);
    if (source->wet_paint && slot_database(made->aux_plane)) {
        made->wet_paint = new (std::nothrow) ZizuduvOre(made, kWetPaintValue);
        if (made->wet_paint) made->wet_paint->SetWetRect(Rect{0, 0, height, width});
    }
    if (depth) {
        made->depth_composite_method = is_canvas ? 1 : source->depth_composite_method;
        made->depth_display = is_canvas ? 1 : source->depth_display;
    }
    made->kind = picture_kind_pixel;
    made->bounds = op.area;
    made->origin_h = op.area.left;
    made->origin_v = op.area.top;
    made->transparency_inverted = is_canvas ? 0 : source->transparency_inverted;
    made->transparency_on = is_canvas ? 1 : source->transparency_on;
    made->opacity = is_canvas ? 0xFFFF : source->opacity;
    made->composite_method = is_canvas ? 0 : source->composite_method;
    made->resolution = c->canvas_resolution;
    return made;
}

} // namespace

namespace {

// Copy's work, with recording suspended by the caller.
bool copy_into_clipboard(canvas* c, const operation_area& op) {
    picture* source = c->current_layer ? c->current_layer : c;
    // The new picture is made first: when it cannot be, both clipboards stay as they were.
    picture* made = nullptr;
    if (op.selected && pixel_kind(source->kind)) {
        made = copy_of_area(c, source, op);
    } else {
        made = clipboard_pictures.duplicate ? clipboard_pictures.duplicate(source) : nullptr;
        if (!made) report_error(message_out_of_memory);
    }
    if (!made) return false;
    zero_scrap_checked();
    release_clipboard_layer();
    clipboard_layer = made;
    clipboard.own_content = 1;
    clipboard.last_scrap_count = scrap_change_count();
    return true;
}

// The selected area cleared in one undo step of the command: the canvas to its paper colour, a pixel
// layer to transparent (to the paper colour keeping coverage with Preserve Transparency on, unless its
// transparency is the channel edited). A rectangle clears the rectangle; a mask selection clears what it
// selects, as far as it selects it.
void clear_area(canvas* c, const operation_area& op, int16_t command, bool with_undo,
                bool transparency = false) {
    picture* layer = c->current_layer;
    Rect area = op.area;
    const bool through_rect = !op.selected || op.rectangle;
    if (!layer) {
        if (with_undo && selection_undo.canvas_pixels) selection_undo.canvas_pixels(c, &area, command);
        const uint32_t paper = c->paper_color & 0x00FFFFFFu;
        if (through_rect && clipboard_pictures.fill_rect)
            clipboard_pictures.fill_rect(c, area, paper, false);
        else if (!through_rect && clipboard_pictures.fill_selected)
            clipboard_pictures.fill_selected(c, &area, paper, false);
    } else {
        // A layer's step and its pixels are in the layer's own plane.
        Rect plane = Rect{int16_t(area.top - layer->origin_v), int16_t(area.left - layer->origin_h),
                          int16_t(area.bottom - layer->origin_v), int16_t(area.right - layer->origin_h)};
        if (with_undo && selection_undo.layer_pixels) selection_undo.layer_pixels(c, &plane, command);
        if (layer->preserve_transparency && !transparency) {
            if (clipboard_pictures.fill_rect)
                clipboard_pictures.fill_rect(layer, plane, c->paper_color & 0x00FFFFFFu, false);
        } else if (through_rect) {
            erase_layer_rect(layer, &plane);
        } else if (clipboard_pictures.fill_selected) {
            clipboard_pictures.fill_selected(layer, &plane, kTransparent, true);
        }
    }
    if (with_undo && selection_undo.commit) selection_undo.commit();
    if (layer && clipboard_pictures.update_bounds) clipboard_pictures.update_bounds(layer);
    if (clipboard_pictures.mark_thumbnails) clipboard_pictures.mark_thumbnails(c);
    if (clipboard_pictures.invalidate) clipboard_pictures.invalidate(c, &area);
}

bool is_mask_channel(const channel_entry* entry) {
    return entry && entry->mask &&
           (entry->kind == channel_canvas_mask || entry->kind == channel_layer_own_mask ||
            entry->kind == channel_layer_mask);
}

// Clear while a mask is the channel edited: the mask's values in the operation area become unmasked, as
// one undo step of the mask.
void clear_mask_area(canvas* c, channel_entry* entry, const operation_area& op, bool with_undo) {
    Rect r = op.area;
    if (entry->kind == channel_layer_mask) {
        // A layer mask's values lie in its own coordinates, from its bounds' corner.
        Rect mb{};
        get_mask_bounds(entry->mask, &mb);
        r = Rect{int16_t(r.top - mb.top), int16_t(r.left - mb.left), int16_t(r.bottom - mb.top),
                 int16_t(r.right - mb.left)};
    }
    const bool opened =
        with_undo && selection_undo.mask_values && selection_undo.mask_values(c, entry, kClearCommand);
    // A mask selection clears the mask as far as it selects, not over its whole bounding rectangle.
    if (op.selected && !op.rectangle && clipboard_pictures.erase_selected_mask)
        clipboard_pictures.erase_selected_mask(entry->mask, &op.area);
    else
        clear_channel_rect(entry, r);
    if (opened && selection_undo.commit) selection_undo.commit();
    if (clipboard_pictures.mark_thumbnails) clipboard_pictures.mark_thumbnails(c);
    if (clipboard_pictures.invalidate) clipboard_pictures.invalidate(c, &op.area);
}

} // namespace

bool text_edited(int16_t command) {
    return clipboard_pictures.edit_text && clipboard_pictures.edit_text(command);
}

bool copy_selection() {
    canvas* c = current_canvas;
    if (!c) return false;
    if (text_edited(kCopyCommand)) {
        update_last_effect_items();
        return true;
    }
    const operation_area op = area_of(c);
    if (!op.selected && !c->current_layer) return false;
    bool copied = false;
    {
        recording_held held;
        copied = copy_into_clipboard(c, op);
    }
    if (copied) record(kCopyCommand);
    return copied;
}

void cut_selection() {
    canvas* c = current_canvas;
    if (!c) return;
    if (text_edited(kCutCommand)) {
        update_last_effect_items();
        return;
    }
    const operation_area op = area_of(c);
    picture* layer = c->current_layer;
    bool cut = false;
    {
        recording_held held;
        if (layer && !pixel_kind(layer->kind)) {
            // A group, shape, plug-in or text layer goes to the clipboard whole and leaves the tree.
            if (copy_into_clipboard(c, op)) {
                Rect area = layer->bounds;
                if (clipboard_pictures.invalidate) clipboard_pictures.invalidate(c, &area);
                remove_layer_from_tree(c, layer, true);
                if (clipboard_pictures.mark_thumbnails) clipboard_pictures.mark_thumbnails(c);
                deselect_layers(c, 0);
                cut = true;
            }
        } else if (layer && layer->kind != picture_kind_pixel) {
            // A wet layer is cut with or without a selection: without one, all of it.
            if (copy_into_clipboard(c, op)) {
                clear_area(c, op, kCutCommand, true, true);
                cut = true;
            }
        } else if (op.selected && copy_into_clipboard(c, op)) {
            // A plain pixel layer or the canvas is cut only where something is selected.
            clear_area(c, op, kCutCommand, true);
            clear_selection(c);
            cut = true;
        }
    }
    if (cut) record(kCutCommand);
}

void clear_selection_contents(bool with_undo) {
    canvas* c = current_canvas;
    if (!c) return;
    if (text_edited(kClearCommand)) return;
    const operation_area op = area_of(c);
    auto* entry = static_cast<channel_entry*>(c->current_channel);
    if (is_mask_channel(entry)) {
        {
            recording_held held;
            clear_mask_area(c, entry, op, with_undo);
        }
        if (with_undo) record(kClearCommand);
        return;
    }
    picture* layer = c->current_layer;
    if (layer && layer->kind == picture_kind_shape) {
        {
            recording_held held;
            Rect area = layer->bounds;
            if (clipboard_pictures.invalidate) clipboard_pictures.invalidate(c, &area);
            if (clipboard_pictures.clear_shape_layer) clipboard_pictures.clear_shape_layer(c, layer);
        }
        if (with_undo) record(kClearCommand);
        return;
    }
    if (!op.selected || (layer && !pixel_kind(layer->kind))) return;
    {
        recording_held held;
        clear_area(c, op, kClearCommand, with_undo, entry && entry->kind == channel_transparency);
    }
    // Clearing the canvas's own pixels is not recorded.
    if (with_undo && layer) record(kClearCommand);
}

bool paste_clipboard(bool at_position, int16_t left, int16_t top) {
    canvas* c = current_canvas;
    if (c && text_edited(kPasteCommand)) return true;
    if (!c || !clipboard_layer || !clipboard_pictures.duplicate || !clipboard_pictures.add_layer)
        return false;
    const Rect& b = clipboard_layer->bounds;
    const int16_t height = int16_t(b.bottom - b.top), width = int16_t(b.right - b.left);
    if (!at_position) {
        // Centred on the view's centre (16.16, rounded).
        left = int16_t(((c->view_centre[0] + 0x8000) >> 16) - width / 2);
        top = int16_t(((c->view_centre[1] + 0x8000) >> 16) - height / 2);
    }
    picture* copy = nullptr;
    {
        recording_held held;
        set_cursor_by_id(cursor_watch, false);
        copy = clipboard_pictures.duplicate(clipboard_layer);
        set_cursor_by_id(cursor_arrow, false);
        // A floating selection of a pixel layer goes down into that layer first (its own undo step), so
        // the pasted layer does not land between the layer and its floating child.
        if (copy && c->current_layer) (void)merge_layer_into_parent(c, nullptr, false);
    }
    if (!copy) return false;
    if (clipboard_pictures.offset)
        clipboard_pictures.offset(copy, int16_t(left - copy->bounds.left), int16_t(top - copy->bounds.top));
    // The new layer's step records "paste" with its position, always in the long form.
    clipboard_pictures.add_layer(c, copy, kPasteCommand, left, top);
    clear_selection(c);
    return true;
}

bool paste_into_new_picture() {
    picture* source = clipboard_layer;
    if (!source || !pixel_kind(source->kind) || !clipboard_pictures.new_document ||
        !clipboard_pictures.open_window)
        return false;
    const Rect& b = source->bounds;
    const int16_t height = int16_t(b.bottom - b.top), width = int16_t(b.right - b.left);
    if (height <= 0 || width <= 0) return false;
    // No name: the picture takes the next untitled name of the document windows, counted with File > New's.
    const unsigned char name[1] = {0};
    canvas* made = nullptr;
    {
        recording_held held;
        set_cursor_by_id(cursor_watch, false);
        made = clipboard_pictures.new_document(height, width, paper_color & 0x00FFFFFFu, name);
        IPictureDatabase* to = image_of(made);
        IPictureDatabase* from = image_of(source);
        std::vector<uint32_t> row, own;
        bool filled = made && to && from && clipboard_pictures.composite_row;
        if (filled) {
            try {
                row.resize(size_t(width));
                own.resize(size_t(width));
            } catch (const std::bad_alloc&) {
                filled = false;
            }
        }
        const int16_t plane_top = int16_t(b.top - source->origin_v),
                      plane_left = int16_t(b.left - source->origin_h);
        for (int16_t y = 0; filled && y < height; ++y) {
            std::fill(row.begin(), row.end(), paper_color & 0x00FFFFFFu);
            clipboard_pictures.composite_row(source, int16_t(plane_top + y), plane_left, width, row.data());
            // The new document's selection mask is the pasted coverage.
            from->pb_get(int16_t(plane_top + y), plane_left, width, own.data());
            for (int16_t x = 0; x < width; ++x)
                row[size_t(x)] = (own[size_t(x)] & 0xFF000000u) | (row[size_t(x)] & 0x00FFFFFFu);
            to->pb_put(y, 0, width, row.data());
        }
        if (made) {
            made->canvas_resolution = source->resolution > 0 ? source->resolution : made->canvas_resolution;
            made->paper_color = paper_color & 0x00FFFFFFu;
        }
        if (!filled || !clipboard_pictures.open_window(made)) {
            if (made && clipboard_pictures.release) clipboard_pictures.release(made);
            made = nullptr;
        }
        set_cursor_by_id(cursor_arrow, false);
    }
    if (!made) {
        report_error(kErrorIncomplete);
        return false;
    }
    if (clipboard_pictures.mark_thumbnails) clipboard_pictures.mark_thumbnails(made);
    record(kPasteIntoNewPictureCommand);
    return true;
}

void erase_layer_rect(picture* layer, const Rect* area) {
    IPictureDatabase* plane = image_of(layer);
    if (!plane || !area) return;
    const int16_t top = std::max<int16_t>(area->top, 0), left = std::max<int16_t>(area->left, 0);
    const int16_t bottom = std::min<int16_t>(area->bottom, layer->height);
    const int16_t right = std::min<int16_t>(area->right, layer->width);
    if (bottom <= top || right <= left) return;
    std::vector<uint32_t> row;
    try {
        row.resize(size_t(right - left));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return;
    }
    set_cursor_by_id(cursor_watch, false);
    for (int16_t y = top; y < bottom; ++y) {
        plane->pb_get(y, left, int16_t(right - left), row.data());
        for (uint32_t& p : row)
            p |= kTransparent;
        plane->pb_put(y, left, int16_t(right - left), row.data());
    }
    set_cursor_by_id(cursor_arrow, false);
}
