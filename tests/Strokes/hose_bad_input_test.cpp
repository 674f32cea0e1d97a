// Damaged load_nozzle and place_elements tokens, made from good ones by a seeded run of byte changes,
// cuts and false lengths, are printed, described and played: each is refused or read cleanly, and a
// refused one changes neither the current nozzle nor the document.
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "driver_test_support.h"

#include "Brushes/brush_variant.h"
#include "Controls/alerts.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Strokes/nozzle_state.h"

using namespace stroketest;

namespace {

void put16(Bytes& b, int v) {
    b.push_back(uint8_t(uint16_t(v) >> 8));
    b.push_back(uint8_t(v));
}
void put32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(uint8_t(v >> s));
}

Bytes load_nozzle_token(const std::string& name) {
    Bytes b;
    put16(b, 114);
    put16(b, 0);
    const uint32_t padded = uint32_t((name.size() + 2) & ~size_t(1));
    put32(b, 8 + padded);
    b.push_back(uint8_t(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    if (name.size() % 2 == 0) b.push_back(0);
    return b;
}

Bytes place_elements_token() {
    Bytes b;
    put16(b, 261);
    put16(b, 0);
    put32(b, 62 + 60);
    for (int v : {10, 40, 2})
        put16(b, v);
    for (double d : {0.5, 1.0, 0.6}) {
        uint8_t x[kExtendedRealSize];
        double_to_extended(d, x);
        b.insert(b.end(), x, x + kExtendedRealSize);
    }
    for (int v : {2, 0, 0, 1})
        put16(b, v);
    put32(b, 60);
    for (int i = 0; i < 3; ++i) {
        put16(b, 10 + 5 * i);
        put16(b, 12 + 9 * i);
        for (float f : {float(i), 0.0f, 0.0f, 0.5f}) {
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            put32(b, bits);
        }
    }
    return b;
}

// One damaged copy: a few bytes changed, the stream cut short, or the length or size fields made false.
Bytes damage(const Bytes& good, std::mt19937& rng) {
    Bytes b = good;
    switch (rng() % 4) {
    case 0:
        for (int k = 0, n = 1 + int(rng() % 4); k < n; ++k)
            b[rng() % b.size()] = uint8_t(rng());
        break;
    case 1:
        b.resize(1 + rng() % (b.size() - 1));
        break;
    case 2: {
        const uint32_t length = uint32_t(rng() % 400);
        for (int s = 0; s < 4; ++s)
            b[4 + size_t(s)] = uint8_t(length >> (24 - 8 * s));
        break;
    }
    default:
        // A field near the end of the header: the string's length byte, or place_elements' size.
        b[b.size() > 70 ? 58 + rng() % 4 : 8] = uint8_t(rng());
        break;
    }
    return b;
}

class HoseBadInput : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_engine();
        set_alerts_silenced(true);
    }
    void TearDown() override {
        release_nozzle();
        nozzle_state = nozzle_record{};
        set_alerts_silenced(false);
    }
    // Runs the first token of the stored script in a mode; false when it was refused (or not there).
    bool run(int16_t id, int16_t mode) {
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        if (!s) return false;
        script_token t{};
        bool ok = false;
        if (session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
            const script_opcode_entry* e = script_opcode_entry_of(t.opcode);
            ok = e && e->handler && e->handler(mode, s, &t, nullptr, 0);
        }
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return ok;
    }
    script_file lib;
};

TEST_F(HoseBadInput, DamagedTokensAreRefusedCleanly) {
    document doc(make_document(60, 80));
    set_round_brush(6.0f);
    current_variant.stroke_type = stroke_image_hose;
    canvas* n = new_canvas(20, 20, nullptr, 0x002060C0u, false);
    ASSERT_NE(n, nullptr);
    nozzle_state.nozzle_canvas = n;
    nozzle_state.columns = nozzle_state.rows = 1;
    nozzle_state.item_width = nozzle_state.item_height = 20;
    nozzle_state.count[0] = nozzle_state.count[1] = nozzle_state.count[2] = 1;
    nozzle_state.ranks = 1;

    std::mt19937 rng(20261218u);
    const Bytes goods[] = {load_nozzle_token("leaves.rif"), load_nozzle_token("grass"),
                           place_elements_token()};
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        const Bytes& good = goods[size_t(round) % 3];
        const Bytes bad = damage(good, rng);
        const int16_t id = lib.store(bad);
        run(id, script_mode_print);
        run(id, script_mode_describe);
        const std::vector<uint32_t> before = read_plane(doc.c);
        const bool had_undo = !list_is_empty(&doc.c->undo_list);
        if (!run(id, script_mode_execute)) {
            ++refused;
            const bool read_whole = bad.size() >= 8 && bad[0] == 0 && bad[1] == 114 && bad.size() >= 10 &&
                                    bad.size() == size_t(8 + ((bad[8] + 2) & ~1)) &&
                                    (uint32_t(bad[4]) << 24 | uint32_t(bad[5]) << 16 | uint32_t(bad[6]) << 8 |
                                     bad[7]) == bad.size();
            // A readable load_nozzle token that failed to load has released the nozzle, as a failed load
            // does; any other refused token leaves it.
            if (!read_whole) {
                EXPECT_EQ(nozzle_state.nozzle_canvas, n) << "round " << round;
            }
            EXPECT_EQ(read_plane(doc.c), before) << "round " << round;
            EXPECT_EQ(!list_is_empty(&doc.c->undo_list), had_undo) << "round " << round;
        }
        if (nozzle_state.nozzle_canvas != n) {
            // Loaded or released: the next rounds start from the same nozzle again.
            release_nozzle();
            n = new_canvas(20, 20, nullptr, 0x002060C0u, false);
            ASSERT_NE(n, nullptr);
            nozzle_state.nozzle_canvas = n;
            nozzle_state.columns = nozzle_state.rows = 1;
            nozzle_state.item_width = nozzle_state.item_height = 20;
            nozzle_state.count[0] = nozzle_state.count[1] = nozzle_state.count[2] = 1;
            nozzle_state.ranks = 1;
        }
    }
    EXPECT_GT(refused, 100);
}

} // namespace
