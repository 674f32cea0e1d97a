#pragma once
// The brush category selector and the brush variant selector: drop-down lists over the current brush
// library, the categories with their 30 x 30 icons and the variants of the current category with their
// nibs and stroke previews. Choosing an item makes the category or the variant current.
#include <cstdint>
#include <string>

#include "Controls/drop_down_list.h"

constexpr int16_t kBrushSelectorLayout = 2;
constexpr int16_t kVariantSelectorLayout = 3;
constexpr int16_t kBrushSelectorMenu = 24;
constexpr int16_t kVariantSelectorMenu = 26;
// The stroke preview of a variant item.
constexpr int16_t kStrokePreviewRows = 24;
constexpr int16_t kStrokePreviewColumns = 151;

class CBrushSelector : public CDropDownListControl {
  public:
    CBrushSelector();
    // A selector drawn closed in the rectangle of the owner's port (the brush lab's).
    CBrushSelector(const Rect& closed, GrafPtr owner);
    ~CBrushSelector() override = default;
    // Makes the chosen category current.
    void ItemChosen() override;
    // Every category of the current library with an icon of 30 x 30 pixels, user location first.
    void LoadItems() override;
    // The custom palette command for item n: its category with the variant the category shows (the
    // current one for the current item); null outside the list.
    CCustomPalCommand* NewCommand(int16_t n) override;
    // The items kept for the key in the selectors' cache become the items: their number, -1 when none
    // are kept.
    int16_t TakeCachedItems(const std::string& key);
    // Copies of the first n items are kept for the key.
    void KeepItems(const std::string& key, int16_t n) const;
};

class CVariantSelector : public CDropDownListControl {
  public:
    class CVariantCellInfo : public CellInfo {
      public:
        CVariantCellInfo() = default;
        ~CVariantCellInfo() override;
        CellInfo* Clone() const override;
        pixel_handle preview = nullptr; // 24 rows x 151 columns, or null
    };

    CVariantSelector();
    CVariantSelector(const Rect& closed, GrafPtr owner);
    ~CVariantSelector() override = default;
    // Makes the chosen variant current.
    void ItemChosen() override;
    // The variants of the current category; the stored current variant of the category (or the first)
    // becomes the current item and is applied.
    void LoadItems() override;
    // After the base, the item's stroke preview in the row beside its nib.
    void DrawCell(bool selected, const Rect* cell_rect, Point cell) override;
    // The custom palette command that chooses item n in the current category; null outside the list.
    CCustomPalCommand* NewCommand(int16_t n) override;
    int16_t TakeCachedItems(const std::string& key);
    void KeepItems(const std::string& key, int16_t n) const;

    // The category whose variants the selector holds (length-prefixed; empty until filled).
    const uint8_t* Category() const { return category; }
    const CVariantCellInfo* Item(int16_t n) const;
    void SetCategory(const uint8_t* name);
    // The items appended so far become the list; the current item is kept when it is still in it.
    void SetItemCount(int16_t n);

  private:
    // The list's layout: rows high enough for a nib and wide enough for its stroke preview beside it.
    void SetVariantLayout();
    uint8_t category[256] = {};
};

// The singletons, made and filled on first use (null when memory is short).
CBrushSelector* get_brush_selector();
CVariantSelector* get_variant_selector();
void free_brush_selector();
void free_variant_selector();

// Fills the selector with the variants of the category, sorted by name, user location and program's.
void fill_variant_selector(CVariantSelector* selector, const uint8_t* category);

// The selectors' cache of what they read from the library folders: copies of the items by key (a
// category's name for its variants, the empty key for the categories). It holds at most six keys: a new
// key stored while six are held drops the smallest key (in byte order) with its items. Forgotten whole
// whenever the library, its categories or a category's variant files change, so the next fill reads the
// folders again.
void forget_variant_tree();
size_t variant_tree_key_count();
bool variant_tree_holds(const std::string& key);

// The variant selector's current item's name; false when there is none. variant_name_at counts from 1.
bool current_variant_name(uint8_t* name);
bool variant_name_at(int16_t number, uint8_t* name);
// The variant selector's current item + 1, and its number of items.
int16_t current_variant_number();
int16_t variant_count();
