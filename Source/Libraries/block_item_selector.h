#pragma once
// The selector of a library block file's items (nozzles; patterns may share it): the names and
// thumbnails of the file in record order, a choice loading the item through the material's own loader.
#include <cstdint>

#include "Controls/drop_down_list.h"
#include "Platform/DAR32_14/dar_types.h"

struct library_file;

class CBlockItemSelector : public CDropDownListControl {
  public:
    struct material {
        library_file* (*library)() = nullptr; // the file listed, null for none
        bool (*load)(ConstStringPtr name) = nullptr;
        ConstStringPtr (*current)() = nullptr; // the item loaded last, empty for none
        int16_t element = 0;                   // redrawn after a choice
    };
    CBlockItemSelector(const material& m, int16_t rows);
    ~CBlockItemSelector() override = default;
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
