/*
 * Turns the current brush into one self-contained memory block and back, and keeps such blocks in
 * the prebuilt brush file under the brush's path. A block holds the variant, a table of set
 * offsets, and the sets with their pictures; its references are byte offsets from the block's
 * start. Unpacking checks the whole block, then makes it the current brush with picture pointers
 * straight into it, so packed_brush must own the block as long as those sets are in use. A built
 * static bristle dab travels as one specially marked set, which take_engine_dab turns back into
 * the engine's dab after unpacking.
 */
#include "Brushes/packed_brush.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/byte_fields.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_capture.h"
#include "Brushes/brush_dab_sets.h"
#include "Brushes/brush_file.h"
#include "Brushes/brush_keys.h"
#include "Brushes/current_variant.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/variant_apply.h"
#include "Color/current_colors.h"
#include "Controls/alert_runs.h"
#include "Network/session_flags.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Tollix/tollix_file.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/brush_variant.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/daubery.h"

namespace {

constexpr int32_t kSetTableOffsetField = 680;
constexpr int32_t kSetCountField = 684;
constexpr int32_t kValueAField = 686;
constexpr int32_t kValueBField = 688;
// Offsets within one set, counted from its start: k, then one 32-bit entry for each possible
// picture. A set has k * k pictures, so the limit of 8 allows 64.
constexpr int32_t kKField = 22;
constexpr int32_t kEntriesField = 24;
constexpr int16_t kLargestK = 8;
constexpr int16_t kPackedVersion = 9;
constexpr uint32_t kPackedFlags = dab_flag_new_format | dab_flag_save_restore_mouse_params;
// The stored fields of a variant end before the state of a definition read.
constexpr size_t kStoredVariantBytes = offsetof(BrushVariant, definition_reader);
// The block's variant carries the packed version and flags; the variant's own, and whether its definition
// matched its hash, are kept in the spare bytes after the stored fields, so that a brush taken from the
// block is the variant its file gives, not one that looks changed.
constexpr int32_t kOwnFieldsMarkField = 668;
constexpr int32_t kOwnFlagsField = 672;
constexpr int32_t kOwnVersionField = 676;
constexpr int32_t kOwnHashMatchedField = 678;
// Tells unpack_brush that the three own fields were written. A block without it keeps the version
// and flags of its stored variant.
constexpr uint8_t kOwnFieldsMark[4] = {'O', 'W', 'N', 'V'};
// The own fields are written after the variant is copied, so a variant that grew past 668 would
// have its last fields overwritten.
static_assert(kStoredVariantBytes <= size_t(kOwnFieldsMarkField));
static_assert(kOwnHashMatchedField < kPackedVariantBytes);

// The in-memory sets made by the last unpack (their pictures point into the packed block).
std::vector<DabPictureSet*> g_unpacked_sets;
// dab_sets points at this vector's storage, and pack_current_brush compares the two addresses to
// tell whether the block is still the brush's. It must not grow or shrink while it is in use.
std::vector<DabPictureSet*> g_unpacked_table;

void put32(uint8_t* at, uint32_t v) {
    std::memcpy(at, &v, 4);
}
uint32_t get32(const uint8_t* at) {
    uint32_t v = 0;
    std::memcpy(&v, at, 4);
    return v;
}
void put16(uint8_t* at, int16_t v) {
    std::memcpy(at, &v, 2);
}
int16_t get16(const uint8_t* at) {
    int16_t v = 0;
    std::memcpy(&v, at, 2);
    return v;
}

// Works on a copy, so the packed version and flags do not reach current_variant. The same function
// refreshes a reused block, whose set table offset and counts are not written again; the cleared
// area must therefore end before kSetTableOffsetField.
void write_variant(uint8_t* block) {
    BrushVariant v = current_variant;
    v.version_number = kPackedVersion;
    v.dab_flags |= kPackedFlags;
    uint8_t name[256] = {};
    if (current_variant_name(name)) {
        copy_pstring(v.variant_name, name, sizeof v.variant_name);
    }
    std::memset(block, 0, size_t(kPackedVariantBytes));
    std::memcpy(block, &v, kStoredVariantBytes);
    std::memcpy(block + kOwnFieldsMarkField, kOwnFieldsMark, sizeof kOwnFieldsMark);
    put32(block + kOwnFlagsField, current_variant.dab_flags);
    put16(block + kOwnVersionField, current_variant.version_number);
    block[kOwnHashMatchedField] = current_variant.hash_matched ? 1 : 0;
}

// The sets of the current brush, each checked: null pictures or k beyond 8 make the brush unpackable.
bool current_sets(std::vector<const DabPictureSet*>* out) {
    const auto* table = static_cast<DabPictureSet* const*>(dab_sets);
    // No sets at all is a valid result with an empty list; a positive count without a table is
    // not.
    if (dab_set_count < 0 || (dab_set_count > 0 && !table)) return false;
    for (int16_t s = 0; s < dab_set_count; ++s) {
        const DabPictureSet* set = table[s];
        if (!set || set->k < 0 || set->k > kLargestK) return false;
        for (int i = 0; i < set->k * set->k; ++i)
            if (!set->pictures[i] || dab_picture_bytes(reinterpret_cast<const uint8_t*>(set->pictures[i]),
                                                       get_ptr_size(set->pictures[i])) == 0)
                return false;
        out->push_back(set);
    }
    return true;
}

// The engine here builds no picture sets: it keeps its built dab as an object of its own, whose only
// costly part is the bristle texture of the static bristle dab. That texture travels as one set of one
// picture (rows of side x 4 bytes, the texture's floats), marked in the set's engine bytes.
constexpr uint8_t kBristleMark[4] = {'B', 'R', 'S', 'T'};

// Owns its picture and frees it on destruction, so copying is ruled out. made stays false when
// there is no built dab, when the texture does not hold side * side floats, or when memory runs
// out.
struct engine_dab_set {
    DabPictureSet set{};
    bool made = false;
    engine_dab_set() {
        const BrushDab* dab = current_brush_dab();
        if (!dab || !dab->built || dab->bristle_side <= 0 || dab->bristle_side > kMaxBristleSide ||
            dab->bristles.size() != size_t(dab->bristle_side) * size_t(dab->bristle_side))
            return;
        const int16_t side = int16_t(dab->bristle_side);
        const int32_t bytes = kPictureHeader + int32_t(side) * side * 4;
        Ptr picture = alloc_ptr(bytes);
        if (!picture) return;
        // Rows, bytes in a row, then a zero origin. A side of 64 gives 64 rows of 256 bytes, 16384
        // bytes after the header. The row bytes must fit 16 signed bits, which limits the side to
        // 8191.
        const int16_t header[4] = {side, int16_t(side * 4), 0, 0};
        std::memcpy(picture, header, sizeof header);
        std::memcpy(picture + kPictureHeader, dab->bristles.data(), size_t(side) * side * 4);
        std::memcpy(set.engine, kBristleMark, sizeof kBristleMark);
        set.k = 1;
        set.pictures[0] = picture;
        made = true;
    }
    ~engine_dab_set() { free_ptr(set.pictures[0]); }
    engine_dab_set(const engine_dab_set&) = delete;
    engine_dab_set& operator=(const engine_dab_set&) = delete;
};

// Deletes the set structures only; their pictures belong to the packed block. Callers must reset
// dab_sets themselves, since it may point into the table cleared here.
void free_unpacked_sets() {
    for (DabPictureSet* s : g_unpacked_sets)
        delete s;
    g_unpacked_sets.clear();
    g_unpacked_table.clear();
}

} // namespace

