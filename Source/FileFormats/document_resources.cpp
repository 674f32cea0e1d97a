#include "FileFormats/document_resources.h"

#include <cstring>

#include "DocumentWindows/rulers_guides.h"
#include "Effects/annotations.h"
#include "Effects/mosaic_resource.h"
#include "Effects/mosaic_tile_store.h"
#include "FileFormats/document_thumbnails.h"
#include "FileFormats/image_record.h"
#include "FileFormats/native_format.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Selections/frisket.h"
#include "Selections/frisket_block.h"
#include "Selections/path_curve_fit.h"
#include "Shapes/paths_to_shapes.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Strokes/impasto_depth.h"
#include "Strokes/lighting_block.h"

namespace {

constexpr uint32_t kPCOL = four_cc("PCOL");
constexpr uint32_t kNOTE = four_cc("NOTE");
constexpr uint32_t kWRAP = four_cc("WRAP");
constexpr uint32_t kEIMP = four_cc("EIMP");
constexpr uint32_t kRULR = four_cc("RULR");
constexpr uint32_t kGUID = four_cc("GUID");
constexpr uint32_t kFSKT = four_cc("FSKT");
constexpr uint32_t kANNO = four_cc("ANNO");
constexpr uint32_t kMOSA = four_cc("MOSA");

// Frees a block on every way out.
struct handle_holder {
    Handle h;
    explicit handle_holder(Handle block) : h(block) {}
    ~handle_holder() { free_handle(h); }
    handle_holder(const handle_holder&) = delete;
    handle_holder& operator=(const handle_holder&) = delete;
    uint8_t* bytes() const { return reinterpret_cast<uint8_t*>(*h); }
    int32_t size() const { return get_handle_size(h); }
};

const unsigned char kPaperColorName[] = "\x0bPaper Color";
const unsigned char kNoteName[] = "\x09Note Text";
const unsigned char kAnnotationsName[] = "\x0b"
                                         "Annotations";
const unsigned char kFrisketsName[] = "\x08"
                                      "Friskets";
const unsigned char kMosaicName[] = ""; // the mosaic's resource has an empty name

// Resource data of unconverted types is kept as it is in memory: little-endian numbers.
void put_le16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
uint16_t get_le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

Handle note_block(const canvas* c) {
    if (!c->note || c->note[0] == 0) return nullptr;
    Handle h = NewHandle(kNoteChunkBytes);
    if (h) std::memcpy(*h, c->note, kNoteChunkBytes);
    return h;
}

Handle wrap_block(const canvas* c) {
    Handle h = NewHandleClear(kWrapChunkSize);
    if (!h) return nullptr;
    auto* p = reinterpret_cast<uint8_t*>(*h);
    put_le16(p, c->wrap_on ? 1 : 0);
    put_le16(p + 2, static_cast<uint16_t>(c->wrap_kind));
    put_le16(p + 4, c->brick_shift);
    // The two further wrap values have no place in the canvas record yet: stored as 0.
    return h;
}

Handle lighting_block(const canvas* c) {
    if (!c->lighting) return nullptr;
    Handle h = NewHandle(kLightingRecordSize);
    if (h) lighting_write_record(c->lighting, reinterpret_cast<uint8_t*>(*h));
    return h;
}

void write_chunk(image_record* record, Handle block, uint32_t type, ConstStringPtr name) {
    if (!block) return;
    write_record_resource(record, block, type, 0, name);
    free_handle(block);
}

// The chunk's data when it holds exactly the expected size; a chunk of another size is ignored.
Handle fixed_chunk(image_record* record, uint32_t type, int32_t size) {
    Handle h = find_record_resource(record, type, 0, nullptr, nullptr);
    if (h && get_handle_size(h) != size) {
        free_handle(h);
        return nullptr;
    }
    return h;
}

// A block that starts with 'FSKT' replaces the picture's friskets; a damaged one leaves none.
void read_friskets_block(picture* pic, Handle h) {
    if (get_handle_size(h) < 4) return;
    uint32_t code = 0;
    std::memcpy(&code, *h, 4);
    if (code != kFrisketBlockCode) return;
    if (pic->friskets.next == nullptr) list_init(&pic->friskets);
    free_frisket_list(&pic->friskets);
    read_frisket_list_block(&pic->friskets, h, false, nullptr);
}

// The last answer to the paths question, kept for documents that reuse it (scripted opens).
int16_t g_paths_answer = -1;

// Asks whether the opened document's paths become shapes (unless the last answer is reused), converts
// them on yes, and drops them from the selection on every answer. False when the user cancels the open.
bool settle_opened_paths(canvas* c, bool reuse_answer) {
    if (!reuse_answer || g_paths_answer < 0) g_paths_answer = ask_convert_paths_to_shapes();
    if (g_paths_answer == 1) {
        fit_out_of_memory = 0;
        convert_paths_to_shapes(&c->friskets, c);
        if (fit_out_of_memory) report_error(message_out_of_memory);
    }
    free_frisket_list(&c->friskets);
    return g_paths_answer != 2;
}

void clear_selection_to_canvas(canvas* c) {
    c->selection_bounds = Rect{0, 0, c->height, c->width};
    c->selection_from_friskets = 0;
    c->selection_mask_present = 0;
    c->selection_active = 0;
    c->marquee_visible = 0;
}

} // namespace

Handle paper_color_block(const canvas* c) {
    Handle h = NewHandle(kPaperColorChunkSize);
    if (!h) return nullptr;
    // 'PCOL' is a converted type: the block holds the value in memory order.
    uint32_t value = c->paper_color;
    std::memcpy(*h, &value, 4);
    return h;
}

