/*
 * Manages plane slots, small records that share a counted block pointing to a tile database. A
 * slot is filled through wrap_plane_slot, copied with acquire_database_ref and given up with
 * release_database_ref or dispose_database_ref, while slot_database is the checked way to the
 * database. The other functions answer questions about a layer's kind, transform and children.
 */
#include "Pictures/picture.h"

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"

bool wrap_plane_slot(picture_database& slot, IPictureDatabase* db, picture* owner, uint8_t owns) {
    // The slot is overwritten without a release, so a block it still held would never be counted
    // down; callers release it first.
    slot = picture_database{};
    if (db == nullptr) return false;
    // A database that could not make its tile array is freed here, so a slot never holds one that
    // cannot be read.
    if (!db->IsValid()) {
        delete db;
        return false;
    }
    auto* block = reinterpret_cast<database_block*>(alloc_ptr_clear(sizeof(database_block)));
    if (block == nullptr) {
        db->dispose_database();
        return false;
    }
    block->db = db;
    block->refs = 1;
    slot.block = block;
    slot.owns = owns;
    slot.owner = owner;
    return true;
}

bool make_plane_slot(picture_database& slot, picture* owner, int16_t height, int16_t width, uint32_t fill,
                     int32_t data_type, double min, double max) {
    // The order changes here: height comes first in this function, width first in
    // CreatePictureDatabase.
    return wrap_plane_slot(slot,
                           RIP_instance().CreatePictureDatabase(width, height, fill,
                                                                static_cast<tile_data_type>(data_type), min, max),
                           owner, 1);
}

bool make_plane_slot_like(picture_database& slot, const picture_database& like, picture* owner, int16_t width,
                          int16_t height) {
    // The slot is emptied before the pattern is read, so slot and like must not be the same
    // record.
    slot = picture_database{};
    IPictureDatabase* pattern = slot_database(like);
    if (pattern == nullptr) return false;
    return wrap_plane_slot(slot, RIP_instance().CreatePictureDatabase(width, height, pattern), owner, like.owns);
}

bool is_pixel_layer_kind(int16_t kind) {
    return kind == picture_kind_pixel || kind == picture_kind_water_color || kind == picture_kind_liquid_ink;
}

bool has_pending_transform(const picture* layer) {
    return layer != nullptr && layer->kind == picture_kind_pixel && layer->tile_aligned && layer->transform_mode > 0;
}

bool database_is_valid(const picture_database& slot) {
    // A block can outlive its database: db is null once dispose_database_ref has run through
    // another slot.
    return slot.block != nullptr && slot.block->db != nullptr && slot.block->db->IsValid();
}

IPictureDatabase* slot_database(const picture_database& slot) {
    return database_is_valid(slot) ? slot.block->db : nullptr;
}

// The copy keeps the owner and owns values of the original, and each copy needs one release of its
// own.
picture_database acquire_database_ref(const picture_database& slot) {
    if (slot.block) ++slot.block->refs;
    return slot;
}

void release_database_ref(picture_database& slot) {
    database_block* block = slot.block;
    // Cleared first, so releasing the same slot twice counts down once.
    slot.block = nullptr;
    if (block == nullptr) return;
    if (--block->refs > 0) return;
    if (block->db != nullptr) {
        if (block->db->IsValid())
            block->db->dispose_database();
        else
            delete block->db;
        block->db = nullptr;
    }
    free_ptr(reinterpret_cast<Ptr>(block));
}

void dispose_database_ref(picture_database& slot) {
    // Ends the database even while others hold the block. With refs at 2, db becomes null and refs
    // drops to 1; the other holder then gets null from slot_database, and its release frees the
    // block.
    if (slot.block && slot.block->db && slot.block->db->IsValid()) {
        slot.block->db->dispose_database();
        slot.block->db = nullptr;
    }
    release_database_ref(slot);
}

list_node* layer_children(layer_header* layer) {
    if (layer == nullptr) return nullptr;
    if (layer->kind == picture_kind_group) return &static_cast<layer_group*>(layer)->children;
    if (is_pixel_layer_kind(layer->kind)) return &static_cast<picture*>(layer)->children;
    return nullptr;
}