// Header plus rows times columns: 10 rows of 12 bytes give 120 bytes after the header. Zero means
// unusable, that is null, negative sizes or more bytes than available. A picture with no rows
// still counts its header, so it is not mistaken for a bad one.
int32_t dab_picture_bytes(const uint8_t* picture, int32_t available) {
    if (!picture || available < kPictureHeader) return 0;
    const int16_t rows = get16(picture), columns = get16(picture + 2);
    if (rows < 0 || columns < 0) return 0;
    const int64_t bytes = int64_t(kPictureHeader) + int64_t(rows) * columns;
    return bytes <= available ? int32_t(bytes) : 0;
}

// The caller owns the returned block. When reused is set, it is the block the brush's pictures
// still point into, so it must go back through unpack_brush and not be freed while they are in
// use.
Handle pack_current_brush(bool* reused) {
    if (reused) *reused = false;
    // The block is the brush's only while its sets are the ones in use; a brush built since has left it.
    if (packed_brush && (!dab_sets || dab_sets != static_cast<void*>(g_unpacked_table.data())))
        release_packed_brush();
    if (packed_brush) {
        Handle block = packed_brush;
        packed_brush = nullptr;
        if (get_handle_size(block) < kPackedSetTable) {
            free_handle(block);
            return nullptr;
        }
        // The sets in the block are unchanged, so just the variant part is brought up to date.
        write_variant(reinterpret_cast<uint8_t*>(*block));
        if (reused) *reused = true;
        return block;
    }
    std::vector<const DabPictureSet*> sets;
    if (!current_sets(&sets)) return nullptr;
    // Must live until the copying is done, since the list keeps a pointer to its set.
    engine_dab_set engine;
    if (sets.empty() && engine.made) sets.push_back(&engine.set);
    // The size first: a set whose pictures do not add up to it is never copied.
    int64_t size = kPackedSetTable + 4 * int64_t(sets.size());
    for (const DabPictureSet* set : sets) {
        // Besides its header and pictures, each set needs a 32-bit slot per picture: k of 2 means
        // 4 slots, 16 bytes.
        size += kPackedSetHeader + 4 * set->k * set->k;
        for (int i = 0; i < set->k * set->k; ++i)
            size += dab_picture_bytes(reinterpret_cast<const uint8_t*>(set->pictures[i]),
                                      get_ptr_size(set->pictures[i]));
    }
    if (size > INT32_MAX || !RIP_instance().GetTileManager().memory_prep(uint64_t(size))) return nullptr;
    // The cleared memory matters: entries past k * k are not written below, and unpack_brush
    // refuses a set where they are not zero.
    Handle block = NewHandleClear(int32_t(size));
    if (!block) return nullptr;
    auto* b = reinterpret_cast<uint8_t*>(*block);
    write_variant(b);
    put32(b + kSetTableOffsetField, kPackedSetTable);
    put16(b + kSetCountField, int16_t(sets.size()));
    put16(b + kValueAField, dab_set_value_a);
    put16(b + kValueBField, dab_set_value_b);
    int64_t at = kPackedSetTable + 4 * int64_t(sets.size());
    for (size_t s = 0; s < sets.size(); ++s) {
        const DabPictureSet* set = sets[s];
        const int32_t start = int32_t(at);
        put32(b + kPackedSetTable + 4 * s, uint32_t(start));
        const int pictures = set->k * set->k;
        int64_t set_size = kPackedSetHeader + 4 * pictures;
        for (int i = 0; i < pictures; ++i)
            set_size += dab_picture_bytes(reinterpret_cast<const uint8_t*>(set->pictures[i]),
                                          get_ptr_size(set->pictures[i]));
        // The set is measured again before copying, so that nothing is written past the size the
        // block was allocated with.
        if (at + set_size > size) {
            free_handle(block);
            show_text_alert("PenPack: Packing error");
            return nullptr;
        }
        std::memcpy(b + start, set->engine, sizeof set->engine);
        put16(b + start + kKField, set->k);
        // Pictures follow the slots without gaps, in slot order; unpack_brush insists on the same
        // layout.
        int64_t data = start + kPackedSetHeader + 4 * pictures;
        for (int i = 0; i < pictures; ++i) {
            const int32_t slot = start + kPackedSetHeader + 4 * i;
            // A picture is reached in two steps: the entry holds the offset of the slot, and the
            // slot holds the offset of the picture. For a set whose slots begin at 1000 with k of
            // 2, the entries are 1000, 1004, 1008 and 1012, and the first slot holds 1016.
            put32(b + start + kEntriesField + 4 * i, uint32_t(slot));
            put32(b + slot, uint32_t(data));
            const int32_t n = dab_picture_bytes(reinterpret_cast<const uint8_t*>(set->pictures[i]),
                                                get_ptr_size(set->pictures[i]));
            std::memcpy(b + data, set->pictures[i], size_t(n));
            data += n;
        }
        at = data;
    }
    // The copied bytes must fill the block exactly, or the block is discarded.
    if (at != size) {
        free_handle(block);
        show_text_alert("PenPack: Packing error");
        return nullptr;
    }
    return block;
}

