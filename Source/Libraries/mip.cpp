/*
 * Builds successively halved versions of a picture's tiles and samples them at a chosen level.
 * Prepare divides the source into a grid of tiles, works out where every level lies and allocates
 * one picture for all the reduced ones; level 0 is the source itself. BuildAll or BuildTile then
 * fills the levels, each from the one before, and Sample reads the level nearest to the one asked
 * for. The source is held by pointer and read while building and sampling, so it must outlive that
 * use.
 */
#include "Libraries/mip.h"

#include <emmintrin.h>

#include <algorithm>
#include <new>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/plane_access.h"
#include "Pictures/subpixel_sampling.h"

// Pixels are 32-bit words: top byte, red, green, blue.

uint32_t mip_plain_average(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Byte lanes of whole words: the quarters of the four bytes, then the quarter of their low bits, so
    // that no lane carries into the next.
    constexpr uint32_t kHigh = 0x3F3F3F3Fu, kLow = 0x03030303u;
    // Masking after the shift removes the bits that came down from the neighbouring byte. The
    // result is the exact floor of the mean: bytes 1, 2, 3 and 3 have quarters of 0 and low bits
    // summing to 9, and 9 >> 2 is 2. Four bytes of 255 give 252 + 3, so no lane overflows.
    const uint32_t high = ((a >> 2) & kHigh) + ((b >> 2) & kHigh) + ((c >> 2) & kHigh) + ((d >> 2) & kHigh);
    const uint32_t low = (a & kLow) + (b & kLow) + (c & kLow) + (d & kLow);
    return high + ((low >> 2) & kLow);
}

void mip_plain_average_row_scalar(const uint32_t* upper, const uint32_t* lower, uint32_t* out, int32_t n) {
    // 32-bit top byte, red, green, blue; every byte averaged alike.
    for (int32_t u = 0; u < n; ++u)
        out[u] = mip_plain_average(upper[2 * u], upper[2 * u + 1], lower[2 * u], lower[2 * u + 1]);
}

void mip_plain_average_row(const uint32_t* upper, const uint32_t* lower, uint32_t* out, int32_t n) {
    // 32-bit top byte, red, green, blue; every byte averaged alike. Four outputs at a time: the bytes of
    // the 2 x 2 blocks summed in 16-bit lanes (at most 1020), shifted down by two (the floor of the mean)
    // and packed back.
    const __m128i zero = _mm_setzero_si128();
    // Makes two output pixels from four columns. The rows are added first, giving columns 0 and 1
    // in first and 2 and 3 in second; the 64-bit unpacks then pair column 0 with 1 and column 2
    // with 3.
    const auto two = [&](__m128i up, __m128i low) {
        const __m128i first = _mm_add_epi16(_mm_unpacklo_epi8(up, zero), _mm_unpacklo_epi8(low, zero));
        const __m128i second = _mm_add_epi16(_mm_unpackhi_epi8(up, zero), _mm_unpackhi_epi8(low, zero));
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second)), 2);
    };
    int32_t u = 0;
    // Four outputs use eight pixels of each row, so both inputs must hold 2 * n pixels. The loads
    // and stores are the unaligned kind, so the rows may start anywhere.
    for (; u + 4 <= n; u += 4) {
        const auto* up = reinterpret_cast<const __m128i*>(upper + 2 * u);
        const auto* low = reinterpret_cast<const __m128i*>(lower + 2 * u);
        const __m128i left = two(_mm_loadu_si128(up), _mm_loadu_si128(low));
        const __m128i right = two(_mm_loadu_si128(up + 1), _mm_loadu_si128(low + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + u), _mm_packus_epi16(left, right));
    }
    // The scalar loop takes the last 0 to 3 outputs and rounds down in the same way: for n = 10
    // the vector loop makes 8 and this makes 2.
    mip_plain_average_row_scalar(upper + 2 * u, lower + 2 * u, out + u, n - u);
}

// Averages the colours by the weight in each pixel's top byte, taken as it is or inverted, so
// pixels of weight 0 add no colour. With weights 255, 0, 0 and 255 and reds of 200 and 100 at the
// weighted pixels, red becomes 150 and the mean weight 127.
uint32_t mip_weighted_average(const uint32_t p[4], bool top_is_weight) {
    uint32_t weight[4], total = 0;
    for (int k = 0; k < 4; ++k) {
        const uint32_t top = p[k] >> 24;
        weight[k] = top_is_weight ? top : 255 - top;
        total += weight[k];
    }
    const uint32_t top = top_is_weight ? total / 4 : 255 - total / 4;
    // Four pixels of no weight leave only the top byte; returning here also avoids dividing by
    // zero below.
    if (total == 0) return top << 24;
    uint32_t out = top << 24;
    for (int shift = 16; shift >= 0; shift -= 8) {
        uint32_t sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += ((p[k] >> shift) & 0xFF) * weight[k];
        out |= (sum / total) << shift;
    }
    return out;
}

Mip::~Mip() {
    Release();
}

