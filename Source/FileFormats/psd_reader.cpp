/*
 * Opens a Photoshop document as a canvas. run() takes a psd_reader through the header, the image
 * resources, the start of the layer section and the checks before a canvas exists; then it makes
 * the canvas and fills it from the layers and the composite planes. The steps return 0 to go on, a
 * positive message number or -1 to stop quietly, and the first non-zero value ends the open. They
 * share one psd_work, which the layer stage also works on. The destructor frees what is still
 * owned, so a step can return at any point.
 */
#include "FileFormats/psd_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "ColorManagement/color_plugin_choice.h"
#include "Controls/alerts.h"
#include "Controls/alert_runs.h"
#include "Controls/progress_display.h"
#include "FileFormats/document_open.h"
#include "FileFormats/psd_layers.h"
#include "FileFormats/psd_records.h"
#include "FileFormats/separation_table_use.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_packbits.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"
#include "PlugIns/output_preview_plugin.h"
#include "PlugIns/suite_plugins.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/frisket.h"
#include "Selections/mask_channel.h"
#include "Selections/path_outline.h"
#include "Shapes/paths_to_shapes.h"

namespace {

// Hooks start out null and are tested before each call, so a document opens without guides or grid
// spacing when none are set.
psd_view_hooks view_hooks{};

// Together with the colour channels this bounds nread_: a CMYK file has at most 4 + 32 = 36
// channels read.
constexpr int32_t kMaxExtraChannels = 32;
constexpr int32_t kMaxDisplayInfos = 32;
constexpr int32_t kPathNameMax = 63;
constexpr double kLowestResolution = 0.2;
constexpr uint32_t kKnotLinked = 0x10000u;
constexpr uint32_t kKnotUnlinked = 0x110000u;

// ---- The colour plug-in's import selectors ----

// The selectors are color_plugin_choice.h's; the blocks as the plug-in reads them.

struct import_profile_message {
    suite_message header;
    void* reserved;
    const uint8_t* profile;
};

struct prepare_transforms_message {
    suite_message header;
    void* reserved;
    int32_t channels; // 3 RGB, 4 CMYK, 1 any other
    int32_t zero;
};

// pixel_bytes is the distance between pixels, not the channel count: 100 RGB pixels are described
// as 3 channels, 400 row bytes and 4 pixel bytes.
struct pixel_descriptor {
    void* pixels;
    int32_t channels;
    int32_t row_bytes;
    int32_t pixel_bytes;
    int32_t zero[2];
};

struct import_transform_message {
    suite_message header;
    void* reserved;
    int32_t count;
    pixel_descriptor source;
    pixel_descriptor destination;
};

} // namespace

void set_psd_view_hooks(const psd_view_hooks& hooks) {
    view_hooks = hooks;
}

// ---- Reading the file ----

bool psd_input::read(int64_t at, int64_t n, void* out) const {
    // Comparing n with length - at avoids the sum at + n, which could overflow. With a length of
    // 100, a read at 96 may take 4 bytes but not 5.
    if (n < 0 || at < 0 || at > length || n > length - at) return false;
    if (n == 0) return true;
    return file->SetPosition(at) == 0 && file->Read(static_cast<int32_t>(n), out) == 0;
}

