/*
 * Builds the category and variant drop-down lists from the brush library's user and program
 * folders, and draws and stores variant pictures that are missing. Each fill empties the control,
 * tries the lists kept in variant_tree, and reads the folders only when that gives nothing,
 * storing clones so that the control and the tree own separate items. Filling the variants then
 * restores the choice stored for the category and commits it. The two selectors are created on
 * first request, and the variant selector's pointer must be set before its list loads, as making
 * pictures depends on it.
 */
#include "Brushes/brush_selectors.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "Brushes/brush_library.h"
#include "Brushes/current_variant.h"
#include "Brushes/tool_variants.h"
#include "Brushes/variant_saving.h"
#include "Controls/alerts.h"
#include "Controls/pixmap32.h"
#include "Controls/progress_display.h"
#include "Palettes/custom_palette_commands.h"
#include "DocumentWindows/pixel_handles.h"
#include "Pictures/layer_pictures.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"

namespace {

constexpr int16_t kIconSide = 30;
constexpr int16_t kListRows = 19;
constexpr int16_t message_icon_size = 630;
constexpr int16_t kSelectorTexts = 800;
constexpr int16_t kMakingThumbnailsText = 26;

CBrushSelector* brush_selector = nullptr;
CVariantSelector* variant_selector = nullptr;

// A JPEG of exactly rows x columns pixels as a pixel block; null for any other picture or a failed read.
pixel_handle read_picture_block(const TQXString& path, int16_t rows, int16_t columns, bool* wrong_size) {
    Handle pixels = nullptr;
    int32_t width = 0, height = 0;
    if (read_pixels_jpeg(path, &pixels, &width, &height, false) != 0 || !pixels) return nullptr;
    pixel_handle block = nullptr;
    // The caller's flag is set here but never cleared, so it must start false. For a 30 by 30 icon
    // the read has to give at least 30 * 30 * 4 = 3600 bytes, or the copy below would run past the
    // handle.
    const int32_t bytes = int32_t(rows) * columns * 4;
    if (width == columns && height == rows && get_handle_size(pixels) >= bytes) {
        block = new_pixel_handle(rows, columns);
        // A pixel block begins with its bounds rectangle, so the pixels go in after it.
        if (block) std::memcpy(*block + sizeof(Rect), *pixels, size_t(bytes));
    } else if (wrong_size) {
        *wrong_size = true;
    }
    free_handle(pixels);
    return block;
}

// Tries the user folder before the program folder and takes the first picture of the exact size,
// so a user picture that is unreadable or of another size gives way to the shipped one, unless the
// loop stops at the user's own variant. The caller owns the block.
pixel_handle variant_picture(const uint8_t* category, const uint8_t* variant, bool stroke, int16_t rows,
                             int16_t columns) {
    const uint8_t* library = brush_library_state.library_name;
    for (int16_t root : {kUserRoot, kProgramRoot}) {
        TQXString1023 path;
        const bool built = stroke ? variant_stroke_path(library, category, variant, path, root)
                                  : variant_nib_path(library, category, variant, path, root);
        if (!built) continue;
        if (pixel_handle block = read_picture_block(path, rows, columns, nullptr)) return block;
        // A variant of the user's own has no shipped picture to fall back on.
        if (root == kUserRoot && variant_in_user_library(library, category, variant, false)) break;
    }
    return nullptr;
}

using CellItems = std::vector<CDropDownListControl::CellInfo*>;
constexpr size_t kTreeKeys = 6;
std::map<std::string, CellItems>* variant_tree = nullptr;

void free_items(CellItems* items) {
    for (CDropDownListControl::CellInfo* item : *items)
        delete item;
    items->clear();
}

// Appends copies of the first n items to out; false (out as it was) when memory is short.
bool clone_items(const CellItems& from, size_t n, CellItems* out) {
    // The clones gather in a list of their own and join out in one insertion at the end, so each
    // failure before that has only them to free.
    CellItems made;
    for (size_t i = 0; i < n && i < from.size(); ++i) {
        CDropDownListControl::CellInfo* copy = from[i] ? from[i]->Clone() : nullptr;
        if (!copy) {
            free_items(&made);
            return false;
        }
        try {
            made.push_back(copy);
        } catch (const std::bad_alloc&) {
            delete copy;
            free_items(&made);
            return false;
        }
    }
    try {
        out->insert(out->end(), made.begin(), made.end());
    } catch (const std::bad_alloc&) {
        free_items(&made);
        return false;
    }
    return true;
}

// The number of items appended, -1 when the key is not kept (or memory is short).
int16_t take_cached(const std::string& key, CellItems* out) {
    if (!variant_tree) return -1;
    const auto found = variant_tree->find(key);
    if (found == variant_tree->end() || !clone_items(found->second, found->second.size(), out)) return -1;
    // An empty list that is kept gives 0, which differs from -1: the caller then skips reading the
    // folders.
    return int16_t(found->second.size());
}

void keep_cached(const std::string& key, const CellItems& items, int16_t n) {
    // Made on first use; a refused allocation is the allocation-failure exception.
    if (!variant_tree) variant_tree = new std::map<std::string, CellItems>;
    // Cloned before the kept lists are touched, so a shortage of memory leaves a list already kept
    // under this key as it was.
    CellItems copies;
    if (n < 0 || !clone_items(items, size_t(n), &copies)) return;
    const auto found = variant_tree->find(key);
    if (found != variant_tree->end()) {
        free_items(&found->second);
        found->second = std::move(copies);
        return;
    }
    // A seventh key pushes out the one that sorts first, which need not be the oldest; a replaced
    // key has returned above and costs no other its place.
    if (variant_tree->size() >= kTreeKeys) {
        free_items(&variant_tree->begin()->second);
        variant_tree->erase(variant_tree->begin());
    }
    (*variant_tree)[key] = std::move(copies);
}

// Null comes back both for a null block and for a lack of memory, so the caller has to compare the
// result with what it passed in.
Handle copy_block(Handle block) {
    if (!block) return nullptr;
    const int32_t size = get_handle_size(block);
    Handle copy = NewHandle(size);
    if (copy) std::memcpy(*copy, *block, size_t(size));
    return copy;
}

} // namespace