// May be called repeatedly, and Prepare begins with it. With origins_ empty, BuildTile and Sample
// turn every tile number away.
void Mip::Release() {
    if (reduced_) release_picture(reduced_);
    reduced_ = nullptr;
    origins_.clear();
    origins_.shrink_to_fit();
    levels_ = 0;
}

bool Mip::Prepare(picture* source, bool weighted, int32_t across, int32_t down) {
    Release();
    source_ = source;
    weighted_ = weighted ? 1 : 0;
    across_ = std::max(across, 0);
    down_ = std::max(down, 0);
    for (int32_t i = 0; i < kMostLevels; ++i) {
        level_row_[i] = tile_width_[i] = tile_height_[i] = tile_size_[i][0] = tile_size_[i][1] = 0;
    }
    if (!source || across_ == 0 || down_ == 0) return false;
    // Whole pixels only: a source 100 wide cut 3 across gives tiles of 33 at columns 0, 33 and 66,
    // and column 99 belongs to no tile.
    const int32_t d0 = source->width / across_, e0 = source->height / down_;
    if (d0 < 1 || e0 < 1) return false;
    try {
        origins_.resize(size_t(across_) * size_t(down_));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Tiles are numbered row by row, so tile t stands at row t / across_ and column t % across_ of
    // the grid.
    for (int32_t k = 0; k < down_; ++k)
        for (int32_t l = 0; l < across_; ++l)
            origins_[size_t(k) * across_ + l] = tile_origin{int16_t(k * e0), int16_t(l * d0)};
    // Sizes are halved rounding up until 1 x 1, and reduced levels get a spare column and row for
    // the neighbours that bilinear sampling blends in. A 5 x 3 tile gives levels of 3 x 2, 2 x 1
    // and 1 x 1, stored as 4 x 3, 3 x 2 and 2 x 2 at rows 0, 3 and 5, if kMostLevels allows.
    int32_t d = d0, e = e0, row = 0;
    for (int32_t i = 0;; ++i) {
        level_row_[i] = i == 0 ? 0 : row;
        tile_width_[i] = i == 0 ? d : d + 1;
        tile_height_[i] = i == 0 ? e : e + 1;
        // The exact size in 16.16, not rounded up and without the spare pixel: a width of 5 is 2.5
        // at level 1, where the stored width is 4.
        tile_size_[i][0] = int32_t((int64_t(d0) << 16) >> i);
        tile_size_[i][1] = int32_t((int64_t(e0) << 16) >> i);
        if (i > 0) row += e + 1;
        levels_ = i + 1;
        if ((d == 1 && e == 1) || levels_ == kMostLevels) break;
        d = (d + 1) >> 1;
        e = (e + 1) >> 1;
    }
    if (levels_ == 1) return true;
    // Every level's tiles side by side: level 1 is the widest band.
    const int64_t width = int64_t(tile_width_[1]) * across_ * down_, height = row;
    // The sides must fit the int16_t arguments of new_picture. Tiles 512 wide take 257 columns
    // each at level 1, so 127 of them fit and 128 do not.
    constexpr int64_t kMostSide = 0x7FFF;
    picture* reduced = width <= kMostSide && height <= kMostSide
                           ? new_picture(int16_t(height), int16_t(width), 0xFFFFFFFFu)
                           : nullptr;
    if (!reduced) {
        // The tile origins stay, so after this failure Sample still answers, from the source at
        // level 0.
        levels_ = 1;
        return false;
    }
    // Levels from 2 up are read from the reduced picture, so it needs the source's wrap settings
    // for its edge pixels.
    reduced->wrap_on = source->wrap_on;
    reduced->wrap_kind = source->wrap_kind;
    reduced->brick_shift = source->brick_shift;
    reduced_ = reduced;
    return true;
}

void Mip::BuildAll(const Rect* changed) {
    for (int32_t t = 0; t < across_ * down_; ++t)
        BuildTile(changed, t);
}

// The changed rectangle only decides whether the tile is built: one overlapping pixel rebuilds the
// whole tile, and null builds it regardless.
void Mip::BuildTile(const Rect* changed, int32_t t) {
    if (!reduced_ || t < 0 || size_t(t) >= origins_.size()) return;
    const tile_origin o = origins_[size_t(t)];
    Rect tile{o.row, o.column, int16_t(o.row + tile_height_[0]), int16_t(o.column + tile_width_[0])};
    if (changed) {
        tile.top = std::max(tile.top, changed->top);
        tile.left = std::max(tile.left, changed->left);
        tile.bottom = std::min(tile.bottom, changed->bottom);
        tile.right = std::min(tile.right, changed->right);
        // Edges are half-open, so a change starting at column 64 leaves a tile covering columns 0
        // to 63 alone.
        if (tile.top >= tile.bottom || tile.left >= tile.right) return;
    }
    std::vector<uint32_t> upper, lower, out;
    try {
        // Sized for the first reduction, the largest, and used again for the smaller levels.
        upper.resize(size_t(tile_width_[0]) + 2);
        lower.resize(upper.size());
        out.resize(size_t(tile_width_[1]));
    } catch (const std::bad_alloc&) {
        return;
    }
    // The order matters: each level is read back from the one just written.
    for (int32_t i = 1; i < levels_; ++i)
        reduce(i, t, upper, lower, out);
}

// Level i of tile t from level i - 1: each pixel the average of the 2 x 2 pixels it covers, the pixels past
// the level's tile taken by the source's wrap rules inside that tile's box. Where the whole block lies
// inside the box it is read by rows; only the far column and row go through the wrapping fetch.
void Mip::reduce(int32_t i, int32_t t, std::vector<uint32_t>& upper, std::vector<uint32_t>& lower,
                 std::vector<uint32_t>& out) {
    picture* from = i == 1 ? source_ : reduced_;
    const int32_t left = i == 1 ? origins_[size_t(t)].column : t * tile_width_[i - 1];
    const int32_t top = i == 1 ? origins_[size_t(t)].row : level_row_[i - 1];
    // Left, top, right and bottom in 16.16. The exact size keeps the spare column and row of the
    // level above out of the wrap.
    const int32_t box[4] = {left << 16, top << 16, (left << 16) + tile_size_[i - 1][0],
                            (top << 16) + tile_size_[i - 1][1]};
    // The brick offset is in source pixels, so it halves with each level.
    const int32_t shift = int32_t((int64_t(source_->brick_shift) << 16) >> (i - 1));
    const int32_t width = tile_width_[i], height = tile_height_[i];
    const int32_t box_columns = tile_size_[i - 1][0] >> 16, box_rows = tile_size_[i - 1][1] >> 16;
    // Destination pixels u < inside_u (rows v < inside_v) read a block that needs no wrap.
    const int32_t inside_u = std::min(width, box_columns / 2), inside_v = std::min(height, box_rows / 2);
    IPictureDatabase* read = slot_database(from->image_plane);
    IPictureDatabase* write = slot_database(reduced_->image_plane);
    if (!read || !write) return;
    const bool top_is_weight = source_->preserve_transparency != 0;
    const int32_t dest_left = t * width, dest_top = level_row_[i];
    for (int32_t v = 0; v < height; ++v) {
        int32_t u = 0;
        if (v < inside_v && inside_u > 0) {
            read->pb_get(int16_t(top + 2 * v), int16_t(left), int16_t(2 * inside_u), upper.data());
            read->pb_get(int16_t(top + 2 * v + 1), int16_t(left), int16_t(2 * inside_u), lower.data());
            if (weighted_) {
                for (; u < inside_u; ++u) {
                    const uint32_t p[4] = {upper[size_t(2 * u)], upper[size_t(2 * u + 1)],
                                           lower[size_t(2 * u)], lower[size_t(2 * u + 1)]};
                    out[size_t(u)] = mip_weighted_average(p, top_is_weight);
                }
            } else {
                mip_plain_average_row(upper.data(), lower.data(), out.data(), inside_u);
                u = inside_u;
            }
        }
        for (; u < width; ++u) {
            uint32_t up[2], low[2];
            int32_t fx = 0, fy = 0;
            // Adding 0x8000 aims at the centre of the block's first pixel. The fractions fx and fy
            // are not used, as the averaging below does its own weighing.
            fetch_plane_neighbourhood(from, plane_image, ((left + 2 * u) << 16) + 0x8000,
                                      ((top + 2 * v) << 16) + 0x8000, up, low, &fx, &fy, box, shift);
            const uint32_t p[4] = {up[0], up[1], low[0], low[1]};
            out[size_t(u)] = weighted_ ? mip_weighted_average(p, top_is_weight)
                                       : mip_plain_average(p[0], p[1], p[2], p[3]);
        }
        write->pb_put(int16_t(dest_top + v), int16_t(dest_left), int16_t(width), out.data());
    }
}

uint32_t Mip::Sample(int32_t x, int32_t y, int32_t level, int32_t t) {
    if (!source_ || t < 0 || size_t(t) >= origins_.size()) return 0;
    // The level is 16.16 and rounds to the nearest: 1.25 picks level 1 and 1.5 picks level 2.
    // Values outside the chain are clamped to its ends.
    const int32_t index = levels_ > 0 ? std::clamp((level + 0x8000) >> 16, 0, levels_ - 1) : 0;
    // Wrapping has to come before the shift by index, while x and y are still in source units.
    wrap_point_fixed(source_, &x, &y, nullptr, 0);
    if (index == 0 || !reduced_) {
        const tile_origin o = origins_[size_t(t)];
        return sample_picture_bilinear(source_, x + o.column * 65536 + 0x8000, y + o.row * 65536 + 0x8000);
    }
    // The tile's band starts at t times the level's stored width, and the position inside it
    // shrinks with the level: x = 10.0 at level 2 lies 2.5 pixels into the band.
    return sample_picture_bilinear(reduced_, t * tile_width_[index] * 65536 + (x >> index) + 0x8000,
                                   level_row_[index] * 65536 + (y >> index) + 0x8000);
}