bool psd_input::bytes(int64_t at, int64_t n, std::vector<uint8_t>& out) const {
    // The range is tested before the resize as well, so a damaged size field is refused before
    // memory is asked for it. Lack of memory gives the same false as a failed read.
    if (n < 0 || at < 0 || at > length || n > length - at) return false;
    try {
        out.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return read(at, n, out.data());
}

bool psd_input::u16(int64_t at, uint16_t* v) const {
    uint8_t b[2];
    // On failure *v keeps the caller's value, so the result has to be tested before the value is
    // used. u32 works the same way.
    if (!read(at, 2, b)) return false;
    *v = psd_u16(b);
    return true;
}

bool psd_input::u32(int64_t at, uint32_t* v) const {
    uint8_t b[4];
    if (!read(at, 4, b)) return false;
    *v = psd_u32(b);
    return true;
}

// ---- The colour plug-in ----

bool psd_work::prepare_plugin(int32_t channels) {
    plugin = color_plugin_number > 0 ? nth_suite_plugin(color_plugin_number) : nullptr;
    if (!plugin) return false;
    if (!profile.empty()) {
        import_profile_message m{};
        m.profile = profile.data();
        // Just this one answer to the profile gives the plug-in up; after any other answer its
        // transforms are still prepared.
        if (send_plugin_selector(plugin, kSelectorSetImportProfile, &m) == kPluginCannotLoad) {
            plugin = nullptr;
            return false;
        }
    }
    prepare_transforms_message m{};
    m.channels = channels;
    // Without the plug-in's transforms the file is read by the program's own conversions.
    if (send_plugin_selector(plugin, kSelectorPrepareImportTransforms, &m) != 0) plugin = nullptr;
    return plugin != nullptr;
}

bool psd_work::import_transform(const uint32_t* source, int32_t channels, uint32_t* destination,
                                int32_t count) {
    // False without a plug-in is what sends cmyk_row to the program's own conversion.
    if (!plugin || count <= 0) return false;
    import_transform_message m{};
    m.count = count;
    m.source = pixel_descriptor{const_cast<uint32_t*>(source), channels, count * 4, 4, {0, 0}};
    // The destination is described as three channels even for a CMYK source. It may be the source
    // row itself, as in rgb_row.
    m.destination = pixel_descriptor{destination, 3, count * 4, 4, {0, 0}};
    return send_plugin_selector(plugin, kSelectorDoImportTransform, &m) == 0;
}

void psd_work::rgb_row(uint32_t* row, int32_t count) {
    // The plug-in's answer on the pixels is not a verdict; the row stands as it leaves it.
    if (plugin) (void)import_transform(row, 3, row, count);
}

void psd_work::cmyk_row(const uint32_t* cmyk, uint32_t* rgb, int32_t count) {
    if (import_transform(cmyk, 4, rgb, count)) return;
    for (int32_t at = 0; at < count;) {
        // The conversion takes a 16-bit count, so long rows go in pieces that fit one: 40000
        // pixels go as 16384, 16384 and 7232.
        const int32_t n = std::min<int32_t>(count - at, 16384);
        cmyk_file_pixels_to_rgb(cmyk + at, rgb + at, static_cast<int16_t>(n));
        at += n;
    }
}

// progress_scale maps the file's length to 65535, so half way through the file gives 32767. The
// clamp keeps the value within the 16 bits it is cast to.
bool psd_work::progress(int64_t position) {
    const int64_t value =
        std::clamp<int64_t>(static_cast<int64_t>(double(position) * progress_scale), 0, 65535);
    return set_progress(static_cast<uint16_t>(value), true);
}

// data is the caller's cursor and moves on just when a row succeeds, so successive calls walk
// through a plane. For raw rows count is ignored.
int16_t psd_work::decode_row(const uint8_t*& data, const uint8_t* end, int16_t compression, uint16_t count,
                             uint8_t* row, int32_t width) const {
    const int64_t left = end - data;
    if (compression == 0) {
        if (left < width) return message_psd_damaged;
        std::memcpy(row, data, static_cast<size_t>(width));
        data += width;
        return 0;
    }
    // A count is tested against both the row limit and the bytes left: with a widest row of 1000,
    // anything above 4000 is damage even if the data is there.
    if (int64_t(count) > int64_t(widest) * 4 || count > left) return message_psd_damaged;
    // Decoding stops at the row's own bytes: a row that does not fill its width is damage, never a
    // read of the next row's bytes.
    if (decode_packbits(data, count, row, width) < 0) return message_psd_damaged;
    // The cursor moves by the stored count, not by what the decoder used, so the next row starts
    // where the count table puts it.
    data += count;
    return 0;
}

namespace {

// One object serves one open. It owns the progress bar, separation tables loaded for this open,
// the unfinished subpath, the path list and a canvas it made itself; copying is deleted because
// two objects would free these twice.
class psd_reader {
  public:
    psd_reader(TQXFile* file, const FSSpec& spec, const psd_open_flags& flags) : spec_(spec), flags_(flags) {
        w_.in.file = file;
        w_.in.length = file->GetLength();
        // The selection byte given to the composite's pixels: 0 when the flags ask for it
        // selected, 0xFF otherwise.
        w_.top = flags.composite_selected ? 0u : 0xFFu;
    }
    ~psd_reader() {
        if (progress_) close_progress();
        release_separation_tables(tables_loaded_here_);
        // The subpath being filled is not in the list yet, so it needs its own release and is not
        // freed twice.
        if (pending_) free_frisket(pending_);
        free_frisket_list(&paths_);
        // A rebuilt current canvas is not disposed of here, since made_canvas_ stays false for it.
        // After a successful run() the pointer is already null.
        if (w_.c && made_canvas_) dispose_picture(w_.c);
    }
    psd_reader(const psd_reader&) = delete;
    psd_reader& operator=(const psd_reader&) = delete;

    canvas* run() {
        // The list is circular and has to be set up before the first path is appended behind
        // paths_.prev.
        list_init(&paths_);
        int16_t message = read();
        // A cancel is -1, so it returns null without an alert. So does a failure when the caller
        // did not ask for reports.
        if (message > 0 && flags_.report_errors) {
            // The messages name the file; the depth message has its name as the fourth text.
            set_param_texts(spec_.name, nullptr, nullptr, spec_.name);
            report_error(message);
        }
        if (message != 0) return nullptr;
        canvas* done = w_.c;
        // Clearing the pointer passes the canvas to the caller; otherwise the destructor would
        // dispose of a canvas made here.
        w_.c = nullptr;
        return done;
    }

  private:
    static constexpr int16_t kQuiet = -1;

    int16_t read() {
        if (int16_t m = read_header()) return m;
        if (int16_t m = read_resources()) return m;
        if (int16_t m = read_layer_section_start()) return m;
        // The checks need merged_transparency from the layer section to tell a mask from the
        // document's transparency, and they set the sizes make_canvas uses.
        if (int16_t m = check()) return m;
        // CMYK rows the plug-in does not take go through the standard tables, loaded for this open when
        // none are (and freed again at its end).
        if (w_.mode == psd_mode_cmyk && !separation_tables_loaded())
            tables_loaded_here_ = load_separation_tables(kStandardSeparations) ? 1 : 0;
        // The result can be ignored: without a usable plug-in the pointer is null and the row
        // conversions test it.
        w_.prepare_plugin(w_.mode == psd_mode_rgb ? 3 : w_.mode == psd_mode_cmyk ? 4 : 1);
        Str255 title{};
        get_indexed_pstring(title, kMessageList, message_psd_reading);
        start_progress(title);
        // Set as soon as the bar is up, so that an early return below still closes it in the
        // destructor.
        progress_ = true;
        w_.progress_scale = w_.in.length > 0 ? 65535.0 / double(w_.in.length) : 0;
        if (int16_t m = make_canvas()) return m;
        if (layer_info_length_ > 0) {
            psd_layer_stage layers(w_);
            // The start is the position of the length field, and the layer count follows it. A
            // field at 1000 holding 500 gives the range 1004 to 1504.
            if (int16_t m = layers.read(layer_info_start_ + 4, layer_info_start_ + 4 + layer_info_length_))
                return m;
        }
        if (int16_t m = read_composite()) return m;
        close_progress();
        progress_ = false;
        finish();
        return 0;
    }

    int16_t read_header() {
        uint8_t bytes[sizeof(psd_file_header)];
        if (!w_.in.read(0, sizeof bytes, bytes)) return message_psd_damaged;
        psd_file_header h{};
        std::memcpy(&h, bytes, sizeof h);
        swap_psd_file_header(&h);
        if (h.signature != kPsdSignature || h.version != 1) return message_psd_damaged;
        header_ = h;
        w_.mode = h.mode;
        uint32_t mode_data = 0;
        if (!w_.in.u32(26, &mode_data)) return message_psd_damaged;
        // The colour mode data is skipped, not read: a length of 768 puts the resources at 798. A
        // length past the file's end fails at the next read.
        position_ = 30 + int64_t(mode_data);
        return 0;
    }

    // ---- Image resources ----

    int16_t read_resources() {
        uint32_t length = 0;
        if (!w_.in.u32(position_, &length)) return message_psd_damaged;
        const int64_t start = position_ + 4;
        const int64_t end = start + length;
        if (end > w_.in.length) return message_psd_damaged;
        int64_t at = start;
        uint16_t last_id = 0;
        // 12 bytes is the smallest block: type 4, id 2, empty padded name 2 and size 4. The scan
        // also ends after a thumbnail block, so resources behind it are not taken.
        while (end - at >= 12 && last_id != psd_resource_thumbnail) {
            uint8_t head[7];
            if (!w_.in.read(at, 7, head)) return message_psd_damaged;
            const uint32_t type = psd_u32(head);
            const uint16_t id = psd_u16(head + 4);
            // The length byte and the name together are padded to an even size: an empty name
            // takes 2 bytes, 3 characters take 4, and 4 characters take 6.
            const int64_t name_bytes = (int64_t(head[6]) + 2) & ~int64_t(1);
            // Room for the length byte and the 255 characters it can announce.
            unsigned char name[256] = {};
            name[0] = head[6];
            if (at + 6 + name_bytes + 4 > end) break;
            if (!w_.in.read(at + 7, head[6], name + 1)) return message_psd_damaged;
            uint32_t size = 0;
            if (!w_.in.u32(at + 6 + name_bytes, &size)) return message_psd_damaged;
            const int64_t data_at = at + 10 + name_bytes;
            // Data is padded to even as well, but the last block may lack its pad byte: 13 bytes
            // with 13 left are accepted although the padded size is 14.
            const int64_t padded = (int64_t(size) + 1) & ~int64_t(1);
            // A block that claims more than its section holds ends the scan.
            if (padded > end - data_at && int64_t(size) > end - data_at) break;
            last_id = id;
            if (type == kPsdBlockSignature) {
                if (int16_t m = take_resource(id, name, data_at, size)) return m;
            }
            at = data_at + padded;
        }
        // The next section is found from the stated length, not from where the scan stopped, so
        // leaving the loop early does no harm to what follows.
        position_ = end;
        return 0;
    }

    int16_t take_resource(uint16_t id, const unsigned char* name, int64_t at, uint32_t size) {
        switch (id) {
        case psd_resource_resolution: {
            // A block too short for the structure is ignored, and the document counts as one
            // without a resolution.
            if (size < sizeof(psd_resolution_info)) return 0;
            psd_resolution_info r{};
            if (!w_.in.read(at, sizeof r, &r)) return message_psd_damaged;
            swap_psd_resolution_info(&r);
            // The value is 16.16 fixed point: 4718592 / 65536 = 72.
            resolution_ = double(r.h_resolution) / 65536.0;
            resolution_unit_ = r.h_unit;
            has_resolution_ = true;
            return 0;
        }
        case psd_resource_alpha_names:
            return w_.in.bytes(at, size, alpha_names_) ? 0 : message_psd_damaged;
        case psd_resource_icc_profile:
            return w_.in.bytes(at, size, w_.profile) ? 0 : message_psd_damaged;
        case psd_resource_display_info: {
            // Whole 14-byte entries are taken and a shorter tail is dropped, so 30 bytes give 2
            // entries.
            const uint32_t n = std::min<uint32_t>(size / sizeof(psd_display_info), kMaxDisplayInfos);
            display_.assign(n, psd_display_info{});
            for (uint32_t k = 0; k < n; ++k) {
                if (!w_.in.read(at + int64_t(k) * 14, 14, &display_[k])) return message_psd_damaged;
                swap_psd_display_info(&display_[k]);
            }
            return 0;
        }
        case psd_resource_grid_guides:
            return take_grid_and_guides(at, size);
        default:
            if (id >= psd_resource_first_path && id <= psd_resource_last_path)
                return take_path(name, at, size);
            return 0;
        }
    }

    int16_t take_grid_and_guides(int64_t at, uint32_t size) {
        std::vector<uint8_t> b;
        if (!w_.in.bytes(at, size, b)) return message_psd_damaged;
        if (b.size() < 16) return 0;
        // Spacings are stored in 1/32 pixel: 576 gives 18. The division is on integers, so a
        // fraction of a pixel is dropped.
        grid_h_ = float(int32_t(psd_u32(b.data() + 4)) / 32);
        grid_v_ = float(int32_t(psd_u32(b.data() + 8)) / 32);
        has_grid_ = true;
        // The guide count is the last field of the 16-byte head, and 5 bytes a guide follow: a
        // 40-byte block holds at most (40 - 16) / 5 = 4 guides, whatever the count says.
        const uint32_t count = psd_u32(b.data() + 12);
        // Guides past the block's end are not there.
        const uint32_t n = std::min<uint32_t>(count, uint32_t((b.size() - 16) / 5));
        for (uint32_t k = 0; k < n; ++k) {
            const uint8_t* g = b.data() + 16 + size_t(k) * 5;
            const int32_t pixels = int32_t(psd_u32(g)) / 32;
            // Positions become 16.16 fixed point: a stored 3200 is pixel 100 and is kept as
            // 0x00640000. The shift is done unsigned because a position can be negative.
            guides_.push_back(guide_entry{int32_t(uint32_t(pixels) << 16), g[4] == 0});
        }
        return 0;
    }

    // ---- Saved paths ----

    int16_t take_path(const unsigned char* name, int64_t at, uint32_t size) {
        // The answer is settled at the first path resource and holds for the rest of this open, so
        // the user is asked at most once. A fresh answer is also stored in convert_paths_answer,
        // which is where paths_answer_given reads it.
        if (!paths_asked_) {
            paths_asked_ = true;
            if (flags_.paths_answer_given)
                paths_answer_ = convert_paths_answer;
            else if (flags_.ask_about_paths)
                paths_answer_ = convert_paths_answer = ask_convert_paths_to_shapes();
            else
                paths_answer_ = 0;
        }
        // Answer 2 cancels the whole open without a message. Apart from 1, other answers just
        // leave the paths out.
        if (paths_answer_ == 2) return kQuiet;
        if (paths_answer_ != 1) return 0;
        // The records are read while whole records remain in the block.
        const uint32_t records = size / sizeof(psd_path_record);
        frisket* path = nullptr;
        int32_t knots = 0, knot = 0;
        bool closed = false;
        for (uint32_t k = 0; k < records; ++k) {
            psd_path_record r{};
            if (!w_.in.read(at + int64_t(k) * 26, 26, &r)) return message_psd_damaged;
            swap_psd_path_record(&r);
            const uint16_t s = r.selector;
            const bool length_record = s == psd_path_closed_length || s == psd_path_open_length;
            // Selectors above 5 are neither kind, and outside a subpath they are passed over.
            const bool knot_record = s >= 1 && s <= 5 && !length_record;
            // path tells the two states apart. While it is null a length record opens a subpath;
            // while it is set, each record that is not a length record fills the next knot until
            // the announced number is reached.
            if (path) {
                if (length_record) return message_psd_damaged;
                fill_knot(path, knot, r, s == psd_path_closed_unlinked || s == psd_path_open_unlinked);
                if (++knot == knots) {
                    finish_path(path, closed);
                    path = nullptr;
                }
            } else if (length_record) {
                // The knot count is in the high half of the first 32-bit value: 0x00040000 means 4
                // knots.
                knots = int32_t(uint32_t(r.points[0]) >> 16);
                // A subpath without knots is damage, as a knot outside a subpath is.
                if (knots == 0) return message_psd_damaged;
                // It holds no more knots than the block has records left.
                knots = std::min<int32_t>({knots, int32_t(records - k - 1), INT16_MAX});
                // Zero at this point means that the length record was the last in the block, so
                // there is no knot to build a path from.
                if (knots == 0) break;
                closed = s == psd_path_closed_length;
                path = start_path(knots, closed);
                if (!path) return message_out_of_memory;
                knot = 0;
            } else if (knot_record) {
                return message_psd_damaged;
            }
            // After the last knot path is null again and finish_path has put the subpath at the
            // end of the list, where name_last_path finds it. Subpaths of one resource thus share
            // its name.
            if (path || length_record || knot_record) name_last_path(name);
        }
        // A subpath the block ends inside keeps the knots it has.
        if (path) {
            path->cpoint_count = static_cast<int16_t>(knot);
            if (knot > 0) {
                finish_path(path, closed);
            } else {
                pending_ = nullptr;
                free_frisket(path);
            }
        }
        return 0;
    }

    // The caller has limited knots to INT16_MAX, because the count is kept in 16 bits. The handle
    // is cleared so that segments start out as zeros.
    frisket* start_path(int32_t knots, bool closed) {
        frisket* f = new_frisket();
        if (!f) return nullptr;
        f->cpoints = NewHandleClear(knots * frisket_curve_point_bytes);
        if (!f->cpoints) {
            free_frisket(f);
            return nullptr;
        }
        f->cpoint_count = static_cast<int16_t>(knots);
        f->flags = closed ? uint16_t(frisket_bezier_closed | frisket_control_points) : frisket_control_points;
        // From here until finish_path the destructor frees the subpath if a later record cannot be
        // read.
        pending_ = f;
        return f;
    }

    // A record holds the incoming control point, the anchor and the outgoing control point, each
    // with the vertical value first. They are scaled by the document's rows and columns, so the
    // header has to be read before any path.
    void fill_knot(frisket* f, int32_t knot, const psd_path_record& r, bool unlinked) {
        auto* seg = reinterpret_cast<path_segment*>(*f->cpoints);
        const int32_t rows = int32_t(header_.rows), columns = int32_t(header_.columns);
        auto point = [&](int i) {
            return FixedPoint{psd_path_point_to_fixed(r.points[i * 2 + 1], columns),
                              psd_path_point_to_fixed(r.points[i * 2], rows)};
        };
        seg[knot].kind = unlinked ? kKnotUnlinked : kKnotLinked;
        seg[knot].anchor = point(1);
        seg[knot].control_out = point(2);
        // A segment runs from its own anchor to the next one, so a knot's incoming control point
        // belongs to the segment before it. With 4 knots, knot 2 writes into segment 1 and knot 0
        // wraps round to segment 3.
        const int32_t previous = knot == 0 ? f->cpoint_count - 1 : knot - 1;
        seg[previous].control_in = point(0);
    }

    void finish_path(frisket* f, bool closed) {
        // The list takes the subpath over below, so the destructor must no longer see it as
        // pending.
        pending_ = nullptr;
        if (!closed) {
            auto* seg = reinterpret_cast<path_segment*>(*f->cpoints);
            seg[f->cpoint_count - 1].kind = kKnotLinked;
            f->flags = static_cast<uint16_t>((f->flags & ~frisket_control_points) | frisket_marked);
        }
        flatten_path(f);
        compute_frisket_bounds(f);
        // Appending behind the last entry keeps the file's order and makes the new path the list's
        // last, which both loops below and name_last_path rely on.
        list_insert_after(paths_.prev, as_node(f));
        set_frisket_winding(f, 0);
        // Open paths take no part in the search for holes as the new path, since they enclose
        // nothing.
        if (!closed) return;
        const auto* first = reinterpret_cast<const path_segment*>(*f->cpoints);
        // A closed path inside one already listed is its hole; paths inside the new one are its holes.
        for (list_node* n = paths_.prev->prev; n != &paths_; n = n->prev) {
            auto* other = reinterpret_cast<frisket*>(n);
            if (frisket_contains_point(first->anchor.h, first->anchor.v, other)) {
                f->flags |= frisket_inverted;
                set_frisket_winding(other, 0);
                return;
            }
        }
        // This covers the opposite order: an inner ring stored first is marked when the outer one
        // arrives. One anchor stands for the whole path in both tests.
        for (list_node* n = paths_.next; n != as_node(f); n = n->next) {
            auto* other = reinterpret_cast<frisket*>(n);
            // Without a point there is no anchor to test.
            if (!other->cpoints || other->cpoint_count < 1) continue;
            const auto* p = reinterpret_cast<const path_segment*>(*other->cpoints);
            if (frisket_contains_point(p->anchor.h, p->anchor.v, f)) other->flags |= frisket_inverted;
        }
        set_frisket_winding(f, 0);
    }

    void name_last_path(const unsigned char* name) {
        frisket* f = pending_ ? pending_
                              : (list_is_empty(&paths_) ? nullptr : reinterpret_cast<frisket*>(paths_.prev));
        if (!f) return;
        // Longer names are cut to 63 characters and the length byte is set to match.
        const int n = std::min<int>(name[0], kPathNameMax);
        f->name[0] = static_cast<unsigned char>(n);
        std::memcpy(f->name + 1, name + 1, size_t(n));
    }

    // ---- Layer section and checks ----

    int16_t read_layer_section_start() {
        uint32_t m = 0;
        if (!w_.in.u32(position_, &m)) return message_psd_damaged;
        const int64_t section = position_;
        if (int64_t(m) > w_.in.length - section - 4) return message_psd_damaged;
        // A section length of 0 means that there are no layers, and the composite follows
        // directly.
        if (m >= 4) {
            uint32_t info = 0;
            if (!w_.in.u32(section + 4, &info)) return message_psd_damaged;
            if (info > 0) {
                // The layer info has to fit in the section after its own 4-byte length field.
                if (int64_t(info) > int64_t(m) - 4) return message_psd_damaged;
                uint16_t count = 0;
                if (info < 2 || !w_.in.u16(section + 8, &count)) return message_psd_damaged;
                w_.has_layers = true;
                const auto signed_count = static_cast<int16_t>(count);
                // A negative count says that the first channel after the colours is the merged
                // transparency: -3 means three layers and this flag.
                if (signed_count < 0) w_.merged_transparency = true;
                // Widening to 32 bits first lets -32768 have a positive counterpart.
                w_.layer_count = std::abs(int32_t(signed_count));
                layer_info_start_ = section + 4;
                layer_info_length_ = info;
            }
        }
        // The image data is placed by the section's length, not by the layer info: a section at
        // 500 of 1000 bytes puts it at 1504.
        image_data_ = section + 4 + int64_t(m);
        uint16_t compression = 0;
        if (!w_.in.u16(image_data_, &compression)) return message_psd_damaged;
        if (compression > 1) return message_psd_compression;
        compression_ = static_cast<int16_t>(compression);
        return 0;
    }

    int16_t check() {
        const uint16_t mode = header_.mode;
        if (mode != psd_mode_rgb && mode != psd_mode_grayscale && mode != psd_mode_multichannel &&
            mode != psd_mode_cmyk)
            return message_psd_mode;
        // Deeper files get a message of their own; a depth below 8 falls to the next line and
        // counts as damage.
        if (header_.depth > 8) return message_psd_depth;
        if (header_.depth != 8) return message_psd_damaged;
        w_.ncolour = mode == psd_mode_rgb ? 3 : mode == psd_mode_cmyk ? 4 : 1;
        if (header_.channels < w_.ncolour) return message_psd_damaged;
        // Channels beyond this number are not read, but their rows still take space in the
        // composite's count table, which read_composite therefore sizes by header_.channels.
        nread_ = std::min<int32_t>(header_.channels, w_.ncolour + kMaxExtraChannels);
        const int32_t n = header_.channels;
        switch (mode) {
        case psd_mode_cmyk:
            w_.has_extra_channels = n > 4;
            break;
        case psd_mode_rgb:
            // In RGB the fourth channel is a mask unless it is the merged transparency: 4 channels
            // with a negative layer count have no extras, 5 channels have one.
            w_.has_extra_channels = (n >= 4 && !w_.merged_transparency) || n >= 5;
            break;
        default:
            w_.has_extra_channels = n > 1;
            break;
        }
        if (header_.rows < 1 || header_.columns < 1) return message_psd_damaged;
        // The comparison is made unsigned, before the casts, so a huge value cannot turn negative
        // and pass. The 16-bit row and column casts further on rely on this limit.
        if (header_.rows > uint32_t(max_canvas_side) || header_.columns > uint32_t(max_canvas_side))
            return message_no_memory_for_document;
        w_.rows = static_cast<int32_t>(header_.rows);
        w_.columns = static_cast<int32_t>(header_.columns);
        w_.widest = w_.columns;
        return 0;
    }

    int16_t make_canvas() {
        file_reference file{};
        file.volume = spec_.vRefNum;
        file.directory = spec_.parID;
        // A longer name is cut to what the field holds beside its length byte.
        const size_t n = std::min<size_t>(spec_.name[0], sizeof file.name - 1);
        file.name[0] = static_cast<unsigned char>(n);
        std::memcpy(file.name + 1, spec_.name + 1, n);
        w_.paper = new_picture_paper_color() & 0x00FFFFFFu;
        const auto h = static_cast<int16_t>(w_.rows), wd = static_cast<int16_t>(w_.columns);
        // A rebuilt canvas has to be filled here, while new_canvas is given the fill value.
        // made_canvas_ stays false for it, so a later failure does not dispose of the current
        // document.
        if (flags_.into_current) {
            w_.c = rebuild_current_canvas(h, wd, &file, true);
            if (!w_.c) return message_no_memory_for_document;
            fill_canvas(w_.top << 24 | w_.paper);
        } else {
            w_.c = new_canvas(h, wd, &file, w_.top << 24 | w_.paper, false);
            if (!w_.c) return message_no_memory_for_document;
            made_canvas_ = true;
        }
        // The paths were read before there was a canvas, so their conversion waits until here. The
        // list is set up again after freeing because the destructor frees it once more.
        if (!list_is_empty(&paths_)) {
            convert_paths_to_shapes(&paths_, w_.c);
            free_frisket_list(&paths_);
            list_init(&paths_);
        }
        if (view_hooks.add_guide)
            for (const guide_entry& g : guides_)
                view_hooks.add_guide(w_.c, g.position, g.vertical);
        // These values stand when the resolution block is missing, too short or below
        // kLowestResolution.
        double dpi = 72.0;
        int16_t unit = 1;
        // Writers that know no resolution store one of next to nothing: such a document has none.
        if (has_resolution_ && resolution_ >= kLowestResolution) {
            dpi = resolution_unit_ == 2 ? resolution_ * 2.54 : resolution_;
            unit = resolution_unit_ == 2 ? 2 : 1;
        }
        w_.c->resolution = static_cast<float>(dpi);
        w_.c->canvas_resolution = static_cast<float>(dpi);
        w_.c->canvas_resolution_unit = unit;
        return 0;
    }

    void fill_canvas(uint32_t value) {
        IPictureDatabase* db = slot_database(w_.c->image_plane);
        if (!db) return;
        // One row is built and written to each line of the canvas.
        std::vector<uint32_t> row(static_cast<size_t>(w_.columns), value);
        for (int32_t y = 0; y < w_.rows; ++y)
            db->pb_put(static_cast<int16_t>(y), 0, static_cast<int16_t>(w_.columns), row.data());
    }

    // ---- Composite image data ----

    int16_t read_composite() {
        // With layers and no merged transparency the picture comes from the layer stage, and the
        // composite's planes matter just for extra channels.
        const bool layered = w_.has_layers && !w_.merged_transparency;
        if (layered && !w_.has_extra_channels) return 0;
        // Here no plane is needed: the canvas becomes opaque paper below the layers.
        if (w_.merged_transparency && !w_.has_extra_channels) {
            fill_canvas(0xFF000000u | w_.paper);
            return 0;
        }
        (void)prepare_desired_memory();
        const int32_t rows = w_.rows, columns = w_.columns;
        const int32_t channels = header_.channels;
        int64_t at = image_data_ + 2;
        std::vector<uint16_t> counts;
        std::vector<int64_t> plane_at(static_cast<size_t>(nread_), 0);
        if (compression_ == 1) {
            // One table of row counts for every row of every channel, then the packed rows in order.
            std::vector<uint8_t> table;
            // The table covers the channels of the header, not just those read, because the packed
            // rows begin behind it: 3 channels of 100 rows take 600 bytes. Then the counts of the
            // first nread_ channels are kept.
            if (!w_.in.bytes(at, int64_t(channels) * rows * 2, table)) return message_psd_damaged;
            counts.resize(size_t(nread_) * rows);
            for (size_t i = 0; i < counts.size(); ++i)
                counts[i] = psd_u16(table.data() + i * 2);
            int64_t p = at + int64_t(table.size());
            // Packed planes differ in size, so each start is the previous one plus the sum of that
            // plane's row counts.
            for (int32_t k = 0; k < nread_; ++k) {
                plane_at[k] = p;
                p += sum_row_counts(counts.data() + size_t(k) * rows, rows);
            }
        } else {
            // Raw planes are of equal size: with 100 rows of 50 columns the third begins 10000
            // bytes after the first.
            for (int32_t k = 0; k < nread_; ++k)
                plane_at[k] = at + int64_t(k) * rows * columns;
        }
        if (!w_.has_layers || w_.merged_transparency) {
            if (int16_t m = read_colour_planes(counts, plane_at)) return m;
        }
        return read_extra_channels(counts, plane_at);
    }

    // The bytes of one plane: rows x columns raw, or its rows' packed counts.
    int16_t plane_bytes(const std::vector<uint16_t>& counts, const std::vector<int64_t>& plane_at, int32_t k,
                        std::vector<uint8_t>& out) {
        // For packed data the size is the sum of the plane's counts, the same sum that placed
        // plane_at, so the plane ends where the next begins.
        const int64_t size = compression_ == 1
                                 ? int64_t(sum_row_counts(counts.data() + size_t(k) * w_.rows, w_.rows))
                                 : int64_t(w_.rows) * w_.columns;
        return w_.in.bytes(plane_at[k], size, out) ? 0 : message_psd_damaged;
    }

    int16_t read_colour_planes(const std::vector<uint16_t>& counts, const std::vector<int64_t>& plane_at) {
        IPictureDatabase* db = slot_database(w_.c->image_plane);
        if (!db) return message_out_of_memory;
        const int32_t nc = w_.ncolour, rows = w_.rows, columns = w_.columns;
        const uint32_t top = w_.top << 24;
        std::vector<uint32_t> row(static_cast<size_t>(columns)), converted(static_cast<size_t>(columns));
        if (w_.merged_transparency) {
            // The document's own transparency has no place in the canvas: it shows the paper.
            fill_canvas(0xFF000000u | w_.paper);
            return 0;
        }
        // The file stores channel after channel while a pixel needs a byte of each, so the colour
        // planes are held whole and each has its own cursor.
        std::vector<std::vector<uint8_t>> planes(static_cast<size_t>(nc));
        std::vector<const uint8_t*> cursor(static_cast<size_t>(nc)), end(static_cast<size_t>(nc));
        try {
            for (int32_t k = 0; k < nc; ++k) {
                if (int16_t m = plane_bytes(counts, plane_at, k, planes[k])) return m;
                cursor[k] = planes[k].data();
                end[k] = planes[k].data() + planes[k].size();
            }
        } catch (const std::bad_alloc&) {
            return message_out_of_memory;
        }
        // One decoded row of each channel, one behind the other: channel k starts at k * columns.
        std::vector<uint8_t> bytes(static_cast<size_t>(columns) * nc);
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t k = 0; k < nc; ++k) {
                const uint16_t count = compression_ == 1 ? counts[size_t(k) * rows + y] : 0;
                if (int16_t m = w_.decode_row(cursor[k], end[k], compression_, count,
                                              bytes.data() + size_t(k) * columns, columns))
                    return m;
            }
            const uint8_t* b = bytes.data();
            // Pixels are 0x00RRGGBB, and the top byte is added after the plug-in has had the row.
            if (w_.mode == psd_mode_rgb) {
                for (int32_t x = 0; x < columns; ++x)
                    row[x] = uint32_t(b[x]) << 16 | uint32_t(b[columns + x]) << 8 | b[2 * columns + x];
                w_.rgb_row(row.data(), columns);
                // The plug-in gives colour only; the top byte is the composite's.
                for (uint32_t& p : row)
                    p = (p & 0x00FFFFFFu) | top;
                db->pb_put(static_cast<int16_t>(y), 0, static_cast<int16_t>(columns), row.data());
            } else if (w_.mode == psd_mode_cmyk) {
                // Stored CMYK bytes run the other way from what cmyk_row expects, so they are
                // inverted: a stored 0 becomes 255, full ink. Cyan goes into the top byte, which
                // is why the result needs a new top byte afterwards.
                for (int32_t x = 0; x < columns; ++x)
                    row[x] = uint32_t(255 - b[x]) << 24 | uint32_t(255 - b[columns + x]) << 16 |
                             uint32_t(255 - b[2 * columns + x]) << 8 | uint32_t(255 - b[3 * columns + x]);
                w_.cmyk_row(row.data(), converted.data(), columns);
                // The canvas's top byte is its selection byte, as for every other composite.
                for (uint32_t& p : converted)
                    p = (p & 0x00FFFFFFu) | top;
                db->pb_put(static_cast<int16_t>(y), 0, static_cast<int16_t>(columns), converted.data());
            } else {
                // Grayscale and multichannel files both come here and show their first channel:
                // 0x80 * 0x010101 = 0x808080 puts the value in red, green and blue.
                for (int32_t x = 0; x < columns; ++x)
                    row[x] = top | uint32_t(b[x]) * 0x010101u;
                db->pb_put(static_cast<int16_t>(y), 0, static_cast<int16_t>(columns), row.data());
            }
            // The bar is moved, and a cancel noticed, every 16 rows. The position follows the
            // first plane's cursor, as the planes advance together.
            if ((y & 15) == 0 && w_.progress(plane_at[0] + (cursor[0] - planes[0].data()))) return kQuiet;
        }
        return 0;
    }

    // The next name of the alpha channel name list, empty when the list ends.
    void next_alpha_name(unsigned char* out) {
        out[0] = 0;
        if (name_at_ >= alpha_names_.size()) return;
        const size_t n = alpha_names_[name_at_];
        // A name that runs past the block's end stops there.
        const size_t take = std::min(n, alpha_names_.size() - name_at_ - 1);
        // The copy is cut to 63 characters but name_at_ moves past the whole name, so an
        // 80-character name advances it by 81 and the next one is still read from its length byte.
        const size_t kept = std::min<size_t>(take, 63);
        out[0] = static_cast<unsigned char>(kept);
        std::memcpy(out + 1, alpha_names_.data() + name_at_ + 1, kept);
        name_at_ += 1 + take;
    }

    int16_t read_extra_channels(const std::vector<uint16_t>& counts, const std::vector<int64_t>& plane_at) {
        const int32_t rows = w_.rows, columns = w_.columns;
        std::vector<uint8_t> row(static_cast<size_t>(columns) + 16);
        for (int32_t k = w_.ncolour; k < nread_; ++k) {
            const int32_t extra = k - w_.ncolour;
            unsigned char name[64] = {};
            // The first extra channel is the merged transparency here and makes no mask. Its name
            // is still taken from the list, or the masks behind it would get the wrong names.
            const bool dropped = extra == 0 && w_.merged_transparency;
            if (!alpha_names_.empty()) next_alpha_name(name);
            if (dropped) continue;
            std::vector<uint8_t> plane;
            if (int16_t m = plane_bytes(counts, plane_at, k, plane)) return m;
            // Without a stored name the mask keeps the name it is created with, and the channel
            // entry below copies that choice.
            mask_channel* mask = new_mask_channel(w_.c, w_.c, name[0] ? name : nullptr);
            if (!mask) return message_out_of_memory;
            if (!new_channel_entry(w_.c, w_.c, channel_canvas_mask, name[0] ? name : mask->name, mask))
                return message_out_of_memory;
            // Entries are matched to the extra channels from 0, leaving the colour channels out; a
            // channel without an entry keeps the mask's defaults.
            if (size_t(extra) < display_.size()) {
                const psd_display_info& d = display_[size_t(extra)];
                mask->view_masked = d.kind == 0 ? 1 : 0;
                const int16_t o = static_cast<int16_t>(d.opacity);
                // Percent becomes a 16-bit fraction: 50 gives 32768, bit pattern 0x8000. 100 would
                // give 65536, which does not fit, so it is set to 0xFFFF.
                mask->value16 = o <= 0     ? 0
                                : o >= 100 ? 0xFFFF
                                           : static_cast<int16_t>(uint32_t(o) * 65536 / 100);
                // Dividing by 257 takes 16-bit components exactly onto 8 bits: 65535 gives 255 and
                // 32896 gives 128.
                mask->value32 = static_cast<int32_t>(0xFF000000u | uint32_t(d.components[0] / 257) << 16 |
                                                     uint32_t(d.components[1] / 257) << 8 |
                                                     uint32_t(d.components[2] / 257));
            }
            IPictureDatabase* db = slot_database(mask->plane);
            if (!db) return message_out_of_memory;
            const uint8_t* cursor = plane.data();
            const uint8_t* end = plane.data() + plane.size();
            for (int32_t y = 0; y < rows; ++y) {
                const uint16_t count = compression_ == 1 ? counts[size_t(k) * rows + y] : 0;
                if (int16_t m = w_.decode_row(cursor, end, compression_, count, row.data(), columns))
                    return m;
                db->pb_put_mask_packed(static_cast<int16_t>(y), 0, static_cast<int16_t>(columns), row.data());
            }
            // Progress is reported once a channel, at the end of its plane, so a cancel takes
            // effect between channels.
            if (w_.progress(plane_at[k] + int64_t(plane.size()))) return kQuiet;
        }
        return 0;
    }

    void finish() {
        canvas* c = w_.c;
        c->selection_mask_present = 0;
        // The bounds span the canvas, with bottom and right taken from its height and width, while
        // no selection mask is present.
        c->selection_bounds = Rect{0, 0, c->height, c->width};
        c->paper_color = w_.paper;
        // Both spacings have to be above 0, so a block with a zero spacing leaves the grid as it
        // is.
        if (has_grid_ && view_hooks.set_grid_spacing && grid_h_ > 0 && grid_v_ > 0)
            view_hooks.set_grid_spacing(grid_h_, grid_v_);
    }

    // position is in pixels as 16.16 fixed point, the form in which the guide hook gets it.
    struct guide_entry {
        int32_t position;
        bool vertical;
    };

    FSSpec spec_;
    psd_open_flags flags_;
    psd_work w_;
    psd_file_header header_{};
    bool made_canvas_ = false;
    bool progress_ = false;
    uint8_t tables_loaded_here_ = 0;
    int64_t position_ = 0;
    int64_t image_data_ = 0;
    int64_t layer_info_start_ = 0;
    uint32_t layer_info_length_ = 0;
    int16_t compression_ = 0;
    // How many channels are read: the colours plus the extras up to the limit. It can be below
    // header_.channels.
    int32_t nread_ = 0;

    double resolution_ = 0;
    uint16_t resolution_unit_ = 1;
    bool has_resolution_ = false;
    // This and the grid, guide and resolution values are collected before the canvas exists and
    // applied once it does.
    std::vector<uint8_t> alpha_names_;
    size_t name_at_ = 0;
    std::vector<psd_display_info> display_;
    float grid_h_ = 0, grid_v_ = 0;
    bool has_grid_ = false;
    std::vector<guide_entry> guides_;

    list_node paths_{};
    // The subpath being filled; null outside one. It enters paths_ when it is finished.
    frisket* pending_ = nullptr;
    bool paths_asked_ = false;
    int16_t paths_answer_ = 0;
};

} // namespace