CBrushSelector::CBrushSelector() : CDropDownListControl(kListRows) {
    layout_id = kBrushSelectorLayout;
    kind_menu = kBrushSelectorMenu;
}

CBrushSelector::CBrushSelector(const Rect& closed, GrafPtr owner)
    : CDropDownListControl(closed, owner, kBrushSelectorMenu, kListRows) {
    layout_id = kBrushSelectorLayout;
}

void CBrushSelector::ItemChosen() {
    const unsigned char* name = GetItemName(current);
    if (name) select_category_by_name(name);
}

CCustomPalCommand* CBrushSelector::NewCommand(int16_t n) {
    const uint8_t* category = n >= 0 && n < count ? GetItemName(n) : nullptr;
    if (!category) return nullptr;
    uint8_t variant[256] = {};
    // The current category's variant is asked of the live variant selector; another category's
    // comes from its data file. With neither to be had the command gets an empty variant name.
    if (n == current) {
        if (!current_variant_name(variant)) variant[0] = 0;
    } else {
        uint8_t stored[32] = {};
        if (read_category_data_file(category, stored)) std::memcpy(variant, stored, size_t(stored[0]) + 1);
    }
    return new (std::nothrow) CCmdSetBrush(brush_library_state.library_name, category, variant, variant);
}

// Keys are category names without the library's name, so lists kept from one library would also
// answer for a category of the same name in another until this is called. Clones are deleted by
// hand, as the map's own destructor would leave them.
void forget_variant_tree() {
    if (!variant_tree) return;
    for (auto& entry : *variant_tree)
        free_items(&entry.second);
    delete variant_tree;
    variant_tree = nullptr;
}

