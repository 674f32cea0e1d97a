#include "Libraries/generated_weaves.h"

#include <iterator>

namespace {

constexpr int32_t kOne = 1 << 16;

// A weave of the colours whose warp and weft threads take the colour indices, the draft from on_top(row,
// column).
template <typename OnTop>
weave_record weave_of(std::vector<uint32_t> colors, std::vector<uint8_t> warp, std::vector<uint8_t> weft,
                      uint8_t fiber, int32_t scale, OnTop on_top) {
    weave_record w;
    w.fiber_type = fiber;
    w.h_scale = w.v_scale = scale;
    w.colors = std::move(colors);
    w.warp = std::move(warp);
    w.weft = std::move(weft);
    for (size_t r = 0; r < w.weft.size(); ++r)
        for (size_t c = 0; c < w.warp.size(); ++c)
            w.draft.push_back(on_top(r, c) ? 1 : 0);
    return w;
}

// Over one, under one: a linen of two near whites.
weave_record plain() {
    return weave_of({0x00F2EEE4, 0x00D8D0BC}, {0, 0}, {1, 1}, 1, 4 * kOne,
                    [](size_t r, size_t c) { return (r + c) % 2 == 0; });
}

// Over two, under two, stepped by one each row: the diagonal of a denim.
weave_record twill() {
    return weave_of({0x00203C78, 0x00E8E4DA}, {0, 0, 0, 0}, {1, 1, 1, 1}, 2, 3 * kOne,
                    [](size_t r, size_t c) { return (c + 4 - r % 4) % 4 < 2; });
}

// Two threads as one, over two and under two.
weave_record basket() {
    return weave_of({0x00A06428, 0x00D8B478}, {0, 0, 1, 1}, {1, 1, 0, 0}, 3, 4 * kOne,
                    [](size_t r, size_t c) { return (r / 2 + c / 2) % 2 == 0; });
}

// Bands of red, green, navy and yellow the same across and down, in a twill.
weave_record tartan() {
    const std::vector<uint8_t> sett = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 2, 2, 2, 2, 1, 1, 1, 0, 0, 0};
    return weave_of({0x00B01E23, 0x00185A32, 0x001C2454, 0x00F0C830}, sett, sett, 2, 3 * kOne,
                    [](size_t r, size_t c) { return (c + 4 - r % 4) % 4 < 2; });
}

constexpr generated_weave kWeaves[] = {
    {"Linen", plain}, {"Denim Twill", twill}, {"Basket", basket}, {"Tartan", tartan}};

} // namespace

int32_t generated_weave_count() {
    return int32_t(std::size(kWeaves));
}

const generated_weave* generated_weave_at(int32_t index) {
    return index >= 0 && index < generated_weave_count() ? &kWeaves[index] : nullptr;
}
