#pragma once
// Reduced copies of a picture that is drawn at many sizes: a chain of levels, each half the size of the one
// before (rounded up), for every tile of the picture (a pattern is one tile; a nozzle's grid of images is
// columns x rows of them), so that a reader samples any reduction with one bilinear read of one level.
//
// Layout of the reduced picture: level i (1 <= i < levels) is a band of rows from LevelRow(i), each band
// TileHeight(i) = e(i) + 1 rows high; tile t of level i takes the columns t x TileWidth(i) to
// (t + 1) x TileWidth(i) - 1 of its band, TileWidth(i) = d(i) + 1. The extra column and row hold the
// tile's wrap, so that a bilinear read at the tile's far edge needs no wrap test.
#include <cstdint>
#include <vector>

#include "Pictures/picture_mip.h"
#include "Platform/DAR32_14/dar_types.h"

struct picture;

class Mip : public IMip {
  public:
    static constexpr int32_t kMostLevels = 13;

    Mip() = default;
    ~Mip() override;
    Mip(const Mip&) = delete;
    Mip& operator=(const Mip&) = delete;

    // Frees what the object held, then lays out the levels of tiles across x down tiles of the source
    // (which the object does not own); the levels' pixels are not computed yet. weighted: average by
    // coverage (nozzle images) rather than plainly. False when the reduced picture cannot be made (no
    // memory, or wider or higher than a picture may be); then only level 0 is read.
    bool Prepare(picture* source, bool weighted, int32_t across, int32_t down);
    // Computes the reduced levels of tile t (all of it) when the tile meets the changed rectangle of the
    // source (null: any change).
    void BuildTile(const Rect* changed, int32_t t);
    void BuildAll(const Rect* changed);
    // The colour at (x, y), 16.16 within tile t, at the level nearest the 16.16 level (held to the levels).
    uint32_t Sample(int32_t x, int32_t y, int32_t level, int32_t t) override;
    // Releases the reduced picture and the tile origins; no level is left.
    void Release();

    int32_t Levels() const { return levels_; }
    picture* Reduced() const { return reduced_; }
    int32_t LevelRow(int32_t i) const { return level_row_[i]; }
    int32_t TileWidth(int32_t i) const { return tile_width_[i]; }
    int32_t TileHeight(int32_t i) const { return tile_height_[i]; }
    // The 16.16 box within which level i's tile wraps when it is read.
    int32_t TileSizeWidth(int32_t i) const { return tile_size_[i][0]; }
    int32_t TileSizeHeight(int32_t i) const { return tile_size_[i][1]; }
    int32_t TilesAcross() const { return across_; }
    int32_t TilesDown() const { return down_; }

  private:
    struct tile_origin {
        int16_t row, column;
    };
    // The level's tile width and height without the wrap column and row.
    int32_t across_of(int32_t i) const { return i == 0 ? tile_width_[0] : tile_width_[i] - 1; }
    int32_t down_of(int32_t i) const { return i == 0 ? tile_height_[0] : tile_height_[i] - 1; }
    void reduce(int32_t i, int32_t t, std::vector<uint32_t>& upper, std::vector<uint32_t>& lower,
                std::vector<uint32_t>& out);

    picture* source_ = nullptr;
    picture* reduced_ = nullptr; // owned
    int32_t level_row_[kMostLevels]{};
    int32_t tile_width_[kMostLevels]{};
    int32_t tile_height_[kMostLevels]{};
    int32_t tile_size_[kMostLevels][2]{};
    std::vector<tile_origin> origins_;
    int32_t across_ = 0, down_ = 0;
    int32_t levels_ = 0;
    uint8_t weighted_ = 0;
};

// Four pixels averaged as the reduced levels are: each byte the floor of the four bytes' mean, top byte
// too (plain); or each colour channel weighted by the pixel's coverage (255 minus the top byte; the top
// byte itself when top_is_weight), the new top byte a quarter of the summed weights in the same
// convention, four weights of 0 giving colour 0 fully transparent (weighted).
uint32_t mip_plain_average(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
uint32_t mip_weighted_average(const uint32_t p[4], bool top_is_weight);
// A row of n plain averages: out[u] from upper[2u], upper[2u + 1], lower[2u], lower[2u + 1]. The first is
// vector code, the second its scalar twin; both give the same words.
void mip_plain_average_row(const uint32_t* upper, const uint32_t* lower, uint32_t* out, int32_t n);
void mip_plain_average_row_scalar(const uint32_t* upper, const uint32_t* lower, uint32_t* out, int32_t n);