void write_document_resources(canvas* c, image_record* record) {
    if (!c) return;
    store_folder_thumbnail(c);
    if (!record) return;
    write_chunk(record, paper_color_block(c), kPCOL, kPaperColorName);
    write_chunk(record, pack_annotations(c), kANNO, kAnnotationsName);
    write_chunk(record, note_block(c), kNOTE, kNoteName);
    write_chunk(record, wrap_block(c), kWRAP, nullptr);
    write_chunk(record, build_ruler_resource(c), kRULR, nullptr);
    write_chunk(record, build_guide_resource(c), kGUID, nullptr);
    write_chunk(record, lighting_block(c), kEIMP, nullptr);
    // Documents without a mosaic keep the chunks they always had.
    if (!list_is_empty(mosaic_tile_list(c)) || !list_is_empty(mosaic_style_list(c)))
        write_chunk(record, write_mosaic_resource(c), kMOSA, kMosaicName);
}

bool read_document_resources(canvas* c, const file_spec_record& spec, image_record* record,
                             bool keep_paths_and_guides, bool ask_about_paths, bool reuse_answer) {
    (void)spec;
    if (!c || !record) return true;

    c->paper_color = 0xFFFFFFFFu;
    if (Handle h = fixed_chunk(record, kPCOL, kPaperColorChunkSize)) {
        handle_holder block(h);
        std::memcpy(&c->paper_color, block.bytes(), 4);
    }

    if (!keep_paths_and_guides) {
        // The paths become the canvas's friskets; an open that asks about them may turn them into shapes.
        if (Handle h = find_record_resource(record, kFSKT, 0, nullptr, nullptr)) {
            handle_holder block(h);
            read_friskets_block(c, h);
        }
        if (ask_about_paths && c->friskets.next != nullptr && !list_is_empty(&c->friskets) &&
            !settle_opened_paths(c, reuse_answer))
            return false;
        if (c->friskets.next == nullptr || list_is_empty(&c->friskets)) clear_selection_to_canvas(c);
    }

    free_annotations(c);
    if (Handle h = find_record_resource(record, kANNO, 0, nullptr, nullptr)) {
        handle_holder block(h);
        unpack_annotations(c, h);
    }

    free_layer_note(c);
    if (Handle h = fixed_chunk(record, kNOTE, kNoteChunkBytes)) {
        handle_holder block(h);
        ensure_layer_note(c);
        if (c->note) std::memcpy(c->note, block.bytes(), kNoteChunkBytes);
    }

    c->wrap_on = 0;
    c->wrap_kind = 1;
    c->brick_shift = 0;
    if (Handle h = fixed_chunk(record, kWRAP, kWrapChunkSize)) {
        handle_holder block(h);
        c->wrap_on = get_le16(block.bytes()) != 0;
        c->wrap_kind = static_cast<int16_t>(get_le16(block.bytes() + 2));
        c->brick_shift = get_le16(block.bytes() + 4);
    }

    if (!keep_paths_and_guides) {
        delete_all_guides(c);
        if (Handle h = find_record_resource(record, kGUID, 0, nullptr, nullptr)) {
            handle_holder block(h);
            // A body that is not a whole number of entries is damaged and ignored.
            if (block.size() % kGuideEntrySize == 0) load_guide_resource(c, h);
        }
    }
    if (Handle h = fixed_chunk(record, kRULR, kRulerResourceSize)) {
        handle_holder block(h);
        apply_ruler_resource(c, h);
    }

    if (Handle h = fixed_chunk(record, kEIMP, kLightingRecordSize)) {
        handle_holder block(h);
        // A record with a light count out of range is damaged and ignored: the document keeps the
        // default lighting.
        if (lighting_record_usable(block.bytes()) && ensure_lighting(c) &&
            lighting_read_record(c->lighting, block.bytes()))
            c->impasto_shown = 1;
    }

    // A damaged mosaic is reported and left out; the document's pixels still show it.
    int32_t mosaic_position = 0;
    if (Handle h = find_record_resource(record, kMOSA, 0, nullptr, &mosaic_position)) {
        handle_holder block(h);
        read_mosaic_resource(c, h, mosaic_position);
    }
    return true;
}

void write_layer_resources(canvas* c, picture* layer, image_record* record) {
    (void)c;
    if (!layer || !record || !is_pixel_layer_kind(layer->kind)) return;
    write_chunk(record, pack_annotations(layer), kANNO, nullptr);
    if (layer->friskets.next == nullptr || list_is_empty(&layer->friskets)) return;
    write_chunk(record, write_frisket_list_block(&layer->friskets, 0, false), kFSKT, kFrisketsName);
}

void read_layer_resources(canvas* c, picture* layer, image_record* record, uint16_t flags) {
    (void)c;
    if (!layer || !record) return;
    // Only the canvas and image layers own annotations.
    if (layer->kind == picture_kind_pixel) {
        if (Handle h = find_record_resource(record, kANNO, 0, nullptr, nullptr)) {
            handle_holder block(h);
            unpack_annotations(layer, h);
        }
    }
    // The layer's friskets are read only with its first option flag, and never for a group.
    if (layer->kind == picture_kind_group || !(flags & kRecordLayerOption1)) return;
    if (Handle h = find_record_resource(record, kFSKT, 0, nullptr, nullptr)) {
        handle_holder block(h);
        read_friskets_block(layer, h);
    }
}

void install_document_resource_hooks() {
    native_document_hooks.read_document = read_document_resources;
    native_document_hooks.write_document = write_document_resources;
    native_document_hooks.read_layer = read_layer_resources;
    native_document_hooks.write_layer = write_layer_resources;
}