// On true the block belongs to packed_brush and the caller must not free it. On false nothing has
// changed and the caller still owns it.
bool unpack_brush(Handle block) {
    if (!block || !*block) return false;
    const int32_t size = get_handle_size(block);
    if (size < kPackedSetTable) return false;
    const auto* b = reinterpret_cast<const uint8_t*>(*block);
    const int16_t n = get16(b + kSetCountField);
    if (get32(b + kSetTableOffsetField) != uint32_t(kPackedSetTable) || n < 0 ||
        int64_t(kPackedSetTable) + 4 * int64_t(n) > size)
        return false;
    // Every set, slot and picture is checked against the block before anything changes.
    struct checked_set {
        int32_t start;
        int16_t k;
        std::vector<int32_t> pictures;
    };
    std::vector<checked_set> checked;
    // Sets must lie in table order without overlap, the first one after the table. A gap between
    // sets is accepted, a gap between pictures is not.
    int64_t previous_end = kPackedSetTable + 4 * int64_t(n);
    for (int16_t s = 0; s < n; ++s) {
        // Widened from an unsigned 32-bit value, so an offset of 0x80000000 or more stays positive
        // and fails the size test instead of turning negative.
        const int64_t start = get32(b + kPackedSetTable + 4 * s);
        if (start < previous_end || start + kPackedSetHeader > size) return false;
        const int16_t k = get16(b + start + kKField);
        if (k < 0 || k > kLargestK) return false;
        const int pictures = k * k;
        const int64_t slots = start + kPackedSetHeader;
        if (slots + 4 * int64_t(pictures) > size) return false;
        checked_set c{int32_t(start), k, {}};
        int64_t data = slots + 4 * pictures;
        for (int i = 0; i < kSetPictures; ++i) {
            const uint32_t entry = get32(b + start + kEntriesField + 4 * i);
            // All entries are visited, not just the k * k in use, because the unused ones have to
            // be zero.
            if (i >= pictures) {
                if (entry != 0) return false;
                continue;
            }
            if (entry != uint32_t(slots + 4 * i)) return false;
            const int64_t picture = get32(b + entry);
            if (picture != data) return false;
            // The bytes left in the block are the limit, so a picture whose header claims more
            // gives 0 and the block is refused.
            const int32_t bytes = dab_picture_bytes(b + picture, int32_t(size - picture));
            if (bytes == 0) return false;
            c.pictures.push_back(int32_t(picture));
            data += bytes;
        }
        previous_end = data;
        checked.push_back(std::move(c));
    }
    // From here on there is no way to fail, so the previous brush can be let go.
    free_unpacked_sets();
    // A block that is already packed_brush may be unpacked again, so it must not be freed here.
    if (packed_brush && packed_brush != block) free_handle(packed_brush);
    packed_brush = nullptr;
    Rect& well = GetWellBuffRect();
    well = Rect{0, 0, 0, 0};
    dab_max_height = dab_max_width = 0;
    for (const checked_set& c : checked) {
        auto* set = new DabPictureSet{};
        std::memcpy(set->engine, b + c.start, sizeof set->engine);
        set->k = c.k;
        for (size_t i = 0; i < c.pictures.size(); ++i) {
            const uint8_t* picture = b + c.pictures[i];
            set->pictures[i] = reinterpret_cast<Ptr>(const_cast<uint8_t*>(picture));
            const int16_t rows = get16(picture), columns = get16(picture + 2);
            const int16_t origin_row = get16(picture + 4), origin_column = get16(picture + 6);
            dab_max_height = std::max(dab_max_height, rows);
            dab_max_width = std::max(dab_max_width, columns);
            // The picture's rectangle around its origin: 20 rows and 20 columns with origin 10, 10
            // give -10, -10, 10, 10. The well becomes the union of these over all pictures.
            const Rect r{int16_t(-origin_row), int16_t(-origin_column), int16_t(rows - origin_row),
                         int16_t(columns - origin_column)};
            well = rect_is_empty(well) ? r : rect_union(well, r);
        }
        g_unpacked_sets.push_back(set);
    }
    // The table is filled once all sets exist, so its address is final when dab_sets takes it.
    g_unpacked_table = g_unpacked_sets;
    BrushVariant v;
    std::memcpy(static_cast<void*>(&v), b, kStoredVariantBytes);
    // The stored bytes end before these members, so the block has no values for them.
    v.definition_reader = nullptr;
    v.definition_parser = nullptr;
    // Puts back the variant's own flags, version and hash state in place of the packed ones.
    if (std::memcmp(b + kOwnFieldsMarkField, kOwnFieldsMark, sizeof kOwnFieldsMark) == 0) {
        v.dab_flags = get32(b + kOwnFlagsField);
        v.version_number = get16(b + kOwnVersionField);
        v.hash_matched = b[kOwnHashMatchedField] ? 1 : 0;
    }
    current_variant = v;
    uint8_t name[256] = {};
    // A name from current_variant_name wins over the one in the block.
    if (current_variant_name(name)) {
        copy_pstring(current_variant.variant_name, name, sizeof current_variant.variant_name);
    }
    dab_sets = g_unpacked_table.empty() ? nullptr : g_unpacked_table.data();
    dab_set_count = n;
    dab_set_value_a = get16(b + kValueAField);
    dab_set_value_b = get16(b + kValueBField);
    hand_variant_to_engine();
    set_standard_store_level_procs();
    allocate_brush_buffers();
    if (current_variant.pen_control_flags & pen_control_save_colors)
        set_primary_and_secondary_colors(current_variant.foreground_color, current_variant.background_color);
    built_variant = current_variant;
    packed_brush = block;
    return true;
}

