/*
 * Saves a canvas as a chain of records in one file: the canvas first, then its layers in tree
 * order, a group ahead of its children. write_native_document drives a native_writer: run checks
 * the layers, estimates the size, creates the file and writes through the shared file_stream, and
 * finish must follow to close the file and keep or drop it. Each record is told whether another
 * comes after it. A layer that needs two or three records therefore passes true for all but its
 * last, which takes the answer given by the caller. Failures travel up as message numbers, with 0
 * for success.
 */
#include "FileFormats/native_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "Controls/volume_space.h"
#include "Controls/cursor_manager.h"
#include "FileFormats/document_output_file.h"
#include "FileFormats/native_format.h"
#include "FileFormats/native_picture_rows.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_block.h"
#include "Selections/mask_channel.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_record.h"
#include "Text/text_layer.h"
#include "Text/text_record.h"
#include "WetMedia/liquid_ink_layer.h"
#include "WetMedia/water_color_stored.h"

namespace {

constexpr OSType kNativeType = four_cc("RIFF");
constexpr OSType kNativeCreator = four_cc("RUVI");
// Indexes into the kMessageList strings for the two progress titles: the pass that gathers the
// Huffman counts, then the pass that writes.
constexpr int16_t kCodingTitle = 16;
constexpr int16_t kWritingTitle = 2;
// Free space under which run caps its size estimate by what the volume has left.
constexpr int64_t kLowSpace = 2097152;

// One layer of the walk with its nesting depth (1: the canvas's own list).
struct walk_item {
    // Borrowed from the layer tree, or from a transformed layer's source; the walk frees nothing.
    picture* layer;
    int16_t depth;
};

// The row buffer of the save, grown for wider records; freed on every way out.
struct row_buffer {
    uint32_t* data = nullptr;
    int32_t pixels = 0;
    ~row_buffer() { free_ptr(reinterpret_cast<Ptr>(data)); }
    // Room for n pixels of four bytes plus 64 spare bytes, so 1000 pixels take 4064. The old block
    // is freed before the new one is made: rows already in the buffer are lost when it grows, and
    // a pointer taken from data earlier must not be used afterwards. On failure pixels drops to 0,
    // so a later call tries again.
    bool ensure(int32_t n) {
        if (n <= pixels) return true;
        free_ptr(reinterpret_cast<Ptr>(data));
        data = reinterpret_cast<uint32_t*>(alloc_ptr(std::max<int32_t>(n, 1) * 4 + 64));
        pixels = data ? n : 0;
        return data != nullptr;
    }
};

// A movable block of n zero bytes, freed on every way out.
struct chunk_block {
    Handle h;
    // The zero fill matters to the chunk writers: bytes they do not set, such as the pixel
    // settings in a group's layer chunk, go to the file as 0. h is null when the block could not
    // be made, and callers test it before bytes().
    explicit chunk_block(int32_t n) : h(NewHandle(n)) {
        if (h) std::memset(*h, 0, static_cast<size_t>(n));
    }
    // Takes over a block made elsewhere.
    explicit chunk_block(Handle taken) : h(taken) {}
    ~chunk_block() {
        if (h) free_handle(h);
    }
    // Two copies would free the same handle twice.
    chunk_block(const chunk_block&) = delete;
    chunk_block& operator=(const chunk_block&) = delete;
    // Take this pointer afresh after anything that may move memory; the block is movable and is
    // not locked here.
    uint8_t* bytes() const { return reinterpret_cast<uint8_t*>(*h); }
};

// Copies the value byte by byte, so the address need not be aligned, and leaves it in the
// machine's own byte order. The width stored is that of T, so the argument's type must match the
// field in the chunk.
template <typename T> void put_native(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// A Pascal string: the length byte 9, then the nine characters. The hex escape ends at N; a name
// starting with a digit or a letter from A to F would be swallowed by it and need a split literal.
const unsigned char kNoteName[] = "\x09Note Text";

bool stores_pixels(const picture* p) {
    return is_pixel_layer_kind(p->kind);
}

// A plug-in layer without a picture, or with empty bounds, has no pixel record to follow its own and is
// passed over: a reader would wait for pixels that never come.
bool plugin_without_picture(const picture* p) {
    return p->kind == picture_kind_plugin &&
           (!database_is_valid(p->image_plane) || p->bounds.bottom <= p->bounds.top ||
            p->bounds.right <= p->bounds.left);
}

// Walks depth first and lists a parent before its children: a group holding two layers, followed
// by a third layer, gives depths 1, 2, 2, 1. The lists are circular, with the head as a mere
// marker, so the walk ends on coming back to it; a null next is a list that holds nothing. A layer
// passed over takes its children with it.
void collect_layers(list_node* head, int16_t depth, std::vector<walk_item>& out) {
    if (head == nullptr || head->next == nullptr) return;
    for (list_node* n = head->next; n != head; n = n->next) {
        picture* layer = as_picture(as_layer(n));
        if (plugin_without_picture(layer)) continue;
        out.push_back({layer, depth});
        collect_layers(layer_children(layer), static_cast<int16_t>(depth + 1), out);
    }
}

// The order of this list is the numbering in the file: the mask at index k gets section
// kSectionFirstMask + k and chunk id k + 1. Both are written from the same vector so that they
// agree. The cast relies on the list node standing at the start of mask_channel.
std::vector<mask_channel*> masks_of(picture* p) {
    std::vector<mask_channel*> masks;
    if (p->masks.next == nullptr) return masks;
    for (list_node* n = p->masks.next; n != &p->masks; n = n->next)
        masks.push_back(reinterpret_cast<mask_channel*>(n));
    return masks;
}

bool has_depth(const picture* p) {
    return database_is_valid(p->extra_plane);
}
// Paint that has dried everywhere counts as none, so its plane gets no section rows and no share
// in the progress total.
bool has_wet_paint(const picture* p) {
    return database_is_valid(p->aux_plane) && p->wet_paint != nullptr && !p->wet_paint->AllDry();
}

class native_writer {
  public:
    native_writer(canvas* document, bool with_resources) : c_(document), with_resources_(with_resources) {
        // Decides once for the whole save: a non-zero header_byte stores rows raw, with no Huffman
        // code in front of them; zero codes them.
        raw_ = c_->header_byte != 0;
    }

    // 0 written, else the message to report (0 is never a message).
    int16_t run() {
        if (!rows_.ensure(c_->width)) return message_out_of_memory;
        collect_layers(&c_->children, 1, layers_);
        // Unknown kinds are refused here, before create_output_file is called, so that a document
        // which cannot be stored whole never starts an output file.
        for (const walk_item& item : layers_) {
            const int16_t kind = item.layer->kind;
            if (!stores_pixels(item.layer) && kind != picture_kind_group && kind != picture_kind_shape &&
                kind != picture_kind_text && kind != picture_kind_plugin)
                return message_write_incomplete;
            // Groups, shapes and text have no rows to count. Canvas rows are added later, in
            // write_canvas, and the source pictures of transformed layers are not counted at all.
            if (stores_pixels(item.layer) || kind == picture_kind_plugin)
                rows_total_ += item.layer->bounds.bottom - item.layer->bounds.top;
        }
        // Covers the canvas image alone, at four bytes a pixel, three more for each row and 320
        // for the rest; coded rows are taken as a third of that. For 1000 by 800 pixels: 800 *
        // 4003 + 320 = 3202720 raw, or 1067573 coded. The 64-bit arithmetic keeps large canvases
        // from overflowing.
        int64_t estimate = int64_t(c_->height) * (int64_t(c_->width) * 4 + 3) + 320;
        if (!raw_) estimate /= 3;
        FSSpec spec{};
        FSMakeFSSpec(c_->file_volume, c_->file_directory, c_->file_name, &spec);
        // With 1000000 free, the coded estimate of 1067573 is cut to 1000000 - 65536 = 934464.
        // With less than 65536 free the difference is negative and the outer max makes it 0.
        const int64_t free_space = get_volume_free_space(spec.vRefNum);
        // On a nearly full volume the estimate, which may be far too high, must not refuse a save that fits.
        if (free_space < kLowSpace) estimate = std::max<int64_t>(0, std::min(estimate, free_space - 65536));
        if (!create_output_file(c_, static_cast<int32_t>(std::min<int64_t>(estimate, INT32_MAX)), kNativeType,
                                kNativeCreator))
            return -1;
        // From here on finish has a file to close, whatever goes wrong next; before this point it
        // returns false and touches nothing.
        file_open_ = true;
        if (!alloc_stream_buffer(0)) return message_out_of_memory;
        open_write_stream(&file_stream, 0, 1);
        if (int16_t m = write_canvas()) return m;
        // The walk is complete before writing starts, so the last layer can be known and told that
        // nothing follows.
        for (size_t i = 0; i < layers_.size(); ++i)
            if (int16_t m = write_layer(layers_[i], i + 1 < layers_.size())) return m;
        // The stream writes are not checked one at a time. Buffered bytes must go out first, or an
        // error in writing them would be missed by the test of file_stream.error.
        stream_flush(&file_stream);
        return file_stream.error != 0 ? message_write_incomplete : 0;
    }

    // Closes the file and keeps or drops it.
    bool finish(bool written) {
        if (progress_) close_progress();
        progress_ = false;
        if (!file_open_) return false;
        file_open_ = false;
        OSErr closed = close_file_pb(&file_stream.pb);
        free_stream_buffer();
        return finish_output_file(written && closed == noErr);
    }

  private:
    // Writes the canvas record with its planes, masks and document resources.
    int16_t write_canvas() {
        std::vector<mask_channel*> masks = masks_of(c_);
        const bool depth = has_depth(c_);
        // The count must match what write_planes writes later, since it sizes the section table;
        // masks and depth are therefore worked out once and handed to both.
        const int16_t sections = native_section_count(static_cast<int16_t>(masks.size()), depth);
        image_record* r =
            create_image_record(&file_stream, c_->height, c_->width, kNativeKindImage, sections, raw_, 0);
        if (r == nullptr) return message_out_of_memory;
        r->header.version = kNativeVersionSections;
        r->header.flags = static_cast<uint16_t>(kRecordCanvas | (raw_ ? kRecordRowsRaw : 0));
        r->header.pixel_kind = kNativeKindImage;
        r->header.levels = kNativeLevels;
        r->header.attribute = kCanvasAttributeBits;
        // Resolution as 16.16 fixed point, split over two header fields: 72.5 becomes 4751360,
        // which gives 72 in the whole part and 32768 in the fraction.
        const auto fixed = static_cast<int32_t>(std::lround(double(c_->canvas_resolution) * 65536.0));
        r->header.resolution = static_cast<int16_t>(fixed >> 16);
        r->header.resolution_fraction = static_cast<uint16_t>(fixed & 0xFFFF);
        // Zeros hold the header's place, because fields such as section_table_offset are known
        // only once later parts have been written.
        uint8_t placeholder[kRecordHeaderSize] = {};
        stream_write(&file_stream, placeholder, kRecordHeaderSize);
        // An identity table, each level standing for itself. The canvas record carries it; layer
        // and mask records set kRecordNoLevelTable instead and leave it out.
        uint8_t levels[kNativeLevels];
        for (int i = 0; i < kNativeLevels; ++i)
            levels[i] = static_cast<uint8_t>(i);
        stream_write(&file_stream, levels, kNativeLevels);
        IPictureDatabase* image = slot_database(c_->image_plane);
        if (image == nullptr) {
            close_image_record(r);
            return message_write_incomplete;
        }
        // Canvas rows count once for each plane: a height of 800 with two masks, depth and no wet
        // paint adds 800 * 4 = 3200. This must come before write_planes, which starts the progress
        // display, and must agree with its calls to advance.
        rows_total_ +=
            int64_t(c_->height) * (1 + (has_wet_paint(c_) ? 1 : 0) + int64_t(masks.size()) + (depth ? 1 : 0));
        write_planes(r, c_, masks, depth, 0, 0);
        write_mask_chunks(r, masks);
        if (with_resources_ && native_document_hooks.write_document)
            native_document_hooks.write_document(c_, r);
        end_record_resources(r);
        finish_image_record(r, !layers_.empty());
        return 0;
    }

    // The Huffman code over the image rows, the section table and every plane section of a pixel record.
    void write_planes(image_record* r, picture* p, const std::vector<mask_channel*>& masks, bool depth,
                      int32_t row0, int32_t col0) {
        IPictureDatabase* image = slot_database(p->image_plane);
        // The code must be complete before the first row can be coded, so the image is gone
        // through twice: once to count byte values, once to write. Raw rows skip the first pass
        // and its progress title.
        if (!raw_) {
            if (p->is_canvas) show_progress(kCodingTitle);
            uint64_t counts[256] = {};
            count_plane_rows(r, kNativeKindImage, image, row0, col0, rows_.data, counts);
            write_record_huffman_code(r, counts);
        }
        // Replaces the coding display. Layers do not open one of their own; they move on the one
        // the canvas started.
        if (p->is_canvas) show_progress(kWritingTitle);
        // Measured from the start of this record, not of the file: a record at 5000 with its table
        // at 5900 stores 900. It has to be taken before the zeros below are written.
        r->header.section_table_offset = static_cast<uint32_t>(stream_write_position(&file_stream) - r->base);
        // Reserves eight bytes for each section ahead of the rows, so three sections take 24.
        std::vector<uint8_t> zeros(8 * static_cast<size_t>(r->section_count), 0);
        stream_write(&file_stream, zeros.data(), static_cast<int32_t>(zeros.size()));
        write_plane_rows(r, kSectionImage, kNativeKindImage, image, row0, col0, rows_.data);
        // Layers count their image rows only.
        advance(r->rows);
        // The second plane exists in the file for layers only; the canvas's is not written.
        if (!p->is_canvas && database_is_valid(p->wet_plane))
            write_plane_rows(r, kSectionSecond, kNativeKindImage, slot_database(p->wet_plane), row0, col0,
                             rows_.data);
        // A watercolour layer's suspended pigment travels where wet paint does.
        if (has_wet_paint(p) || as_water_color_layer(p) != nullptr) {
            write_plane_rows(r, kSectionWet, kNativeKindImage, slot_database(p->aux_plane), row0, col0,
                             rows_.data);
            if (p->is_canvas) advance(r->rows);
        }
        // Skipping a mask without a plane does not shift the others: k still advances, so later
        // masks keep the section and chunk numbers that belong together.
        for (size_t k = 0; k < masks.size(); ++k) {
            IPictureDatabase* db = slot_database(masks[k]->plane);
            if (db == nullptr) continue;
            // The flag is derived from inverted_in_file, and the same byte is stored in the mask's
            // chunk; change one only with the other, or the rows and their description disagree.
            // The row buffer is lent out as plain bytes here.
            write_mask_rows(r, static_cast<int16_t>(kSectionFirstMask + k), db, row0, col0,
                            masks[k]->inverted_in_file == 0, reinterpret_cast<uint8_t*>(rows_.data));
            if (p->is_canvas) advance(r->rows);
        }
        // The depth section's number depends on the number of masks, including any that were
        // skipped above, so it is asked for with the full count.
        if (depth) {
            write_plane_rows(r, native_depth_section(static_cast<int16_t>(masks.size())), kNativeKindDepth,
                             slot_database(p->extra_plane), row0, col0, rows_.data);
            if (p->is_canvas) advance(r->rows);
        }
    }

    void show_progress(int16_t title_id) {
        if (progress_) close_progress();
        Str255 title{};
        get_indexed_pstring(title, kMessageList, title_id);
        start_progress(title);
        progress_ = true;
    }

    // The save shows the rows written; it offers no cancel.
    void advance(int32_t rows) {
        rows_done_ += rows;
        if (progress_ && rows_total_ > 0)
            set_progress(static_cast<uint16_t>(std::min<int64_t>(65535, rows_done_ * 65535 / rows_total_)),
                         false);
    }

    // One 'MASK' chunk per mask channel, ids from 1; a block that cannot be made ends them.
    void write_mask_chunks(image_record* r, const std::vector<mask_channel*>& masks) {
        for (size_t k = 0; k < masks.size(); ++k) {
            chunk_block block(kMaskChunkSize);
            if (block.h == nullptr) return;
            uint8_t* b = block.bytes();
            b[kMaskOptionA] = masks[k]->inverted_in_file;
            b[kMaskOptionB] = masks[k]->option_b;
            put_native(b + kMaskValue16, masks[k]->value16);
            put_native(b + kMaskValue32, masks[k]->value32);
            // The name may fill what is left of the chunk after kMaskName, and no more.
            copy_pstring(b + kMaskName, masks[k]->name, kMaskChunkSize - kMaskName);
            write_record_resource(r, block.h, kChunkMask, static_cast<int16_t>(k + 1), nullptr);
        }
    }

    void write_note(image_record* r, const layer_header* l) {
        // A null note or one with a zero first byte gets no chunk.
        if (l->note == nullptr || l->note[0] == 0) return;
        chunk_block block(kNoteChunkSize);
        if (block.h == nullptr) return;
        // Copies the full chunk size however short the text is, so note must point to at least
        // kNoteChunkSize bytes.
        std::memcpy(block.bytes(), l->note, kNoteChunkSize);
        write_record_resource(r, block.h, kChunkNote, 0, kNoteName);
    }

    // A liquid ink layer's settings; a layer of the kind made as a plain picture has none to keep.
    void write_liquid_ink_chunk(image_record* r, picture* l) {
        const liquid_ink_layer* ink = as_liquid_ink_layer(l);
        if (ink == nullptr) return;
        chunk_block block(kLiquidInkRecordSize);
        if (block.h == nullptr) return;
        pack_liquid_ink_settings(ink, block.bytes());
        write_record_resource(r, block.h, kChunkLiquid, 0, nullptr);
    }

    // A watercolour layer's fields; a layer of the kind made as a plain picture (read from an older file)
    // has only its image to keep.
    void write_water_color_chunk(image_record* r, picture* l) {
        const water_color_layer* w = as_water_color_layer(l);
        if (w == nullptr) return;
        chunk_block block(kWaterColorFieldsSize);
        if (block.h == nullptr) return;
        pack_water_color_fields(w, block.bytes());
        write_record_resource(r, block.h, kChunkWaterColor, 0, nullptr);
    }

    // Groups store only selection, depth, name and flags; the remaining fields stay zero. The
    // transform fields are filled only for the record written in the transformed role, since that
    // is the one a source picture follows.
    void write_layer_chunk(image_record* r, const walk_item& item, bool transformed, bool pixels) {
        chunk_block block(kLayerChunkSize);
        if (block.h == nullptr) return;
        uint8_t* b = block.bytes();
        picture* l = item.layer;
        b[kLayerSelected] = l->selected;
        put_native(b + kLayerDepth, item.depth);
        copy_pstring(b + kLayerName, l->name, kLayerNameMax + 1);
        put_native(b + kLayerFlags, l->flags);
        if (pixels) {
            put_native(b + kLayerTag, l->tag);
            put_native(b + kLayerCompositeMethod, l->composite_method);
            put_native(b + kLayerOpacity, l->opacity);
            put_native(b + kLayerOptionValue, l->depth_composite_method);
            if (picture* source = transformed ? transform_source_of(l) : nullptr) {
                // Positions are kept relative to the source, which is read back wherever it lies.
                // 2: the source is the first level of a pyramid, which the reader builds again.
                b[kLayerTransformMode] = static_cast<uint8_t>(l->transform_mode);
                b[kLayerTransformOption] = l->retain_mask;
                put_native(b + kLayerTransformCount, l->transform_marker);
                // transform[0] and [1] are 16.16 positions. With the position at 100 and the
                // source's left edge at 30, the file gets 70 * 65536 = 4587520. Going through
                // uint32_t lets a negative edge be shifted by its bit pattern.
                put_native(b + kLayerTransformPosition,
                           l->transform[0] - int32_t(uint32_t(source->bounds.left) << 16));
                put_native(b + kLayerTransformPosition + 4,
                           l->transform[1] - int32_t(uint32_t(source->bounds.top) << 16));
                // The other ten values, transform[2] to transform[11], go out unchanged, four
                // bytes apart.
                for (int i = 0; i < 10; ++i)
                    put_native(b + kLayerTransformValues + 4 * i, l->transform[2 + i]);
            }
        }
        write_record_resource(r, block.h, kChunkLayer, 0, nullptr);
    }

    // The picture a transformed duplicate is made from (its source layer, or the first level of its
    // pyramid), written right after the layer (and its mask).
    static picture* transform_source_of(const picture* l) {
        // Null means the layer is written as an ordinary one, without transform fields. That
        // covers other modes, a missing source, a source that is not a pixel layer, and mode 2
        // when no source_of procedure is installed.
        if (!stores_pixels(l) || (l->transform_mode != 1 && l->transform_mode != 2)) return nullptr;
        picture* source = l->transform_source;
        if (l->transform_mode == 2)
            source = installed_pyramid_procs().source_of ? installed_pyramid_procs().source_of(l) : nullptr;
        return source != nullptr && stores_pixels(source) ? source : nullptr;
    }

    // plugin_pixels: the record after a plug-in layer's own, holding its pixels as a pixel layer's.
    enum class layer_role { plain, transformed, source, plugin_pixels };

    // A record without rows or sections: its body is its chunks (or a shape's data); the header is written
    // as a placeholder.
    image_record* begin_bodiless_record(const picture* l, uint16_t kind_flag) {
        // Zero rows, columns and sections, and never raw. The caller adds the body, then calls
        // end_record_resources and finish_image_record; on null there is no record to end.
        image_record* r = create_image_record(&file_stream, 0, 0, kNativeKindImage, 0, false, -1);
        if (r == nullptr) return nullptr;
        uint16_t flags = kRecordLayer | kRecordNoLevelTable | kind_flag;
        if (l->selected) flags |= kRecordSelected;
        r->header.version = kNativeVersionPlain;
        r->header.flags = flags;
        r->header.pixel_kind = kNativeKindImage;
        r->header.levels = kNativeLevels;
        r->header.top = l->bounds.top;
        r->header.left = l->bounds.left;
        uint8_t placeholder[kRecordHeaderSize] = {};
        stream_write(&file_stream, placeholder, kRecordHeaderSize);
        return r;
    }

    // A text layer: its text record in 'TEXT' and its depth in 'TXGL'. Without either block the layer
    // cannot be stored, and the save fails rather than leave an unfinished record.
    int16_t write_text_layer(const walk_item& item, bool another_follows) {
        prepare_desired_memory();
        const text_layer* t = as_text(item.layer);
        if (t->block == nullptr) return message_write_incomplete;
        chunk_block text(write_text_record(t->block));
        chunk_block depth(2);
        // Both blocks are made before the record is begun, so a shortage of memory is found while
        // nothing of this layer is in the file.
        if (text.h == nullptr || depth.h == nullptr) return message_out_of_memory;
        write_text_depth(item.depth, depth.bytes());
        image_record* r = begin_bodiless_record(item.layer, kRecordTextLayer);
        if (r == nullptr) return message_out_of_memory;
        write_record_resource(r, text.h, kChunkText, 0, nullptr);
        write_record_resource(r, depth.h, kChunkTextDepth, 0, nullptr);
        end_record_resources(r);
        finish_image_record(r, another_follows);
        return 0;
    }

    // A plug-in layer: its stored block in 'PGFL', then its pixels in a pixel record of their own, which
    // carries its name, depth and settings. Its original picture is not stored (the block says so).
    int16_t write_plugin_layer(const walk_item& item, bool another_follows) {
        prepare_desired_memory();
        chunk_block block(alloc_plugin_layer_block(item.layer));
        if (block.h == nullptr) return message_out_of_memory;
        // This block was taken over, not made by chunk_block, so it has not been cleared yet.
        std::memset(*block.h, 0, static_cast<size_t>(get_handle_size(block.h)));
        write_plugin_layer_block(item.layer, block.h, 1, 0);
        image_record* r = begin_bodiless_record(item.layer, kRecordPluginLayer);
        if (r == nullptr) return message_out_of_memory;
        write_record_resource(r, block.h, kChunkPluginLayer, 0, nullptr);
        end_record_resources(r);
        // Always true, since the pixel record comes next; the caller's own answer is passed on to
        // that one.
        finish_image_record(r, true);
        // The plugin_pixels role keeps write_layer from sending the layer straight back here.
        return write_layer(item, another_follows, layer_role::plugin_pixels);
    }

    // A shape layer: a record without rows whose shape data follows the header; no chunks.
    int16_t write_shape_layer(const walk_item& item, bool another_follows) {
        prepare_desired_memory();
        const shape_layer* shape = as_shape(item.layer);
        std::vector<uint8_t> data;
        // The nesting depth goes into the shape data, as this record has no layer chunk to hold
        // it.
        append_shape_entry(data, shape, item.depth);
        image_record* r = begin_bodiless_record(item.layer, kRecordShapeLayer);
        if (r == nullptr) return message_out_of_memory;
        stream_write(&file_stream, data.data(), static_cast<int32_t>(data.size()));
        end_record_resources(r);
        finish_image_record(r, another_follows);
        return 0;
    }

    // Sends shapes, text and plug-ins to their own writers and handles pixel layers and groups
    // itself. A transformed layer comes through twice more: first as transformed, with its mask
    // record if it has one, then its source at the same depth. The source role stops the search
    // there, so a source that is itself a transformed layer is stored by its pixels alone.
    int16_t write_layer(const walk_item& item, bool another_follows, layer_role role = layer_role::plain) {
        picture* l = item.layer;
        if (l->kind == picture_kind_shape) return write_shape_layer(item, another_follows);
        if (l->kind == picture_kind_text) return write_text_layer(item, another_follows);
        if (l->kind == picture_kind_plugin && role != layer_role::plugin_pixels)
            return write_plugin_layer(item, another_follows);
        if (role == layer_role::plain) {
            if (picture* source = transform_source_of(l)) {
                if (int16_t m = write_layer(item, true, layer_role::transformed)) return m;
                return write_layer(walk_item{source, item.depth}, another_follows, layer_role::source);
            }
        }
        prepare_desired_memory();
        const bool pixels = stores_pixels(l) || role == layer_role::plugin_pixels;
        const auto rows = static_cast<int16_t>(pixels ? l->bounds.bottom - l->bounds.top : 0);
        const auto columns = static_cast<int16_t>(pixels ? l->bounds.right - l->bounds.left : 0);
        // Zero by zero is allowed and gives a record without sections, but one empty side alone is
        // refused. The check also catches spans that wrapped in the 16-bit cast: 40000 rows become
        // -25536.
        if (rows < 0 || columns < 0 || (rows == 0) != (columns == 0)) return message_write_incomplete;
        // A layer may be wider than the canvas, for which run sized the buffer.
        if (!rows_.ensure(columns)) return message_out_of_memory;
        std::vector<mask_channel*> masks = pixels ? masks_of(l) : std::vector<mask_channel*>{};
        const bool depth = pixels && has_depth(l);
        const int16_t sections =
            pixels && rows > 0 ? native_section_count(static_cast<int16_t>(masks.size()), depth) : 0;
        image_record* r =
            create_image_record(&file_stream, rows, columns, kNativeKindImage, sections, pixels && raw_, -1);
        if (r == nullptr) return message_out_of_memory;
        uint16_t flags = kRecordLayer | kRecordNoLevelTable;
        if (l->selected) flags |= kRecordSelected;
        if (pixels) {
            if (raw_) flags |= kRecordRowsRaw;
            if (l->kind == picture_kind_water_color) flags |= kRecordWetOrWaterColor;
            if (l->kind == picture_kind_liquid_ink) flags |= kRecordLiquidInk;
            // The two layer option bytes are the mask view bytes: how the layer's coverage covers what
            // lies below (off, the whole rectangle covers; inverted).
            if (l->transparency_on) flags |= kRecordLayerOption1;
            if (l->transparency_inverted) flags |= kRecordLayerOption2;
            // Plug-in pixels are treated as a pixel layer's, so both kinds keep the drawing limits
            // and the tag.
            const bool image_like = l->kind == picture_kind_pixel || l->kind == picture_kind_plugin;
            if (image_like) {
                if (l->drawing_limited) flags |= kRecordSelectionLimit;
                if (l->drawing_outside_selection) flags |= kRecordSelectionOption2;
            }
            // In a layer's header this field carries the opacity; in the canvas's it is the whole
            // part of the resolution.
            r->header.resolution = static_cast<int16_t>(l->opacity);
            // Watercolour and liquid ink layers store no tag.
            r->header.layer_tag = image_like ? l->tag : 0;
            if (l->wet_paint) {
                const Rect w = l->wet_paint->GetWetRect();
                r->header.wet_rect[0] = w.top;
                r->header.wet_rect[1] = w.left;
                r->header.wet_rect[2] = w.bottom;
                r->header.wet_rect[3] = w.right;
            }
        }
        // The version tells whether a section table is present, so an empty layer or a group must
        // use the plain one.
        r->header.version = sections > 0 ? kNativeVersionSections : kNativeVersionPlain;
        r->header.flags = flags;
        r->header.pixel_kind = kNativeKindImage;
        r->header.levels = kNativeLevels;
        r->header.top = l->bounds.top;
        r->header.left = l->bounds.left;
        uint8_t placeholder[kRecordHeaderSize] = {};
        stream_write(&file_stream, placeholder, kRecordHeaderSize);
        if (sections > 0) {
            if (slot_database(l->image_plane) == nullptr) {
                close_image_record(r);
                return message_write_incomplete;
            }
            // The planes are addressed from the layer's origin, not from the canvas: with
            // bounds.top at 30 and origin_v at 10, writing starts at plane row 20.
            write_planes(r, l, masks, depth, l->bounds.top - l->origin_v, l->bounds.left - l->origin_h);
            write_mask_chunks(r, masks);
        }
        write_layer_chunk(r, item, role == layer_role::transformed, pixels);
        write_liquid_ink_chunk(r, l);
        write_water_color_chunk(r, l);
        // The hook is optional. Whatever it adds must be written before end_record_resources
        // closes the list of chunks.
        if (native_document_hooks.write_layer) native_document_hooks.write_layer(c_, l, r);
        write_note(r, l);
        end_record_resources(r);
        // A source stands outside the layer tree and keeps no layer mask of its own.
        mask_channel* layer_mask = pixels && role != layer_role::source ? l->layer_mask : nullptr;
        // A mask without a plane gets no record, so this one must then carry the caller's answer
        // itself instead of announcing a mask.
        if (layer_mask == nullptr || slot_database(layer_mask->plane) == nullptr) {
            finish_image_record(r, another_follows);
            return 0;
        }
        finish_image_record(r, true);
        return write_layer_mask(layer_mask, another_follows);
    }

    // Writes the mask as a record of its own, directly after its layer's. It has neither section
    // table nor chunks: the rows follow the header, or the Huffman code when rows are coded. The
    // position comes from get_mask_bounds, the size from the mask's own bounds. Its rows do not
    // move the progress.
    int16_t write_layer_mask(mask_channel* mask, bool another_follows) {
        Rect b;
        get_mask_bounds(mask, &b);
        const auto rows = static_cast<int16_t>(mask->bounds.bottom - mask->bounds.top);
        const auto columns = static_cast<int16_t>(mask->bounds.right - mask->bounds.left);
        if (!rows_.ensure(columns)) return message_out_of_memory;
        image_record* r = create_image_record(&file_stream, rows, columns, kNativeKindImage, 0, raw_, -1);
        if (r == nullptr) return message_out_of_memory;
        r->header.version = kNativeVersionPlain;
        r->header.flags = static_cast<uint16_t>(kRecordLayer | kRecordLayerMask | kRecordNoLevelTable |
                                                (raw_ ? kRecordRowsRaw : 0));
        r->header.pixel_kind = kNativeKindImage;
        r->header.levels = kNativeLevels;
        r->header.top = b.top;
        r->header.left = b.left;
        // The fill and the two flags are added into one number and stored as a float. Copying the
        // bytes keeps the float's bit pattern, where assigning it to an integer field would store
        // the converted number.
        const float attribute = float(mask->fill + (mask->active ? kLayerMaskFlag1 : 0) +
                                      (mask->redraw_all ? kLayerMaskFlag2 : 0));
        std::memcpy(&r->header.attribute, &attribute, sizeof attribute);
        uint8_t placeholder[kRecordHeaderSize] = {};
        stream_write(&file_stream, placeholder, kRecordHeaderSize);
        IPictureDatabase* db = slot_database(mask->plane);
        if (!raw_) {
            uint64_t counts[256] = {};
            count_layer_mask_rows(r, db, rows_.data, counts);
            write_record_huffman_code(r, counts);
        }
        write_layer_mask_rows(r, db, rows_.data);
        finish_image_record(r, another_follows);
        return 0;
    }

    // Borrowed, like the pictures in layers_; the document must stay alive and its layer tree
    // unchanged until the save ends.
    canvas* c_;
    bool with_resources_;
    bool raw_ = false;
    bool file_open_ = false;
    bool progress_ = false;
    int64_t rows_total_ = 0;
    int64_t rows_done_ = 0;
    row_buffer rows_;
    std::vector<walk_item> layers_;
};

} // namespace

// Answers 0 when the new file was kept and 1 otherwise, after the user has been told. A null
// document gives 1 with no message.
int16_t write_native_document(canvas* document, bool with_document_resources) {
    if (document == nullptr) return 1;
    set_cursor_by_id(cursor_watch, false);
    native_writer writer(document, with_document_resources);
    const int16_t message = writer.run();
    // Runs even after a failure, and before the report, so the file is closed and the progress
    // display gone when the alert appears.
    const bool kept = writer.finish(message == 0);
    set_cursor_by_id(cursor_arrow, false);
    if (message == 0 && kept) return 0;
    // create_output_file has shown its own message (-1); a file that could not take the old one's place
    // is a failed write.
    if (message != -1) report_error(message == 0 ? int16_t(message_write_incomplete) : message);
    return 1;
}
