#include "FileFormats/native_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "FileFormats/document_open.h"
#include "FileFormats/image_record.h"
#include "FileFormats/native_format.h"
#include "FileFormats/native_picture_rows.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_block.h"
#include "Selections/mask_channel.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_record.h"
#include "Strokes/impasto_depth.h"
#include "Text/text_layer.h"
#include "Text/text_record.h"
#include "WetMedia/liquid_ink_layer.h"
#include "WetMedia/water_color_stored.h"

uint8_t canvas_mask_in_file = 0;

namespace {

constexpr int32_t kWetPaintValue = 153;
constexpr int16_t kReadingTitle = 1;
constexpr int16_t kDefaultLayerName = 239;
// Layer rectangles are kept within the coordinates a layer picture with its margins can have.
constexpr int32_t kMaxLayerCoordinate = 16000;

template <typename T> T get_native(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// A movable block answered by find_record_resource, freed on every way out.
struct found_chunk {
    Handle h = nullptr;
    found_chunk(image_record* r, uint32_t type, int16_t id, uint8_t* name = nullptr)
        : h(find_record_resource(r, type, id, name, nullptr)) {}
    ~found_chunk() {
        if (h) free_handle(h);
    }
    found_chunk(const found_chunk&) = delete;
    found_chunk& operator=(const found_chunk&) = delete;
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(*h); }
};

// The reader's failure: the message to show (0: none, the user said no) after everything is undone.
struct read_failure {
    int16_t message;
};

class native_reader {
  public:
    native_reader(const file_spec_record& spec, bool replace_current, bool document_resources,
                  bool ask_about_paths, bool reuse_answer, bool drop_selection)
        : spec_(spec), replace_current_(replace_current), document_resources_(document_resources),
          ask_about_paths_(ask_about_paths), reuse_answer_(reuse_answer), drop_selection_(drop_selection) {}

    ~native_reader() {
        close_image_record(record_);
        free_ptr(reinterpret_cast<Ptr>(rows_));
        // The current document stays with its window when refilling it failed; only a new one is given up.
        if (c_ && !replace_current_) dispose_picture(c_);
        if (progress_) close_progress();
        if (buffer_) free_stream_buffer();
        // A plug-in layer still waiting for its pixels is in no list yet.
        if (pending_plugin_) dispose_plugin_layer(pending_plugin_);
    }
    native_reader(const native_reader&) = delete;
    native_reader& operator=(const native_reader&) = delete;

    // The canvas, or null after reporting.
    canvas* run() {
        int16_t message = read();
        if (message == 0) {
            canvas* done = c_;
            c_ = nullptr;
            return done;
        }
        if (message == kMessageNotAKnownKind) set_param_texts(spec_.name, nullptr, nullptr, nullptr);
        if (message > 0) report_error(message);
        return nullptr;
    }

  private:
    int16_t read() {
        if (!alloc_stream_buffer(65536)) return message_out_of_memory;
        buffer_ = true;
        length_ = open_read_stream(&file_stream, 0, 1, 0);
        if (int16_t m = first_header_refusal()) return m;
        record_ = open_image_record(&file_stream, kNativeLevels, 0);
        // A record that cannot be opened, for want of memory or for a header or Huffman table that does
        // not hold together, is answered with the message for no record.
        if (record_ == nullptr) return message_out_of_memory;
        const record_header& h = record_->header;
        new_style_ = h.version >= kNativeVersionSections;
        if (!grow_rows(record_->columns)) return message_out_of_memory;
        if (int16_t m = make_canvas()) return m;
        start_progress_title();
        if (int16_t m = read_canvas()) return m;
        while (record_->header.next_record_offset != 0 && !stop_early_)
            if (int16_t m = read_layer_record()) return m;
        return finish();
    }

    // The message for a first header that this reader does not take, judged from the header alone,
    // before the record is opened: a file whose first header is no canvas record of this format (a text
    // file given the extension, say) is no document at all, and a canvas of a pixel kind this program does
    // not read is told so. The kind sets the size of the level table and so where the Huffman table lies,
    // and a table looked for in the wrong place must not stand in for the kind. A file shorter than a
    // header whose bytes begin as a canvas header is a damaged document.
    int16_t first_header_refusal() {
        uint8_t bytes[kRecordHeaderSize] = {};
        const int32_t available = std::clamp<int32_t>(length_, 0, kRecordHeaderSize);
        stream_seek(&file_stream, 0);
        if (available > 0 && stream_read(&file_stream, bytes, available) != 0) return kMessageDamaged;
        record_header h{};
        record_header_from_bytes(bytes, &h);
        // The version's four bytes and the flags at 8 and 9 say what the file is.
        const bool canvas_record = available >= 10 && h.version >= kNativeVersionOldest &&
                                   h.version <= kNativeVersionNewest && (h.flags & kRecordCanvas);
        if (!canvas_record) return kMessageNotAKnownKind;
        if (available < kRecordHeaderSize) return kMessageDamaged;
        return h.pixel_kind != kNativeKindGrey && h.pixel_kind != kNativeKindImage ? kMessageBadPixelKind : 0;
    }