size_t variant_tree_key_count() {
    return variant_tree ? variant_tree->size() : 0;
}

bool variant_tree_holds(const std::string& key) {
    return variant_tree && variant_tree->count(key) != 0;
}

int16_t CBrushSelector::TakeCachedItems(const std::string& key) {
    return take_cached(key, &items);
}

void CBrushSelector::KeepItems(const std::string& key, int16_t n) const {
    keep_cached(key, items, n);
}

int16_t CVariantSelector::TakeCachedItems(const std::string& key) {
    return take_cached(key, &items);
}

void CVariantSelector::KeepItems(const std::string& key, int16_t n) const {
    keep_cached(key, items, n);
}

void CBrushSelector::LoadItems() {
    DeleteItems();
    count = 0;
    // The category list is kept under the empty key, in the same map as the variant lists with
    // their category names as keys. A kept list also saves decoding every icon.
    const int16_t cached = TakeCachedItems(std::string());
    if (cached >= 0) {
        count = cached;
        if (current < 0 || current >= count) current = 0;
        return;
    }
    for (int16_t root : {kUserRoot, kProgramRoot}) {
        TQXString1023 folder;
        if (!library_folder_path(brush_library_state.library_name, folder, root)) continue;
        TQXFileIterator* it = TQXFileIterator::Create(folder, 0, false);
        if (!it) continue;
        // The set puts each folder's files in name order, whatever order the iterator gives, and
        // lets the iterator be released before pictures are read.
        std::set<std::string> files;
        while (it->Next()) {
            if (it->IsFolder()) continue;
            TQXString1023 name;
            it->GetName(name);
            const std::string text = name.StrGet();
            // A bare .jpg is passed over, and 259 characters less the 4 of the extension leave
            // 255, the longest text a length byte can count.
            if (text.size() > 4 && text.size() <= 259 && text.compare(text.size() - 4, 4, ".jpg") == 0)
                files.insert(text);
        }
        it->Release();
        for (const std::string& file : files) {
            TQXString1023 path;
            path.Append(folder.StrGet());
            path.Append(file.c_str());
            bool wrong_size = false;
            pixel_handle icon = read_picture_block(path, kIconSide, kIconSide, &wrong_size);
            if (!icon) {
                if (wrong_size) report_error(message_icon_size);
                continue;
            }
            uint8_t name[256];
            set_pstring(name, file.substr(0, file.size() - 4));
            convert_pstring_text(name, true);
            auto* item = new (std::nothrow) CellInfo(icon, name);
            if (!item) {
                free_handle(icon);
                continue;
            }
            if (AppendItem(item)) ++count;
        }
    }
    KeepItems(std::string(), count);
    if (current < 0 || current >= count) current = 0;
}

CVariantSelector::CVariantCellInfo::~CVariantCellInfo() {
    free_handle(preview);
}

