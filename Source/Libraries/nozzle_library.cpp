/*
 * Turns stored library items into the image hose's nozzle and documents into stored items. A load
 * runs from the library record through pixels and grid settings to a new canvas, which the hose
 * must accept before it replaces the one in g_nozzle; adding and checking out copy pixels the
 * other way. The hose is reached through the hooks in g_hose, so loading, describing and adding
 * fail until those are installed. The selector calls back into load_nozzle when a nozzle is
 * chosen, and is refilled after the library's contents change here.
 */
#include "Libraries/nozzle_library.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/held_block_library.h"
#include "Libraries/library_files.h"
#include "Libraries/library_kinds.h"
#include "Libraries/library_nozzle_picture.h"
#include "Libraries/material_choices.h"
#include "Libraries/material_library_startup.h"
#include "Libraries/mip.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kNozzleUnusable = 334; // of the message list
constexpr int16_t kNozzleUntitledName = 6;

// The library's current nozzle: where it came from and the picture it made, which the library owns.
struct nozzle_choice {
    Str255 library{};
    Str255 name{};
    canvas* pic = nullptr;
};
nozzle_choice g_nozzle;
// All null until set_nozzle_hose_hooks is called, which is why a hook is tested before it is used.
nozzle_hose_hooks g_hose{};
CLibraryItemSelector* g_nozzle_selector = nullptr;

PortfolioDataFile* held_item() {
    return ContentsManager::Instance()->nozzlePortfolio;
}

// A canvas of the stored pixels, named as the item; null without memory.
canvas* canvas_of(const uint32_t* px, int32_t w, int32_t h, int32_t row_pixels, ConstStringPtr name) {
    file_reference file{};
    copy_pstring(file.name, name, sizeof file.name);
    // The height goes first, and both sides are narrowed to 16 bits, so a caller must have checked
    // that they fit.
    canvas* c = new_canvas(int16_t(h), int16_t(w), &file, 0xFFFFFFFFu, false);
    IPictureDatabase* db = c ? slot_database(c->image_plane) : nullptr;
    if (!db) {
        if (c) dispose_picture(c);
        return nullptr;
    }
    for (int32_t y = 0; y < h; ++y)
        db->pb_put(int16_t(y), 0, int16_t(w), px + size_t(y) * size_t(row_pixels));
    return c;
}

// The reduced copies of every item of the grid, averaged by coverage, all built at once.
void attach_reduced_copies(canvas* c, const nozzle_item_grid& grid) {
    // The item sizes must not be 0 here; load_nozzle gets them from nozzle_grid_from_settings,
    // which refuses that. A canvas 200 wide and 120 high with items 50 wide and 40 high gives 4
    // across and 3 down.
    const int32_t across = c->width / grid.item_width, down = c->height / grid.item_height;
    auto* mip = new (std::nothrow) Mip;
    if (mip && across > 0 && down > 0 && mip->Prepare(c, true, across, down)) mip->BuildAll(nullptr);
    delete c->mip;
    // Attached even when Prepare fails, since such a Mip still serves level 0. If the Mip itself
    // could not be allocated, the canvas is left with null.
    c->mip = mip;
}

// The canvas's pixels as packed rows, width words to a row. An empty vector tells the caller that
// there was no pixel database or no memory.
std::vector<uint32_t> image_pixels(canvas* c) {
    std::vector<uint32_t> px;
    IPictureDatabase* db = c ? slot_database(c->image_plane) : nullptr;
    if (!db) return px;
    try {
        px.resize(size_t(c->width) * size_t(c->height));
    } catch (const std::bad_alloc&) {
        px.clear();
        return px;
    }
    for (int16_t y = 0; y < c->height; ++y)
        db->pb_get(y, 0, c->width, px.data() + size_t(y) * size_t(c->width));
    return px;
}

} // namespace

// Packs two 16-bit values to a word, the first in the high half. Counts 12, 3, 1 give settings[1]
// = 0x000C0003 and settings[2] = 1; items 40 high and 50 wide give settings[3] = 0x00280032.
// nozzle_grid_from_settings must unpack in the same order, or stored items no longer load.
void nozzle_grid_settings(const nozzle_item_grid& grid, uint32_t settings[4]) {
    settings[0] = uint32_t(uint16_t(grid.ranks));
    settings[1] = uint32_t(uint16_t(grid.count[0])) << 16 | uint16_t(grid.count[1]);
    settings[2] = uint16_t(grid.count[2]);
    settings[3] = uint32_t(uint16_t(grid.item_height)) << 16 | uint16_t(grid.item_width);
}

bool nozzle_grid_from_settings(const uint32_t settings[4], nozzle_item_grid* grid) {
    // Every field is a positive 16-bit value; anything past one is a damaged item.
    const uint32_t fields[6] = {settings[0], settings[1] >> 16, settings[1] & 0xFFFFu,
                                settings[2], settings[3] >> 16, settings[3] & 0xFFFFu};
    // A value above 0x7FFF would turn negative as an int16_t, and a 0 size would later be a
    // divisor. The grid is written after all the tests, so a refusal leaves the caller's grid as
    // it was.
    for (uint32_t f : fields)
        if (f < 1 || f > 0x7FFF) return false;
    if (fields[0] > 3) return false;
    grid->ranks = int16_t(fields[0]);
    for (int k = 0; k < 3; ++k)
        grid->count[k] = int16_t(fields[1 + k]);
    grid->item_height = int16_t(fields[4]);
    grid->item_width = int16_t(fields[5]);
    return true;
}

