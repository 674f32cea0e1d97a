#include "Libraries/pattern_library.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/generated_patterns.h"
#include "Libraries/held_block_library.h"
#include "Libraries/library_files.h"
#include "Libraries/material_choices.h"
#include "Libraries/mip.h"
#include "Libraries/library_choice_scripts.h"
#include "Libraries/library_kinds.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_token.h"

namespace {

constexpr int16_t kPatternSelectorRows = 5;
constexpr int16_t kPatternUntitledName = 6; // of the message list
constexpr int32_t kUnitScale = 1 << 16, kLeastScale = 1 << 12, kMostScale = 16 << 16;
constexpr OSType kPatternFileType = 0x5041544C; // 'PATL'
constexpr int32_t kFillWithPattern = 2;         // of "Fill With"
constexpr uint16_t kPatternScaleSlot = 76;

// The current pattern: where it came from, its stored pixels and the picture made of them at its scale.
struct pattern_choice {
    Str255 library{};
    Str255 name{};
    int32_t width = 0, height = 0; // stored
    uint32_t settings[4]{};
    std::vector<uint32_t> pixels; // stored, row by row
    picture* pic = nullptr;       // owned, with its Mip
};
pattern_choice g_pattern;

CPatternSelector* g_pattern_selector = nullptr;
pattern_window_proc g_window_opener = nullptr;
pattern_clone_source_hooks g_clone_source{};

bool pattern_is_clone_source() {
    return g_pattern.pic != nullptr && g_clone_source.is_source != nullptr &&
           g_clone_source.is_source(g_pattern.pic);
}

void refresh_pattern_clone_source() {
    if (pattern_is_clone_source() && g_clone_source.use) g_clone_source.use(g_pattern.pic);
}

PortfolioDataFile* held_item() {
    return ContentsManager::Instance()->patternPortfolio;
}

int32_t held_scale(int32_t scale) {
    return std::clamp(scale, kLeastScale, kMostScale);
}

// A picture of the pixels with its tiling and its reduced copies built at once; null without memory.
picture* pattern_picture_of(const std::vector<uint32_t>& px, int32_t w, int32_t h,
                            const uint32_t settings[4]) {
    picture* pic = new_picture(int16_t(h), int16_t(w), 0);
    IPictureDatabase* db = pic ? slot_database(pic->image_plane) : nullptr;
    if (!db) {
        if (pic) dispose_picture(pic);
        return nullptr;
    }
    for (int32_t y = 0; y < h; ++y)
        db->pb_put(int16_t(y), 0, int16_t(w), px.data() + size_t(y) * w);
    const uint32_t kind = settings[kPatternSettingKind] <= 2 ? settings[kPatternSettingKind] : 0;
    pic->wrap_on = 1;
    pic->wrap_kind = int16_t(kind + 1);
    // The offset is kept as a fraction of the side it shifts, so it follows the scale.
    const int32_t side = kind == 1 ? h : kind == 2 ? w : 0;
    const uint32_t fraction = std::min<uint32_t>(settings[kPatternSettingOffset], kUnitScale);
    pic->brick_shift = uint16_t((int64_t(fraction) * side + 0x8000) >> 16);
    auto* mip = new (std::nothrow) Mip;
    if (mip && mip->Prepare(pic, false, 1, 1)) mip->BuildAll(nullptr);
    pic->mip = mip;
    return pic;
}

void drop_picture() {
    if (g_pattern.pic) dispose_picture(g_pattern.pic);
    g_pattern.pic = nullptr;
}

// The picture of the stored pixels; the old one stays when it cannot be made. Readers apply the pattern
// scale as they sample it (its reduced copies serve every reduction).
bool rebuild_picture() {
    picture* pic =
        pattern_picture_of(g_pattern.pixels, g_pattern.width, g_pattern.height, g_pattern.settings);
    if (!pic) {
        report_error(message_out_of_memory);
        return false;
    }
    // A clone source reading the old picture is moved to the new one before the old goes.
    const bool was_clone_source = pattern_is_clone_source();
    drop_picture();
    g_pattern.pic = pic;
    if (was_clone_source) use_pattern_as_clone_source(pic);
    return true;
}

// The 30 x 30 cell of an item's 32 x 32 thumbnail (its middle), every pixel opaque.
} // namespace

library_file* pattern_library_file() {
    PortfolioDataFile* item = held_item();
    return item ? item->GetLibrary() : nullptr;
}

ConstStringPtr pattern_library_name() {
    return g_pattern.library;
}

ConstStringPtr pattern_name() {
    return g_pattern.name;
}

int32_t current_pattern_width() {
    return g_pattern.pic ? g_pattern.width : 0;
}

int32_t current_pattern_height() {
    return g_pattern.pic ? g_pattern.height : 0;
}

