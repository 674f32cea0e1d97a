#pragma once
// Puts the tile library's dither ring back where it was, so that two ways of computing the same
// pixels can each start from the same ring position and be compared byte for byte.
//
// The ring serves its values round and round; reading one whole round leaves its cursor where it
// was. Its length (191) is prime, so a ring that is not constant repeats only after a whole round and
// the round read at any later time tells exactly how far the cursor has moved.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"

class DitherRingMark {
  public:
    DitherRingMark() : round_(read_round()) {}

    // How many values the ring has served since the mark, modulo its length.
    size_t served() const {
        const std::vector<int32_t> now = read_round();
        const size_t n = round_.size();
        for (size_t k = 0; k < n; ++k) {
            bool match = true;
            for (size_t j = 0; j < n && match; ++j)
                match = now[j] == round_[(k + j) % n];
            if (match) return k;
        }
        return n; // not the ring that was marked
    }

    // Moves the cursor on until it is where it was at the mark.
    void rewind() const {
        const size_t n = round_.size();
        const size_t k = served();
        for (size_t i = 0; i < (n - k) % n; ++i)
            random_data_instance()->NextValue();
    }

  private:
    static std::vector<int32_t> read_round() {
        std::vector<int32_t> values(RIPRandomData::kRingSize);
        for (int32_t& v : values)
            v = random_data_instance()->NextValue();
        return values;
    }

    std::vector<int32_t> round_;
};