    int16_t finish() {
        // A plug-in layer whose pixels never came is a damaged file.
        if (pending_plugin_) return kMessageDamaged;
        close_image_record(record_);
        record_ = nullptr;
        if (waiting_for_source_) waiting_for_source_->transform_mode = 0;
        for (list_node* n = c_->children.next; n != &c_->children; n = n->next) {
            picture* l = as_picture(as_layer(n));
            if (l->kind == picture_kind_group) compute_group_bounds(l);
        }
        if (mask_seen_) canvas_mask_in_file = 1;
        return 0;
    }

    bool grow_rows(int32_t columns) {
        if (columns <= rows_pixels_ && rows_) return true;
        free_ptr(reinterpret_cast<Ptr>(rows_));
        rows_ = reinterpret_cast<uint32_t*>(alloc_ptr(std::max<int32_t>(columns, 1) * 4 + 64));
        rows_pixels_ = rows_ ? columns : 0;
        return rows_ != nullptr;
    }

    void start_progress_title() {
        Str255 title{};
        get_indexed_pstring(title, kMessageList, kReadingTitle);
        start_progress(title);
        progress_ = true;
    }

    bool cancelled() {
        const int64_t at = stream_position(&file_stream);
        const int64_t value = length_ > 0 ? at * 65535 / length_ : 65535;
        return set_progress(static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 65535)), true);
    }

    int16_t make_canvas() {
        file_reference file{};
        file.volume = spec_.volume;
        file.directory = spec_.folder;
        std::memcpy(file.name, spec_.name, std::min<size_t>(sizeof file.name, size_t(spec_.name[0]) + 1));
        if (file.name[0] > sizeof file.name - 1) file.name[0] = sizeof file.name - 1;
        if (replace_current_) {
            c_ = rebuild_current_canvas(record_->rows, record_->columns, &file, true);
            // The rebuild reports its own failures when there is a document to rebuild.
            if (c_ == nullptr) return current_canvas ? kNoMessage : int16_t(message_no_memory_for_document);
        } else {
            c_ = new_canvas(record_->rows, record_->columns, &file, 0x00FFFFFFu, false);
            if (c_ == nullptr) return message_no_memory_for_document;
        }
        c_->header_byte = record_->rows_raw;
        c_->canvas_resolution = record_->resolution;
        c_->resolution = record_->resolution;
        c_->canvas_resolution_unit = (record_->header.flags & kRecordPerCentimetre) ? 2 : 1;
        c_->header_values[0] = 1;
        c_->header_values[1] = record_->levels;
        c_->header_values[2] = record_->pixel_kind;
        return 0;
    }

    // A read of every row of the current section into a plane; false for a damaged row.
    bool plane_rows(IPictureDatabase* db, int32_t row0, int32_t col0, const canvas_top_bytes* top = nullptr) {
        return db != nullptr && read_plane_rows(record_, db, row0, col0, rows_, top) == 0 && !cancelled();
    }

    bool fresh_plane(picture_database& slot, picture* owner, uint32_t fill) {
        if (database_is_valid(slot))
            dispose_database_ref(slot);
        else
            release_database_ref(slot);
        return make_plane_slot(slot, owner, owner->height, owner->width, fill, tdt_pixels, 0.0, 0.0);
    }

    void attach_wet_paint(picture* p, Rect wet) {
        if (p->wet_paint == nullptr) p->wet_paint = new (std::nothrow) ZizuduvOre(p, kWetPaintValue);
        if (p->wet_paint) p->wet_paint->SetWetRect(wet);
    }

    int16_t read_canvas() {
        canvas* c = c_;
        if (!seek_record_section(record_, kSectionImage)) return kMessageDamaged;
        canvas_top_bytes top{drop_selection_, &mask_seen_};
        mask_seen_ = canvas_mask_in_file;
        if (!plane_rows(slot_database(c->image_plane), 0, 0, &top)) return kMessageDamaged;
        const record_header& h = record_->header;
        if ((h.flags & kRecordWetOrWaterColor) && seek_record_section(record_, kSectionSecond)) {
            // Older documents keep the wet paint of a rectangle of the canvas in section 1.
            if (!fresh_plane(c->aux_plane, c, 0)) return message_out_of_memory;
            Rect wet{h.wet_rect[0], h.wet_rect[1], static_cast<int16_t>(h.wet_rect[0] + record_->rows),
                     static_cast<int16_t>(h.wet_rect[1] + record_->columns)};
            if (!plane_rows(slot_database(c->aux_plane), wet.top, wet.left)) return kMessageDamaged;
            attach_wet_paint(c, wet);
        }
        if (seek_record_section(record_, kSectionWet)) {
            if (!fresh_plane(c->aux_plane, c, 0)) return message_out_of_memory;
            if (!plane_rows(slot_database(c->aux_plane), 0, 0)) return kMessageDamaged;
            attach_wet_paint(c, c->bounds);
        }
        if (int16_t m = read_masks_and_depth(c, 0, 0)) return m;
        if (document_resources_ && native_document_hooks.read_document &&
            !native_document_hooks.read_document(c, spec_, record_, false, ask_about_paths_, reuse_answer_))
            return kNoMessage;
        c->selection_bounds = Rect{0, 0, c->height, c->width};
        c->selection_mask_present = 0;
        c->selection_active = 0;
        c->selection_from_friskets = 0;
        layer_counter_ = 1;
        return 0;
    }

    // Sections 3 and up into new mask channels of p, then the depth section and the masks' settings.
    int16_t read_masks_and_depth(picture* p, int32_t row0, int32_t col0) {
        int16_t n = kSectionFirstMask;
        std::vector<mask_channel*> masks;
        for (; seek_record_section(record_, n); ++n) {
            if (!p->is_canvas && int(masks.size()) >= kMaxMaskChannels) break;
            mask_channel* mask = new_mask_channel(c_, p, nullptr);
            if (mask == nullptr) break;
            masks.push_back(mask);
            IPictureDatabase* db = slot_database(mask->plane);
            if (read_mask_rows(record_, db, row0, col0, reinterpret_cast<uint8_t*>(rows_)) != 0 ||
                cancelled())
                return kMessageDamaged;
        }
        const auto depth_section = static_cast<int16_t>(n + 1);
        if (new_style_ && seek_record_section(record_, depth_section) &&
            record_->pixel_kind == kNativeKindDepth) {
            if (p->is_canvas && c_->lighting == nullptr) c_->lighting = new_surface_lighting();
            if ((!p->is_canvas || c_->lighting != nullptr) && ensure_depth_database(p) &&
                !plane_rows(slot_database(p->extra_plane), row0, col0))
                return kMessageDamaged;
        }
        for (size_t k = 0; k < masks.size(); ++k) {
            found_chunk chunk(record_, kChunkMask, static_cast<int16_t>(k + 1));
            if (chunk.h == nullptr) break;
            const uint8_t* b = chunk.bytes();
            mask_channel* mask = masks[k];
            mask->inverted_in_file = b[kMaskOptionA];
            mask->option_b = b[kMaskOptionB];
            mask->value16 = get_native<int16_t>(b + kMaskValue16);
            mask->value32 = get_native<int32_t>(b + kMaskValue32);
            copy_pstring(mask->name, b + kMaskName, kMaskChunkSize - kMaskName);
            if (mask->inverted_in_file == 0)
                slot_database(mask->plane)->invert_mask_database(p->height, p->width);
        }
        return 0;
    }

    // Asked once per read before content that this program cannot keep as it was is taken in.
    bool keep_content() {
        if (replace_current_) return true;
        if (asked_) return answer_;
        asked_ = true;
        answer_ = ask_yes_no_dialog(kDialogDropContent);
        return answer_;
    }

    int16_t next_record() {
        prepare_desired_memory();
        const int64_t base = int64_t(record_->base) + record_->header.next_record_offset;
        close_image_record(record_);
        record_ = nullptr;
        // A record that would start past the file cannot be opened, as one that cannot be read.
        if (base + kRecordHeaderSize > length_) return message_out_of_memory;
        record_ = open_image_record(&file_stream, kNativeLevels, static_cast<int32_t>(base));
        if (record_ == nullptr) return message_out_of_memory;
        if (!grow_rows(record_->columns)) return message_out_of_memory;
        return 0;
    }

    int16_t read_layer_record() {
        if (int16_t m = next_record()) return m;
        const record_header& h = record_->header;
        if (h.flags & kRecordLayerMask) return read_layer_mask();
        if (record_->rows != 0 || record_->columns != 0) {
            if (discard_pending_ && !pending_plugin_) {
                // The picture a plug-in layer was made from follows its layer; this program does not keep it.
                discard_pending_ = false;
                last_pixel_layer_ = nullptr;
                return 0;
            }
            return read_pixel_layer();
        }
        // A plug-in layer's pixels come in the record right after it.
        if (pending_plugin_) return kMessageDamaged;
        discard_pending_ = false;
        if (h.flags & kRecordShapeLayer) return read_shape_layer();
        if (h.flags & kRecordTextLayer) return read_text_layer();
        if (h.flags & kRecordPluginLayer) return read_plugin_layer();
        return read_group();
    }

    int16_t read_layer_mask() {
        picture* layer = last_pixel_layer_;
        const record_header& h = record_->header;
        float value = 0;
        std::memcpy(&value, &h.attribute, sizeof value);
        if (layer == nullptr || !(value >= 0.0f && value < 1024.0f) || record_->rows <= 0)
            return kMessageDamaged;
        const auto word = static_cast<int32_t>(value);
        Rect rect{h.top, h.left, 0, 0};
        if (!rect_fits(rect, record_->rows, record_->columns)) return kMessageDamaged;
        if (!new_layer_mask(layer, rect, static_cast<uint8_t>(word & 0xFF))) return kMessageDamaged;
        layer->layer_mask->active = (word & kLayerMaskFlag1) ? 1 : 0;
        layer->layer_mask->redraw_all = (word & kLayerMaskFlag2) ? 1 : 0;
        if (!seek_record_section(record_, kSectionImage) ||
            read_layer_mask_rows(record_, slot_database(layer->layer_mask->plane), rows_) != 0 || cancelled())
            return kMessageDamaged;
        last_pixel_layer_ = nullptr;
        return keep_content() ? 0 : kNoMessage;
    }

    // The rectangle of rows by columns at rect's top-left, kept where a layer picture can hold it.
    static bool rect_fits(Rect& rect, int32_t rows, int32_t columns) {
        const int32_t bottom = int32_t(rect.top) + rows, right = int32_t(rect.left) + columns;
        if (rect.top < -kMaxLayerCoordinate || rect.left < -kMaxLayerCoordinate ||
            bottom > kMaxLayerCoordinate || right > kMaxLayerCoordinate)
            return false;
        rect.bottom = static_cast<int16_t>(bottom);
        rect.right = static_cast<int16_t>(right);
        return true;
    }

    void default_name(picture* l) {
        Str255 format{};
        get_indexed_pstring(format, kMessageList, kDefaultLayerName);
        std::string text = pstring_text(format);
        const size_t at = text.find("%d");
        if (at != std::string::npos) text.replace(at, 2, std::to_string(layer_counter_));
        ++layer_counter_;
        set_pstring(l->name, text, kLayerNameMax + 1);
    }

    void link(picture* l) {
        list_node* head = parents_.empty() ? &c_->children : layer_children(parents_.back());
        list_insert_after(head->prev, as_node(l));
    }

    // The layer's depth from its 'IPAR' places it: it leaves every open parent deeper than its own level.
    void nest(picture* l, int16_t depth, bool can_hold_children) {
        while (!parents_.empty() && depth < int32_t(parents_.size()) + 1) {
            parents_.pop_back();
            list_remove(as_node(l));
            link(l);
        }
        if (can_hold_children && int(parents_.size()) < kNativeMaxNesting) parents_.push_back(l);
    }

    void read_note(picture* l) {
        found_chunk chunk(record_, kChunkNote, 0);
        if (chunk.h == nullptr) {
            free_layer_note(l);
            return;
        }
        ensure_layer_note(l);
        if (l->note) std::memcpy(l->note, chunk.bytes(), kNoteChunkSize);
    }

    // The shape's data runs from the end of the header to its chunks, the next record or the end of the
    // file. A shape that cannot be read ends the read there, keeping the layers read so far, and says so.
    int16_t read_shape_layer() {
        if (!keep_content()) return kNoMessage;
        last_pixel_layer_ = nullptr;
        const record_header& h = record_->header;
        const int64_t base = record_->base, start = base + kRecordHeaderSize;
        int64_t end = h.next_record_offset != 0 ? base + h.next_record_offset : int64_t(length_);
        if (h.chunks_offset != 0) end = std::min<int64_t>(end, base + h.chunks_offset);
        end = std::min<int64_t>(end, length_);
        shape_layer* shape = nullptr;
        if (end > start) {
            std::vector<uint8_t> bytes(static_cast<size_t>(end - start));
            stream_seek(&file_stream, static_cast<int32_t>(start));
            size_t at = 0;
            if (stream_read(&file_stream, bytes.data(), static_cast<int32_t>(bytes.size())) == 0)
                shape = read_shape_entry(bytes.data(), bytes.size(), &at);
        }
        if (shape == nullptr) {
            report_error(message_shape_unreadable);
            stop_early_ = true;
            return 0;
        }
        picture* l = as_picture(shape);
        link(l);
        if (cancelled()) return kMessageDamaged;
        if (h.flags & kRecordSelected) set_current_layer(c_, l);
        nest(l, std::max<int16_t>(1, shape->depth), false);
        return 0;
    }

    int16_t read_group() {
        picture* g = new_layer_group();
        if (g == nullptr) return message_no_memory_for_undo;
        const record_header& h = record_->header;
        g->bounds = Rect{h.top, h.left, h.top, h.left};
        g->origin_h = h.left;
        g->origin_v = h.top;
        link(g);
        default_name(g);
        if (cancelled()) return kMessageDamaged;
        if (h.flags & kRecordSelected) set_current_layer(c_, g);
        int16_t depth = 1;
        {
            found_chunk chunk(record_, kChunkLayer, 0);
            if (chunk.h) {
                const uint8_t* b = chunk.bytes();
                depth = std::max<int16_t>(1, get_native<int16_t>(b + kLayerDepth));
                g->selected = b[kLayerSelected];
                g->group_open = 0;
                g->flags = get_native<uint32_t>(b + kLayerFlags);
                copy_pstring(g->name, b + kLayerName, kLayerNameMax + 1);
            }
        }
        nest(g, depth, true);
        if (native_document_hooks.read_layer)
            native_document_hooks.read_layer(c_, g, record_, record_->header.flags);
        read_note(g);
        last_pixel_layer_ = nullptr;
        return 0;
    }

    int16_t read_pixel_layer() {
        const record_header& h = record_->header;
        Rect rect{h.top, h.left, 0, 0};
        if (record_->rows <= 0 || !rect_fits(rect, record_->rows, record_->columns)) return kMessageDamaged;
        picture* plugin = pending_plugin_;
        picture* l = nullptr;
        if (plugin) {
            if (init_picture(plugin, record_->rows, record_->columns, 0xFF000000u) == nullptr)
                return message_no_memory_for_undo;
            // From here the layer is in the tree, which gives it up with the document on failure.
            pending_plugin_ = nullptr;
            l = plugin;
        } else if (h.flags & kRecordLiquidInk) {
            // Made with its planes and settings record; its maker has told of a refusal.
            l = new_liquid_ink_layer(c_, &rect);
            if (l == nullptr) return kNoMessage;
        } else if ((h.flags & kRecordWetOrWaterColor) && stores_water_color_fields() &&
                   init_color_converter_tables()) {
            // A watercolour layer saved with its wet planes is made with them, to be read into; an older
            // file's (or one read without the dye tables) stays the image it shows.
            l = new_water_color_layer(c_, &rect);
            if (l == nullptr) return kNoMessage;
        } else {
            l = create_layer_picture(c_, rect, 0xFF000000u);
            if (l == nullptr) return message_no_memory_for_undo;
            l->kind = (h.flags & kRecordWetOrWaterColor) ? picture_kind_water_color : picture_kind_pixel;
        }
        // The layer option bytes are the mask view bytes the compositing reads: without the first, the
        // layer's whole rectangle would cover what lies below.
        l->transparency_on = (h.flags & kRecordLayerOption1) ? 1 : 0;
        l->transparency_inverted = (h.flags & kRecordLayerOption2) ? 1 : 0;
        l->bounds = rect;
        l->origin_h = static_cast<int16_t>(rect.left - l->content_h);
        l->origin_v = static_cast<int16_t>(rect.top - l->content_v);
        l->drawing_limited = (h.flags & kRecordSelectionLimit) ? 1 : 0;
        l->drawing_outside_selection = (h.flags & kRecordSelectionOption2) ? 1 : 0;
        l->opacity = static_cast<uint16_t>(h.resolution);
        l->tag = h.layer_tag;
        l->tag_present = h.layer_tag >= 1 ? 1 : 0;
        // The record after a transformed layer is its source: kept by that layer, outside the tree.
        picture* owner = plugin ? nullptr : waiting_for_source_;
        if (!plugin) waiting_for_source_ = nullptr;
        if (plugin) {
            link(l);
            last_pixel_layer_ = l;
        } else if (owner) {
            owner->transform_source = l;
            owner->transform[0] += int32_t(uint32_t(rect.left) << 16);
            owner->transform[1] += int32_t(uint32_t(rect.top) << 16);
            last_pixel_layer_ = nullptr;
        } else {
            link(l);
            default_name(l);
            last_pixel_layer_ = l;
        }
        if (cancelled()) return kMessageDamaged;
        const int32_t row0 = l->content_v, col0 = l->content_h;
        if (!seek_record_section(record_, kSectionImage) ||
            !plane_rows(slot_database(l->image_plane), row0, col0))
            return kMessageDamaged;
        if (seek_record_section(record_, kSectionSecond)) {
            if (l->kind != picture_kind_pixel && !keep_content()) return kNoMessage;
            // The section's start was passed by the question; find it again. A liquid ink layer reads into
            // the paint plane it was made with.
            const bool own = (l->kind == picture_kind_liquid_ink && database_is_valid(l->wet_plane)) ||
                             as_water_color_layer(l) != nullptr;
            if (!seek_record_section(record_, kSectionSecond) ||
                (!own && !fresh_plane(l->wet_plane, l, 0xFFFFFFFFu)))
                return message_out_of_memory;
            if (!plane_rows(slot_database(l->wet_plane), row0, col0)) return kMessageDamaged;
        }
        if (seek_record_section(record_, kSectionWet)) {
            // A watercolour layer's suspended pigment, into the plane it was made with; else wet paint.
            const bool suspended = as_water_color_layer(l) != nullptr;
            if (!suspended && !fresh_plane(l->aux_plane, l, 0)) return message_out_of_memory;
            if (!plane_rows(slot_database(l->aux_plane), row0, col0)) return kMessageDamaged;
            if (!suspended)
                attach_wet_paint(l, Rect{h.wet_rect[0], h.wet_rect[1], h.wet_rect[2], h.wet_rect[3]});
        }
        if (int16_t m = read_masks_and_depth(l, row0, col0)) return m;
        l->channel_view = 0;
        l->mask_alone = 0;
        if (plugin ? plugin_current_ : (!owner && (h.flags & kRecordSelected))) set_current_layer(c_, l);
        int16_t depth = 1;
        {
            found_chunk chunk(record_, kChunkLayer, 0);
            if (chunk.h) {
                const uint8_t* b = chunk.bytes();
                depth = std::max<int16_t>(1, get_native<int16_t>(b + kLayerDepth));
                l->tag = get_native<int32_t>(b + kLayerTag);
                l->selected = b[kLayerSelected];
                l->flags = get_native<uint32_t>(b + kLayerFlags);
                l->opacity = get_native<uint16_t>(b + kLayerOpacity);
                const auto method = get_native<int16_t>(b + kLayerCompositeMethod);
                l->composite_method = method >= 0 && method <= kLayerCompositeMax ? method : 0;
                const auto option = get_native<int16_t>(b + kLayerOptionValue);
                l->depth_composite_method = option >= 0 && option <= kLayerOptionMax ? option : 0;
                copy_pstring(l->name, b + kLayerName, kLayerNameMax + 1);
                if (!owner && !plugin && b[kLayerTransformMode]) read_transform(l, b);
            }
        }
        if (int16_t m = read_liquid_ink_settings(l)) return m;
        if (owner) {
            if (source_in_pyramid_) give_pyramid_back(owner);
            source_in_pyramid_ = false;
            return 0;
        }
        // Plug-in layers hold no children of their own.
        nest(l, depth, new_style_ && !plugin);
        if (native_document_hooks.read_layer) native_document_hooks.read_layer(c_, l, record_, h.flags);
        read_note(l);
        if (!plugin) realign_layer_tiles(l, c_->height, c_->width);
        if (int16_t m = read_water_color_fields(l)) return m;
        if (plugin && convert_to_text_) {
            convert_to_text_ = false;
            take_over_dynamic_text(l);
        }
        return 0;
    }

    bool stores_water_color_fields() {
        found_chunk chunk(record_, kChunkWaterColor, 0);
        return chunk.h != nullptr;
    }

    // A watercolour layer's 'WTCL' fields, taken once the layer's tiles are placed (they name pixels in
    // canvas coordinates), and its planes checked: values the passes cannot be handed are damage.
    int16_t read_water_color_fields(picture* l) {
        water_color_layer* w = as_water_color_layer(l);
        if (w == nullptr) return 0;
        found_chunk chunk(record_, kChunkWaterColor, 0);
        if (chunk.h == nullptr || !unpack_water_color_fields(w, chunk.bytes(), get_handle_size(chunk.h)) ||
            !water_color_planes_hold_together(w))
            return kMessageDamaged;
        return 0;
    }

    // A liquid ink layer's 'LIPR' settings. Files without the chunk keep the defaults; a chunk that does not
    // hold together is damage, refused rather than shown with settings no one chose.
    int16_t read_liquid_ink_settings(picture* l) {
        liquid_ink_layer* ink = as_liquid_ink_layer(l);
        if (ink == nullptr) return 0;
        found_chunk chunk(record_, kChunkLiquid, 0);
        if (chunk.h == nullptr) return 0;
        return unpack_liquid_ink_settings(ink, chunk.bytes(), get_handle_size(chunk.h)) ? 0 : kMessageDamaged;
    }

    // A layer of the older dynamic text kind becomes a text layer in its place, made from the text its
    // block holds. When the text is refused the layer stays as plain pixels, since no plug-in drives it.
    void take_over_dynamic_text(picture* l) {
        plugin_layer* p = as_plugin_layer(l);
        text_layer* t = create_text_layer(int32_t(uint32_t(uint16_t(l->bounds.left)) << 16),
                                          int32_t(uint32_t(uint16_t(l->bounds.top)) << 16), c_);
        if (t == nullptr || read_text_record(t->block, p->plugin_data, 1) == 0) {
            if (t) dispose_text_layer(t);
            free_handle(p->plugin_data);
            p->plugin_data = nullptr;
            p->kind = picture_kind_pixel;
            return;
        }
        picture* text = as_picture(t);
        name_text_layer_after_text(t);
        update_text_layer_bounds(t->block);
        set_text_origin(t, int32_t(uint32_t(uint16_t(l->bounds.left - text->bounds.left)) << 16),
                        int32_t(uint32_t(uint16_t(l->bounds.top - text->bounds.top)) << 16));
        text->depth = l->depth;
        list_insert_after(as_node(l), as_node(text));
        list_remove(as_node(l));
        if (c_->current_layer == l) set_current_layer(c_, text);
        if (last_pixel_layer_ == l) last_pixel_layer_ = nullptr;
        dispose_layer(l);
    }

    // A text layer keeps its text record in 'TEXT' and its depth in 'TXGL'; both are checked before the
    // layer joins the tree, so a refused one leaves nothing behind.
    int16_t read_text_layer() {
        last_pixel_layer_ = nullptr;
        const record_header& h = record_->header;
        text_layer* t = create_text_layer(int32_t(uint32_t(uint16_t(h.left)) << 16),
                                          int32_t(uint32_t(uint16_t(h.top)) << 16), c_);
        if (t == nullptr) return kMessageNoShapeOrText;
        int16_t depth = 0;
        {
            found_chunk text(record_, kChunkText, 0);
            found_chunk depth_chunk(record_, kChunkTextDepth, 0);
            // Every text layer is written with both; either missing, or a record its block refuses, is
            // damage that would otherwise drop the layer and everything after it without a word.
            if (text.h == nullptr || depth_chunk.h == nullptr || read_text_record(t->block, text.h, 0) == 0) {
                dispose_text_layer(t);
                return kMessageDamaged;
            }
            depth = std::max<int16_t>(1, read_text_depth(depth_chunk.bytes()));
        }
        picture* l = as_picture(t);
        l->depth = depth;
        // A text layer is named after its text, which the record gives it.
        name_text_layer_after_text(t);
        update_text_layer_bounds(t->block);
        // The layer's top-left as stored: the text's own origin is kept only to whole pixels.
        set_text_origin(t, int32_t(uint32_t(uint16_t(h.left - l->bounds.left)) << 16),
                        int32_t(uint32_t(uint16_t(h.top - l->bounds.top)) << 16));
        link(l);
        if (cancelled()) return kMessageDamaged;
        if (h.flags & kRecordSelected) set_current_layer(c_, l);
        nest(l, depth, false);
        return 0;
    }

    // A plug-in layer's record holds its stored block; its pixels follow in the next pixel record.
    int16_t read_plugin_layer() {
        last_pixel_layer_ = nullptr;
        if (!keep_content()) return kNoMessage;
        plugin_layer* p = alloc_plugin_layer();
        if (p == nullptr) return kMessageNoPlugin;
        for (list_node* head : {&p->friskets, &p->annotations, &p->children, &p->masks})
            list_init(head);
        p->kind = picture_kind_plugin;
        p->plugin_document = c_;
        pending_plugin_ = p;
        uint8_t first = 0, second = 0, dynamic_text = 0;
        {
            found_chunk block(record_, kChunkPluginLayer, 0);
            if (block.h == nullptr || !read_plugin_layer_block(block.h, p, &first, &second, &dynamic_text))
                return kMessageNoPlugin;
        }
        // Pixels always follow a plug-in layer, also one of the older dynamic text kind.
        if (first != 1) return kMessageNoPlugin;
        convert_to_text_ = dynamic_text != 0;
        discard_pending_ = second != 0;
        plugin_current_ = (record_->header.flags & kRecordSelected) != 0;
        default_name(p);
        return cancelled() ? kMessageDamaged : 0;
    }

    // A source stored as the first level of a pyramid gets its pyramid again, which then holds it; without
    // one (no memory) the layer samples the source itself, with the same transform and pixels.
    void give_pyramid_back(picture* owner) {
        const pyramid_procs& procs = installed_pyramid_procs();
        picture* source = owner->transform_source;
        layer_pyramid* pyramid = procs.build != nullptr && source != nullptr ? procs.build(source) : nullptr;
        if (pyramid == nullptr) return;
        owner->transform_pyramid = pyramid;
        owner->transform_source = nullptr;
        owner->transform_mode = 2;
        release_picture(source);
    }

    void read_transform(picture* l, const uint8_t* b) {
        l->transform_mode = 1;
        source_in_pyramid_ = b[kLayerTransformMode] == 2;
        l->retain_mask = b[kLayerTransformOption];
        l->transform_marker = get_native<int16_t>(b + kLayerTransformCount);
        l->transform[0] = get_native<int32_t>(b + kLayerTransformPosition);
        l->transform[1] = get_native<int32_t>(b + kLayerTransformPosition + 4);
        for (int i = 0; i < 10; ++i)
            l->transform[2 + i] = get_native<int32_t>(b + kLayerTransformValues + 4 * i);
        waiting_for_source_ = l;
    }

    static constexpr int16_t kNoMessage = -1;

    file_spec_record spec_;
    bool replace_current_;
    bool document_resources_, ask_about_paths_, reuse_answer_, drop_selection_;
    bool buffer_ = false;
    bool progress_ = false;
    bool new_style_ = false;
    bool asked_ = false;
    bool answer_ = true;
    int32_t length_ = 0;
    image_record* record_ = nullptr;
    uint32_t* rows_ = nullptr;
    int32_t rows_pixels_ = 0;
    canvas* c_ = nullptr;
    uint8_t mask_seen_ = 0;
    int32_t layer_counter_ = 1;
    picture* last_pixel_layer_ = nullptr;
    picture* waiting_for_source_ = nullptr;
    bool source_in_pyramid_ = false;
    bool stop_early_ = false;
    std::vector<picture*> parents_;
    picture* pending_plugin_ = nullptr;
    bool discard_pending_ = false;
    bool plugin_current_ = false;
    bool convert_to_text_ = false;
};

} // namespace

canvas* read_native_document(const file_spec_record& spec, bool replace_current, bool document_resources,
                             bool ask_about_paths, bool reuse_answer, bool drop_selection) {
    native_reader reader(spec, replace_current, document_resources, ask_about_paths, reuse_answer,
                         drop_selection);
    return reader.run();
}

bool read_native_size(file_param_block* block, int16_t* rows, int16_t* columns) {
    uint8_t bytes[kRecordHeaderSize];
    block->ioBuffer = bytes;
    block->ioReqCount = kRecordHeaderSize;
    block->ioPosMode = fsFromStart;
    block->ioPosOffset = 0;
    if (read_file_pb(block) != noErr || block->ioActCount != kRecordHeaderSize) return false;
    record_header h{};
    record_header_from_bytes(bytes, &h);
    *rows = h.rows;
    *columns = h.columns;
    return true;
}

bool ask_yes_no_dialog(int16_t dialog_id) {
    // The window layer has no modal dialogs yet, so the question cannot be shown: keep going, as when
    // the dialog cannot be opened.
    (void)dialog_id;
    return true;
}