bool current_pattern_row(int32_t y, int32_t x, int32_t count, uint32_t* out) {
    const int32_t w = g_pattern.width, h = g_pattern.height;
    if (!g_pattern.pic || !out || w <= 0 || h <= 0 || g_pattern.pixels.size() < size_t(w) * size_t(h))
        return false;
    const uint32_t* line = g_pattern.pixels.data() + size_t(((y % h) + h) % h) * size_t(w);
    for (int32_t i = 0, column = ((x % w) + w) % w; i < count; ++i, column = column + 1 == w ? 0 : column + 1)
        out[i] = line[column] & 0x00FFFFFFu;
    return true;
}

int32_t get_pattern_scale() {
    return g_material_scales.pattern_scale;
}

bool open_pattern_library(ConstStringPtr name, int16_t volume, int32_t folder) {
    library_file* library = hold_block_library(held_item(), name, volume, folder, kPatternFileType);
    if (!library) return false;
    std::memcpy(g_pattern.library, name, size_t(name[0]) + 1);
    // The current pattern stays when the new library holds one of its name; else the first is loaded.
    const bool kept = g_pattern.name[0] != 0 && locate_library_item(library, g_pattern.name).block != -1 &&
                      load_pattern(g_pattern.name, g_material_scales.pattern_scale);
    if (!kept) {
        const std::vector<std::vector<uint8_t>> names = library_item_names(library);
        if (names.empty() || !load_pattern(names.front().data(), kUnitScale)) release_current_pattern();
    }
    reload_pattern_selector();
    return true;
}

bool open_pattern_library_at_start(ConstStringPtr name, int16_t volume, int32_t folder) {
    if (!open_pattern_library(name, volume, folder)) return false;
    library_file* library = pattern_library_file();
    // A first run's library is empty: it starts with the generated patterns, the first of them current.
    if (library && library->item_count == 0 && !library->read_only) {
        (void)store_generated_patterns(library);
        const std::vector<std::vector<uint8_t>> names = library_item_names(library);
        if (!names.empty()) (void)load_pattern(names.front().data(), kUnitScale);
        reload_pattern_selector();
    }
    return true;
}

bool load_pattern(ConstStringPtr name, int32_t scale) {
    library_file* library = pattern_library_file();
    if (!library || !name || name[0] == 0) return false;
    const library_position at = locate_library_item(library, name);
    if (at.block == -1) return false;
    library_item_record item;
    std::vector<uint32_t> px;
    if (!read_library_picture_item(library, at, &item, &px)) return false;
    if (item.width > max_canvas_side || item.height > max_canvas_side) return false;
    pattern_choice before;
    before.width = g_pattern.width;
    before.height = g_pattern.height;
    std::copy(std::begin(g_pattern.settings), std::end(g_pattern.settings), before.settings);
    before.pixels.swap(g_pattern.pixels);
    g_pattern.width = item.width;
    g_pattern.height = item.height;
    std::copy(std::begin(item.settings), std::end(item.settings), g_pattern.settings);
    g_pattern.pixels.swap(px);
    if (!rebuild_picture()) {
        g_pattern.width = before.width;
        g_pattern.height = before.height;
        std::copy(std::begin(before.settings), std::end(before.settings), g_pattern.settings);
        g_pattern.pixels.swap(before.pixels);
        return false;
    }
    std::memcpy(g_pattern.name, name, size_t(name[0]) + 1);
    std::memcpy(g_pattern.library, library->name, size_t(library->name[0]) + 1);
    g_material_scales.pattern_scale = held_scale(scale);
    refresh_pattern_clone_source();
    // The Patterns palette shows the new pattern and its name.
    set_element_text(kElementPatternName, g_pattern.name, false);
    redraw_element(kElementCurrentPattern, false);
    return true;
}

void release_current_pattern() {
    if (pattern_is_clone_source() && g_clone_source.use) g_clone_source.use(nullptr);
    drop_picture();
    g_pattern.name[0] = 0;
    g_pattern.width = g_pattern.height = 0;
    g_pattern.pixels.clear();
    g_material_scales.pattern_scale = kUnitScale;
}

