#pragma once
// The selector of a library's items (nozzles, weaves; patterns and papers may share it): the items' names
// and thumbnails in the library's own order, a choice loading the item through the material's own loader.
#include <cstdint>
#include <vector>

#include "Controls/drop_down_list.h"
#include "Platform/DAR32_14/dar_types.h"

class CLibraryItemSelector : public CDropDownListControl {
  public:
    struct material {
        // The names of the current library's items (empty without one), and an item's 30 x 30 cell (a
        // new pixel block, or null for none).
        std::vector<std::vector<uint8_t>> (*names)() = nullptr;
        pixel_handle (*cell)(ConstStringPtr name) = nullptr;
        bool (*load)(ConstStringPtr name) = nullptr;
        ConstStringPtr (*current)() = nullptr; // the item loaded last, empty for none
        int16_t element = 0;                   // redrawn after a choice
        int16_t kind = 0;                      // its library kind, whose choice token a choice records
    };
    CLibraryItemSelector(const material& m, int16_t rows);
    ~CLibraryItemSelector() override = default;
    void ItemChosen() override;
    void LoadItems() override;
    // Refills the list keeping the current item's name as its item.
    void Reload();
    // Selects the named item and loads it; false when the list lacks it.
    bool ChooseByName(ConstStringPtr name);
    // Loads the item of the index; nothing when there is none.
    void ChooseByIndex(int16_t index);

  private:
    material material_;
};

// A selector made on first use into the holder; null without memory.
CLibraryItemSelector* library_item_selector(CLibraryItemSelector*& holder,
                                            const CLibraryItemSelector::material& m);