void release_packed_brush() {
    // Sets that came from elsewhere are left in use. The comparison has to come before the table
    // is cleared.
    if (dab_sets == g_unpacked_table.data()) {
        dab_sets = nullptr;
        dab_set_count = 0;
    }
    free_unpacked_sets();
    free_handle(packed_brush);
    packed_brush = nullptr;
}

// Succeeds only for a static bristle variant whose single set carries the bristle mark. A false
// return comes before any change, and the caller then builds the brush.
bool take_engine_dab() {
    BrushDab* dab = current_brush_dab();
    const auto* table = static_cast<DabPictureSet* const*>(dab_sets);
    if (!dab || current_variant.dab_type != dab_static_bristle || dab_set_count != 1 || !table || !table[0] ||
        table[0]->k != 1 || std::memcmp(table[0]->engine, kBristleMark, sizeof kBristleMark) != 0)
        return false;
    const auto* picture = reinterpret_cast<const uint8_t*>(table[0]->pictures[0]);
    const int16_t side = get16(picture), row_bytes = get16(picture + 2);
    // With row bytes equal to side * 4, the size unpack_brush checked covers the side * side
    // floats copied below.
    if (side <= 0 || side > kMaxBristleSide || row_bytes != side * 4) return false;
    dab->dab_type = current_variant.dab_type;
    dab->profile = current_variant.profile;
    dab->radius = std::max(current_variant.radius, 0.0f);
    dab->captured.clear();
    dab->captured_rows = dab->captured_cols = 0;
    dab->bristle_side = side;
    dab->bristles.resize(size_t(side) * size_t(side));
    // The texture is copied, so the dab does not depend on the packed block afterwards.
    std::memcpy(dab->bristles.data(), picture + kPictureHeader, dab->bristles.size() * 4);
    dab->built = true;
    // The sets were the engine's dab, not pictures it reads.
    dab_sets = nullptr;
    // With no sets in use, the next pack_current_brush releases the block and packs the dab's
    // texture afresh.
    dab_set_count = 0;
    hand_variant_to_engine();
    set_pen_type();
    return true;
}