bool add_pattern_from_rect(canvas* doc, const Rect& area, ConstStringPtr name) {
    library_file* library = pattern_library_file();
    IPictureDatabase* plane = doc ? slot_database(doc->image_plane) : nullptr;
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    if (!library || !plane || !name || w <= 0 || h <= 0 || area.left < 0 || area.top < 0 ||
        area.right > doc->width || area.bottom > doc->height)
        return false;
    std::vector<uint32_t> px;
    try {
        px.resize(size_t(w) * size_t(h));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    for (int32_t y = 0; y < h; ++y)
        plane->pb_get(int16_t(area.top + y), area.left, int16_t(w), px.data() + size_t(y) * w);
    const uint32_t settings[4] = {0, 0, 0, 0};
    if (!store_library_picture_item(library, name, w, h, px.data(), w, settings)) return false;
    if (!load_pattern(name, kUnitScale)) return false;
    reload_pattern_selector();
    return true;
}

canvas* pattern_document() {
    if (!g_pattern.pic) return nullptr;
    const int32_t w = g_pattern.width, h = g_pattern.height;
    file_reference file{};
    get_indexed_pstring(file.name, kMessageList, kPatternUntitledName);
    canvas* c = new_canvas(int16_t(h), int16_t(w), &file, 0xFFFFFFFFu, false);
    IPictureDatabase* db = c ? slot_database(c->image_plane) : nullptr;
    if (!db) {
        if (c) dispose_picture(c);
        return nullptr;
    }
    for (int32_t y = 0; y < h; ++y)
        db->pb_put(int16_t(y), 0, int16_t(w), g_pattern.pixels.data() + size_t(y) * w);
    // The document keeps the pattern's tiling, so that painting it and defining it again wrap alike.
    c->wrap_on = g_pattern.pic->wrap_on;
    c->wrap_kind = g_pattern.pic->wrap_kind;
    c->brick_shift = g_pattern.pic->brick_shift;
    auto* mip = new (std::nothrow) Mip;
    if (mip && mip->Prepare(c, false, 1, 1)) mip->BuildAll(nullptr);
    c->mip = mip;
    return c;
}

void set_pattern_window_opener(pattern_window_proc proc) {
    g_window_opener = proc;
}

void use_document_as_pattern_source(canvas* document) {
    if (!document) return;
    document->wrap_on = 1;
    if (g_clone_source.use_document) g_clone_source.use_document(document);
}

bool open_pattern_document_window(canvas* c) {
    return c != nullptr && g_window_opener != nullptr && g_window_opener(c);
}

void set_pattern_clone_source_hooks(const pattern_clone_source_hooks& hooks) {
    g_clone_source = hooks;
}

CPatternSelector::CPatternSelector() : CDropDownListControl(kPatternSelectorRows) {}

void CPatternSelector::ItemChosen() {
    const unsigned char* name = current >= 0 && current < count ? GetItemName(current) : nullptr;
    if (name && name[0] > 0 && load_pattern(name, kUnitScale)) {
        set_element_value(kElementFillWith, kFillWithPattern, false);
        redraw_element(kElementFillPreview, false);
        record_library_choice(library_kind_pattern, nullptr);
    }
    redraw_element(kElementCurrentPattern, false);
}

void CPatternSelector::LoadItems() {
    DeleteItems();
    count = 0;
    library_file* library = pattern_library_file();
    if (!library) return;
    for (const std::vector<uint8_t>& name : library_item_names(library)) {
        pixel_handle cell = library_item_cell(library, name.data(), kLibraryCellSide);
        auto* item = new (std::nothrow) CellInfo(cell, name.data());
        if (!item) {
            free_handle(cell);
            continue;
        }
        if (AppendItem(item)) ++count;
    }
    if (current < 0 || current >= count) current = 0;
}

CPatternSelector* get_pattern_selector() {
    if (!g_pattern_selector) {
        g_pattern_selector = new (std::nothrow) CPatternSelector;
        reload_pattern_selector();
    }
    return g_pattern_selector;
}

void delete_pattern_selector() {
    delete g_pattern_selector;
    g_pattern_selector = nullptr;
}

void reload_pattern_selector() {
    if (!g_pattern_selector) return;
    g_pattern_selector->LoadItems();
    if (g_pattern.name[0] > 0) (void)g_pattern_selector->SelectItemByName(g_pattern.name);
}

bool select_pattern_by_name(ConstStringPtr name) {
    CPatternSelector* selector = get_pattern_selector();
    if (!selector || !name || name[0] == 0 || !selector->SelectItemByName(name)) return false;
    selector->CommitChoice();
    return true;
}

// The selector's and the scale's entry points that the palettes and commands call.
void select_pattern_by_index(int16_t index) {
    CPatternSelector* selector = get_pattern_selector();
    if (!selector || index < 0 || index >= selector->Count() || !selector->SetCurrentItem(index)) return;
    selector->CommitChoice();
}

void set_pattern_scale(int32_t value) {
    g_material_scales.pattern_scale = held_scale(value);
    set_element_value(kElementPatternScale, g_material_scales.pattern_scale, false);
}

void commit_pattern_scale() {
    // The pattern is read again at the scale: a clone source over it takes its new corners.
    refresh_pattern_clone_source();
    redraw_element(kElementPatternPreview, false);
    record_long_value(kPatternScaleSlot, g_material_scales.pattern_scale);
    set_element_value(kElementPatternScale, g_material_scales.pattern_scale, false);
}

picture* current_pattern_picture() {
    return g_pattern.pic;
}

void use_pattern_as_clone_source(picture* pattern) {
    if (!pattern) return;
    pattern->wrap_on = 1;
    if (g_clone_source.use) g_clone_source.use(pattern);
}
