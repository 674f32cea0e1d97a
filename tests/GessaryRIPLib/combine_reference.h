#pragma once
// Straightforward reference forms of the combine procs' formulas, written pixel by pixel without the
// library's row machinery, plus the means to follow the library's dither ring and random generator
// from outside so that results can be compared exactly.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"

namespace combine_ref {

enum class V {
    mask_flat,
    mask_float,
    mask_norm,
    mask_inv,
    invmask_flat,
    invmask_norm,
    invmask_inv,
    nomask_flat,
    nomask_norm,
    nomask_inv
};
constexpr V kAllVariants[] = {V::mask_flat,    V::mask_float,   V::mask_norm,   V::mask_inv,
                              V::invmask_flat, V::invmask_norm, V::invmask_inv, V::nomask_flat,
                              V::nomask_norm,  V::nomask_inv};
const char* variant_name(V v);

// Setup flags that select a variant: use_mask, invert_mask, dest_mask, invert_dest_mask, dest_alpha.
struct Flags {
    bool use_mask, invert_mask, dest_mask, invert_dest_mask, dest_alpha;
};
Flags flags_for(V v);

// The ring as the library will serve it from now on: read once round (which leaves its cursor where
// it was), then followed value by value.
class RefRing {
  public:
    RefRing();
    int32_t next() {
        int32_t v = values_[pos_];
        pos_ = (pos_ + 1) % values_.size();
        return v;
    }
    const std::vector<int32_t>& values() const { return values_; }

  private:
    std::vector<int32_t> values_;
    size_t pos_ = 0;
};

// The library's own generator followed from outside: its state is recovered from the dither ring it
// drew at start and from a probe run of the dissolve proc. After construction, draw() gives the R
// that the library's next dissolve pixel will use.
class RefRandom {
  public:
    RefRandom();
    uint32_t draw();
    int32_t state() const { return state_; }

  private:
    int32_t state_ = 0;
};

// The absorbance and density tables the tests install: smooth, so that an index off by one in a
// float formula moves a channel by at most one.
void install_absorb_tables();
extern int16_t g_absorbance[256];
extern uint8_t g_density[2047];

// One destination pixel after the method's proc for the variant at opacity op.
uint32_t ref_pixel(int method, V v, uint32_t op, uint32_t d, uint32_t s, RefRing& ring, RefRandom* rng);

// Random rows weighted towards the bytes that matter: 0, 255 and their neighbours.
std::vector<uint32_t> random_row(std::mt19937& gen, size_t n);
// A random row made of runs of 1 to 20 pixels, each all empty, all opaque, all partly covered, all grey
// or mixed, so that whole groups of lanes fall in one kind and others straddle two.
std::vector<uint32_t> run_row(std::mt19937& gen, int width);
// A pixel in hex, for failure messages.
std::string hex(uint32_t v);

int32_t floor_shift15(int32_t x);
uint32_t ref_dither(uint32_t d, uint32_t t, uint32_t w, int32_t r);
uint32_t ref_pack(float a, float r, float g, float b);

} // namespace combine_ref
