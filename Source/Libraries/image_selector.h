#pragma once
// The image portfolio's selector, which the Images palette shows: the portfolio's layers by name (the held
// file's in record order, then those kept for this run only), each with its thumbnail; a choice makes the
// layer the current image, drawn in the palette.
#include <cstdint>
#include <string>
#include <vector>

#include "Controls/drop_down_list.h"
#include "Platform/DAR32_14/dar_types.h"

struct image_portfolio;

class CImageSelector : public CDropDownListControl {
  public:
    CImageSelector();
    ~CImageSelector() override = default;
    void ItemChosen() override;
    void LoadItems() override;
};
CImageSelector* get_image_selector();
void delete_image_selector();
// Refills the selector keeping the current image as its item (nothing before it is made).
void reload_image_selector();

// The portfolio's layer names: the held file's in record order, then those of this run only.
std::vector<std::string> portfolio_item_names(image_portfolio* library);
// The current image's name (empty when none); making a name current (an empty name: none).
ConstStringPtr current_image_name();
void set_current_image(ConstStringPtr name);
// Count pixels (0x00rrggbb) of row y of the current image fitted into a square of side pixels (its longer
// side scaled to the square, nearest pixel, white beyond it); false without a current image.
bool current_image_row(int32_t y, int32_t side, int32_t count, uint32_t* out);