canvas* read_photoshop_file(TQXFile* file, const FSSpec& spec, const psd_open_flags& flags) {
    if (!file) return nullptr;
    // The reader is destroyed on return, after run() has given up the canvas, and closes or frees
    // what else it holds.
    psd_reader reader(file, spec, flags);
    return reader.run();
}

// Reads just the header, through a parameter block instead of psd_input. Both results are set to 0
// first, so a failed read, a short file or a wrong signature or version leaves 0 by 0.
void get_photoshop_size(file_param_block* pb, int32_t* height, int32_t* width) {
    *height = 0;
    *width = 0;
    uint8_t bytes[sizeof(psd_file_header)];
    pb->ioBuffer = bytes;
    pb->ioReqCount = sizeof bytes;
    pb->ioPosMode = fsFromStart;
    pb->ioPosOffset = 0;
    // A read can succeed with fewer bytes than asked for, so the count is compared too before the
    // header is decoded.
    if (read_file_pb(pb) != noErr || pb->ioActCount != int32_t(sizeof bytes)) return;
    psd_file_header h{};
    std::memcpy(&h, bytes, sizeof h);
    swap_psd_file_header(&h);
    if (h.signature != kPsdSignature || h.version != 1) return;
    *height = static_cast<int16_t>(h.rows);
    *width = static_cast<int16_t>(h.columns);
}