// Returns 0 when the brush was stored or is of a kind that is not kept, and 1 when the build was
// declined, or packing or storing failed.
int16_t store_current_brush(const TQXString& path) {
    constexpr int16_t kBuildFirstAlert = 3;
    if (close_all_flag || current_variant.version_number == 0 || current_variant.dab_type > dab_captured ||
        current_variant.stroke_type == stroke_image_hose)
        return 0;
    if (brush_needs_build()) {
        // Any answer but 1 leaves the brush unbuilt and the file untouched.
        if (run_alert_variant3(kBuildFirstAlert) != 1) return 1;
        hand_variant_to_engine();
        build_brush(dab_handle(), true);
        build_brush_if_needed();
    }
    bool reused = false;
    Handle block = pack_current_brush(&reused);
    if (!block) {
        // An earlier entry for this path goes even when packing fails, so it cannot be loaded in
        // place of the changed brush.
        prebuilt_brush_remove(path);
        return 1;
    }
    prebuilt_brush_remove(path);
    // Without an open prebuilt brush file nothing is stored, and the result is 1.
    const bool stored = prebuilt_brush_file &&
                        prebuilt_brush_file->Store(block, brush_path_key(path.StrGet()), path.StrGet()) >= 0;
    // The block the brush lives in stays its block; a new one was only for the file.
    if (reused) {
        // Unpacking may replace the variant's name with the one from current_variant_name, so the
        // name is held over the call.
        uint8_t name[sizeof current_variant.variant_name];
        std::memcpy(name, current_variant.variant_name, sizeof name);
        unpack_brush(block);
        std::memcpy(current_variant.variant_name, name, sizeof name);
    } else
        free_handle(block);
    return stored ? 0 : 1;
}