void set_nozzle_hose_hooks(const nozzle_hose_hooks& hooks) {
    g_hose = hooks;
}

library_file* nozzle_library_file() {
    PortfolioDataFile* item = held_item();
    return item ? item->GetLibrary() : nullptr;
}

ConstStringPtr nozzle_library_name() {
    return g_nozzle.library;
}

ConstStringPtr nozzle_name() {
    return g_nozzle.name;
}

canvas* library_nozzle_picture() {
    return g_nozzle.pic;
}

bool open_nozzle_library_and_selector(ConstStringPtr name, int16_t volume, int32_t folder) {
    if (!open_nozzle_library(name, volume, folder)) return false;
    reload_nozzle_selector();
    return true;
}

bool load_nozzle(ConstStringPtr name) {
    library_file* library = nozzle_library_file();
    if (!library || !name || name[0] == 0) return false;
    const library_position at = locate_library_item(library, name);
    if (at.block == -1) return false;
    library_item_record item;
    std::vector<uint32_t> px;
    nozzle_item_grid grid;
    // The order matters: the record is filled by the read, its sides are held to the canvas limit
    // before canvas_of narrows them, and the settings are unpacked last.
    if (!read_library_picture_item(library, at, &item, &px) || item.width > max_canvas_side ||
        item.height > max_canvas_side || !nozzle_grid_from_settings(item.settings, &grid)) {
        report_error(kNozzleUnusable);
        return false;
    }
    canvas* c = canvas_of(px.data(), item.width, item.height, item.width, name);
    if (!c) {
        report_error(message_out_of_memory);
        return false;
    }
    // The hose reads the item's description into its own state; a grid that does not fit is refused
    // there, and the hose keeps the nozzle it had.
    if (!g_hose.use || !g_hose.use(c, grid)) {
        dispose_picture(c);
        report_error(kNozzleUnusable);
        return false;
    }
    attach_reduced_copies(c, grid);
    // The hose has already taken the new picture, so the old one can be freed. Since the names are
    // also set after the last possible failure, a refused load leaves g_nozzle describing the
    // earlier nozzle.
    canvas* old = g_nozzle.pic;
    g_nozzle.pic = c;
    if (old) dispose_picture(old);
    copy_pstring(g_nozzle.name, name);
    copy_pstring(g_nozzle.library, library->name);
    return true;
}

bool describes_nozzle(const canvas* doc) {
    nozzle_item_grid grid;
    return doc && g_hose.grid_of && g_hose.grid_of(doc, &grid);
}

bool add_nozzle_from_document(canvas* doc, ConstStringPtr name) {
    library_file* library = nozzle_library_file();
    nozzle_item_grid grid;
    if (!library || !doc || !name || !g_hose.grid_of || !g_hose.grid_of(doc, &grid)) return false;
    const std::vector<uint32_t> px = image_pixels(doc);
    if (px.empty()) return false;
    uint32_t settings[4] = {};
    nozzle_grid_settings(grid, settings);
    // The document's width is passed again as the row length because image_pixels packs its rows
    // without gaps.
    if (!store_library_picture_item(library, name, doc->width, doc->height, px.data(), doc->width, settings))
        return false;
    reload_nozzle_selector();
    return true;
}

canvas* nozzle_document() {
    canvas* pic = g_nozzle.pic;
    if (!pic) return nullptr;
    // The pixels are copied so that the new document does not depend on the library's picture,
    // which the next load frees.
    const std::vector<uint32_t> px = image_pixels(pic);
    if (px.empty()) return nullptr;
    Str255 untitled{};
    get_indexed_pstring(untitled, kMessageList, kNozzleUntitledName);
    canvas* c = canvas_of(px.data(), pic->width, pic->height, pic->width, untitled);
    if (!c) return nullptr;
    // The document describes its grid as the nozzle did, so that it loads as a nozzle once saved.
    if (pic->note) {
        ensure_layer_note(c);
        // The note starts with its length byte, so length + 1 bytes carry it whole.
        if (c->note) std::memcpy(c->note, pic->note, size_t(pic->note[0]) + 1);
    }
    return c;
}

void release_library_nozzle() {
    // The hose must let go before the picture is freed, or it would be left with a pointer to
    // freed memory.
    if (g_nozzle.pic && g_hose.drop) g_hose.drop(g_nozzle.pic);
    if (g_nozzle.pic) dispose_picture(g_nozzle.pic);
    g_nozzle.pic = nullptr;
    g_nozzle.name[0] = 0;
}

CLibraryItemSelector* get_nozzle_selector() {
    // The callbacks ask for the held library each time they run, so the selector follows a change
    // of library without being made again.
    return library_item_selector(
        g_nozzle_selector,
        {[] { return library_item_names(nozzle_library_file()); },
         [](ConstStringPtr name) { return library_item_cell(nozzle_library_file(), name, kLibraryCellSide); },
         load_nozzle, nozzle_name, kElementCurrentNozzle, library_kind_nozzle});
}

void delete_nozzle_selector() {
    delete g_nozzle_selector;
    // Null marks the selector as not made, so a later reload does nothing instead of using a freed
    // object.
    g_nozzle_selector = nullptr;
}

void reload_nozzle_selector() {
    if (g_nozzle_selector) g_nozzle_selector->Reload();
}

bool select_nozzle_by_name(ConstStringPtr name) {
    CLibraryItemSelector* selector = get_nozzle_selector();
    return selector && selector->ChooseByName(name);
}

void select_nozzle_by_index(int16_t index) {
    if (CLibraryItemSelector* selector = get_nozzle_selector()) selector->ChooseByIndex(index);
}
