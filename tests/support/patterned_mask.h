#pragma once
// A layer mask over a canvas rectangle holding a test's pattern of values at their canvas positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Selections/mask_channel.h"

inline void give_patterned_mask(picture* layer, const Rect& rect, uint8_t fill, uint8_t (*value)(int x, int y)) {
    ASSERT_TRUE(new_layer_mask(layer, rect, fill));
    std::vector<uint8_t> row(static_cast<size_t>(rect.right - rect.left));
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            row[size_t(x - rect.left)] = value(x, y);
        slot_database(layer->layer_mask->plane)
            ->pb_put_mask_packed(int16_t(y - rect.top), 0, int16_t(row.size()), row.data());
    }
}