// Returns 0 only when the brush came from the stored block. After a 1, the variant has been read
// again from its files.
int16_t load_prebuilt_brush(const TQXString& path) {
    release_captured_dab();
    Handle block = prebuilt_brush_load(path);
    if (!block) {
        built_variant.radius = 0;
        built_variant.min_radius_fraction = 0;
        report_error(message_out_of_memory);
        // The chosen variant is read from its files instead: the brush in hand is never the one before.
        reload_current_variant();
        return 1;
    }
    const auto* v = reinterpret_cast<const BrushVariant*>(*block);
    // The size is tested before the flags are read. write_variant sets this flag in the stored
    // variant whatever the brush's own flags are.
    const bool new_format = get_handle_size(block) >= kPackedSetTable && (v->dab_flags & dab_flag_new_format);
    if (!new_format || !unpack_brush(block)) {
        // An older entry or a damaged block: read the variant from its files and keep it anew.
        free_handle(block);
        // The old entry is removed and the variant reloaded before storing, so the new entry is
        // made from the files and not from the rejected block.
        prebuilt_brush_remove(path);
        reload_current_variant();
        store_current_brush(path);
        return 1;
    }
    if (current_variant.dab_type == dab_captured) load_captured_dab_picture();
    hand_variant_to_engine();
    // The sets must already be unpacked here. Only a brush that did not bring its bristle texture
    // along is built again.
    if (!take_engine_dab()) build_brush(dab_handle(), true);
    return 0;
}