// A deep copy: the destructor frees the preview, so two items sharing one handle would free it
// twice. When either picture cannot be copied the half-made item is deleted, and null tells
// clone_items to give up the whole list.
CDropDownListControl::CellInfo* CVariantSelector::CVariantCellInfo::Clone() const {
    auto* copy = new (std::nothrow) CVariantCellInfo;
    if (!copy) return nullptr;
    std::memcpy(copy->name, name, sizeof name);
    copy->thumbnail = copy_block(thumbnail);
    copy->preview = copy_block(preview);
    if ((thumbnail && !copy->thumbnail) || (preview && !copy->preview)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

CVariantSelector::CVariantSelector() : CDropDownListControl(kListRows) {
    kind_menu = kVariantSelectorMenu;
    SetVariantLayout();
}

CVariantSelector::CVariantSelector(const Rect& closed, GrafPtr owner)
    : CDropDownListControl(closed, owner, kVariantSelectorMenu, kListRows) {
    SetVariantLayout();
}

void CVariantSelector::SetVariantLayout() {
    layout_id = kVariantSelectorLayout;
    // Rows high enough for a nib and wide enough for its stroke preview beside it.
    list_cell_width = cell_width = 175;
    list_cell_height = cell_height = 29;
    list_rows = rows = 5;
    list_columns = columns = 1;
    // The view starts 4 pixels in and holds five rows: 5 * 29 + 4 = 149 for the bottom and 175 + 4
    // = 179 for the right, so it has to follow the sizes above.
    view = Rect{4, 4, int16_t(cell_height * rows + 4), int16_t(cell_width + 4)};
}

CCustomPalCommand* CVariantSelector::NewCommand(int16_t n) {
    const uint8_t* variant = n >= 0 && n < count ? GetItemName(n) : nullptr;
    CBrushSelector* categories = get_brush_selector();
    const uint8_t* category = categories ? categories->GetItemName(categories->Current()) : nullptr;
    if (!variant || !category) return nullptr;
    return new (std::nothrow) CCmdSetBrush(brush_library_state.library_name, category, variant, variant);
}

void CVariantSelector::ItemChosen() {
    if (current >= 0 && current < count) select_variant_by_index(current);
}

void CVariantSelector::LoadItems() {
    fill_variant_selector(this, brush_library_state.category_name);
}

const CVariantSelector::CVariantCellInfo* CVariantSelector::Item(int16_t n) const {
    if (n < 0 || n >= count || size_t(n) >= items.size()) return nullptr;
    return static_cast<const CVariantCellInfo*>(items[size_t(n)]);
}

void CVariantSelector::SetCategory(const uint8_t* name) {
    std::memcpy(category, name, size_t(name[0]) + 1);
}

void CVariantSelector::SetItemCount(int16_t n) {
    count = n;
    if (current < 0 || current >= count) current = 0;
}

void CVariantSelector::DrawCell(bool selected, const Rect* cell_rect, Point cell) {
    CDropDownListControl::DrawCell(selected, cell_rect, cell);
    if (style != kDropDownPictureStyle) return;
    const int32_t index = int32_t(cell.v) * columns + cell.h;
    const CVariantCellInfo* item = index < count ? Item(int16_t(index)) : nullptr;
    Rect source{};
    if (!item || !item->preview || !pixel_block_bounds(item->preview, &source)) return;
    const int16_t height = int16_t(cell_rect->bottom - cell_rect->top);
    // In a cell 29 high the preview begins 27 from the left edge, beside the nib, and may take 180
    // - 29 = 151 across. A larger picture is cut to that, not scaled, as source and destination
    // get the same size.
    const int16_t left = int16_t(cell_rect->left + height - 2);
    const int16_t width = int16_t(180 - height);
    Rect dest{cell_rect->top, left, cell_rect->bottom, int16_t(left + width)};
    Rect from{0, 0, int16_t(height < source.bottom ? height : source.bottom),
              int16_t(width < source.right ? width : source.right)};
    dest.bottom = int16_t(dest.top + from.bottom);
    dest.right = int16_t(dest.left + from.right);
    pixmap32* header = new_pixmap32_header();
    if (!header) return;
    draw_thumbnail(header, item->preview, from, dest);
    free_offscreen_pixmap(header);
}

namespace {
// Appends an item for every variant of the category; their number. complete is cleared when a picture
// was missing and could not be made now.
int16_t read_variant_items(CVariantSelector* selector, const uint8_t* category, bool* complete);
} // namespace

// The selector takes the category and loses its old items first, since cached or newly read items
// are appended. A category without variants ends once the count is set, with nothing chosen or
// committed.
void fill_variant_selector(CVariantSelector* selector, const uint8_t* category) {
    if (!selector || !category) return;
    selector->SetCategory(category);
    selector->DeleteItems();
    const std::string key = pstring_text(category);
    int16_t filled = selector->TakeCachedItems(key);
    if (filled < 0) {
        bool complete = true;
        filled = read_variant_items(selector, category, &complete);
        // A list still missing pictures is read again next time, so that they are made then.
        if (complete) selector->KeepItems(key, filled);
    }
    selector->SetItemCount(filled);
    if (filled == 0) return;
    uint8_t stored[32] = {};
    // A stored name that cannot be read, or is no longer in the list, falls back to the first
    // variant.
    if (!read_category_data_file(category, stored) || !selector->SelectItemByName(stored))
        selector->SetCurrentItem(0);
    // The library state counts variants from 1, the selector from 0; filling a selector other than
    // the shared one leaves the state alone.
    if (selector == variant_selector) brush_library_state.variant_index = int16_t(selector->Current() + 1);
    selector->CommitChoice();
}

namespace {

// The progress of making missing pictures, opened at the first one. Building brushes may silence
// progress; this progress shows all the same.
class thumbnail_progress {
  public:
    ~thumbnail_progress() {
        if (open_) call([] { close_progress(); });
    }
    void advance(size_t done, size_t total) {
        if (!open_) {
            open_ = true;
            Str255 title = {};
            get_indexed_pstring(title, kSelectorTexts, kMakingThumbnailsText);
            call([&] { start_progress(title); });
        }
        call([&] { (void)set_progress_fraction(double(done) / double(total), false); });
    }

  private:
    // The suppression is lifted for this one call and then put back, so work done between calls,
    // such as choosing a variant, still runs under the setting of the caller.
    template <class Fn> static void call(Fn fn) {
        const uint8_t suppressed = progress_suppressed;
        progress_suppressed = 0;
        fn();
        progress_suppressed = suppressed;
    }
    bool open_ = false;
};

// The category's stored current variant, put back after the variants chosen to make pictures.
class category_choice_keeper {
  public:
    explicit category_choice_keeper(const uint8_t* category) {
        if (!category_data_path(brush_library_state.library_name, category, path_)) return;
        std::error_code error;
        // Existence and readability are noted apart: a file that was read is written back, one
        // that was not there is removed, and one that exists but could not be read is left as it
        // is.
        existed_ = std::filesystem::exists(path_.StrGet(), error);
        had_ = read_category_data_file(category, stored_);
    }
    ~category_choice_keeper() {
        if (!changed) return;
        if (had_) {
            (void)write_category_data_file(stored_, path_);
        } else if (!existed_) {
            std::error_code error;
            std::filesystem::remove(path_.StrGet(), error);
        }
    }
    bool changed = false;

  private:
    TQXString1023 path_;
    bool existed_ = false, had_ = false;
    uint8_t stored_[32] = {};
};

// Makes the missing pictures of variant number (from 1) of the category the variant selector is being
// filled with: the variant is made current, as the brush engine draws only the current one, and its
// pictures written into the user folder. The fill then chooses its current item again.
void make_variant_pictures(const uint8_t* category, int16_t number, const uint8_t* file_name, bool nib,
                           bool stroke) {
    // Made for the list, not chosen by the user: the tool in hand stays.
    const uint8_t tool_switch = brush_tool_switch;
    brush_tool_switch = 0;
    const bool selected = select_variant(number);
    // Put back before the result is looked at, so a refused selection does not leave tool
    // switching off.
    brush_tool_switch = tool_switch;
    if (!selected) return;
    TQXString1023 folder;
    if (!category_folder_path(brush_library_state.library_name, category, folder, kUserRoot)) return;
    std::error_code error;
    std::filesystem::create_directories(folder.StrGet(), error);
    if (nib) write_nib_thumbnail(file_name);
    if (stroke) write_stroke_thumbnail(file_name);
}

int16_t read_variant_items(CVariantSelector* selector, const uint8_t* category, bool* complete) {
    // Names from both folders merge in one sorted set, so a variant found in both gets one item.
    std::set<std::string> names;
    list_variant_names(&names, category, kUserRoot);
    list_variant_names(&names, category, kProgramRoot);
    // Only the variant selector of the current category can choose its variants to draw them.
    const bool can_make =
        selector == variant_selector && equal_pstrings(category, brush_library_state.category_name);
    thumbnail_progress progress;
    // Its destructor runs on return, before fill_variant_selector reads the category's stored
    // variant, so the choice restored there is the earlier one and not the last variant drawn.
    category_choice_keeper keeper(category);
    bool memory_prepared = false;
    int16_t filled = 0;
    size_t done = 0;
    for (const std::string& text : names) {
        ++done;
        auto* item = new (std::nothrow) CVariantSelector::CVariantCellInfo;
        if (!item) break;
        uint8_t display[256];
        set_pstring(display, text);
        std::memcpy(item->name, display, sizeof display);
        convert_pstring_text(item->name, true);
        if (!selector->AppendItem(item)) continue;
        // The list so far is the selector's, so that the item can be chosen by its number.
        selector->SetItemCount(++filled);
        item->thumbnail = variant_picture(category, display, false, kIconSide, kIconSide);
        item->preview = variant_picture(category, display, true, kStrokePreviewRows, kStrokePreviewColumns);
        if (item->thumbnail && item->preview) continue;
        if (!can_make) {
            *complete = false;
            continue;
        }
        if (!memory_prepared) {
            memory_prepared = true;
            (void)prepare_desired_memory();
        }
        // done counts the names passed, with or without pictures: a first missing picture at the
        // third of 12 names opens the progress at 3 / 12 = 0.25.
        progress.advance(done, names.size());
        // Set ahead of the choice, so the stored variant is put back even if selecting or writing
        // fails part way.
        keeper.changed = true;
        make_variant_pictures(category, filled, display, !item->thumbnail, !item->preview);
        // Read again from the user folder; a picture that could not be made stays missing.
        if (!item->thumbnail)
            item->thumbnail = variant_picture(category, display, false, kIconSide, kIconSide);
        if (!item->preview)
            item->preview =
                variant_picture(category, display, true, kStrokePreviewRows, kStrokePreviewColumns);
    }
    return filled;
}

} // namespace

CBrushSelector* get_brush_selector() {
    if (!brush_selector) {
        brush_selector = new (std::nothrow) CBrushSelector;
        if (brush_selector) brush_selector->LoadItems();
    }
    return brush_selector;
}

CVariantSelector* get_variant_selector() {
    if (!variant_selector) {
        // The pointer is set before LoadItems runs, because read_variant_items compares it with
        // the selector being filled; otherwise no missing picture would be made and variant_index
        // would not be set.
        variant_selector = new (std::nothrow) CVariantSelector;
        if (variant_selector) variant_selector->LoadItems();
    }
    return variant_selector;
}

void free_brush_selector() {
    // The pointer is cleared with the object, as get_brush_selector creates a new one only when it
    // finds null.
    delete brush_selector;
    brush_selector = nullptr;
}

void free_variant_selector() {
    delete variant_selector;
    variant_selector = nullptr;
}

bool variant_name_at(int16_t number, uint8_t* name) {
    // Reads the selector as it is and does not create one, so before the first
    // get_variant_selector there is no name. Number 1 is item 0, and name needs room for 256
    // bytes, the longest length-prefixed text.
    CVariantSelector* selector = variant_selector;
    const unsigned char* item = selector ? selector->GetItemName(int16_t(number - 1)) : nullptr;
    if (!item || number < 1 || number > selector->Count()) return false;
    std::memcpy(name, item, size_t(item[0]) + 1);
    return true;
}

bool current_variant_name(uint8_t* name) {
    return variant_selector && variant_name_at(int16_t(variant_selector->Current() + 1), name);
}

int16_t current_variant_number() {
    // 0 stands for no selector; variant numbers start at 1.
    return variant_selector ? int16_t(variant_selector->Current() + 1) : 0;
}

int16_t variant_count() {
    return variant_selector ? variant_selector->Count() : 0;
}
