// Express Texture: its pixels against the formula worked by hand (the picture's own luminance, the paper
// grain, contrast 0), a run that cannot work (no texture source, a channel that is gone) changing
// nothing, keeping no step, recording nothing and failing the played token, and its script lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Brushes/clone_state.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "Effects/effect_dialog.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Effects/effect_runner.h"
#include "Effects/express_texture.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_channel_commands.h"
#include "effect_document_hash.h"
#include "support/damaged_bytes.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/numbered_messages.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace express_texture_test {

constexpr int16_t kHeight = 12, kWidth = 20;

uint32_t pixel_at(int x, int y) {
    return uint32_t(x * 13) << 16 | uint32_t(y * 21) << 8 | uint32_t((x * 5 + y * 7) & 0xff);
}

// The formula as written: L the rounded luminance, t the texture byte, T1, T2 and G the integer forms.
uint32_t reference(int32_t L, int32_t t, double thresh1, double thresh2, double contrast) {
    const int32_t T1 = int32_t(thresh1 * 255 + 0.5), T2 = int32_t(thresh2 * 65536 + 0.5);
    const int64_t G = int64_t(contrast * contrast * 65536 + 0.5);
    const int64_t v = ((int64_t(L + ((t * T2) >> 16) - T1) * G) >> 16) + 128;
    return uint32_t(std::clamp<int64_t>(v, 0, 255));
}

class ExpressTexture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("express_texture")); }
    void SetUp() override {
        kept_.keep(current_canvas, express_texture_kept, current_paper_grain);
        set_alerts_silenced(true);
        reset_undo_pool_for_testing();
        ASSERT_NO_FATAL_FAILURE(scripts_.start("express_texture"));
        // The dialog, its menus and the parameters' names come from the program's resources.
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        load_standard_dialog_filter();
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        fill([](int x, int y) { return pixel_at(x, y); });
        sync_channel_list();
    }
    void TearDown() override {
        dialog_answers::clear();
        dispose_test_canvas(c_);
        reset_undo_pool_for_testing();
        layer_.stop();
        scripts_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        set_alerts_silenced(false);
        if (grain_ != nullptr) free_handle(grain_);
        kept_.put_back();
    }
    template <typename F> void fill(F f) {
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = f(x, y);
            slot_database(c_->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
    }
    uint32_t at(int x, int y) {
        uint32_t p = 0;
        slot_database(c_->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &p);
        return p;
    }
    // A 2 x 2 grain of 0 and 255 in a checkerboard, current for the test.
    void checker_grain() {
        grain_ = NewHandle(4);
        ASSERT_NE(grain_, nullptr);
        const uint8_t bytes[4] = {0, 255, 255, 0};
        std::copy_n(bytes, 4, reinterpret_cast<uint8_t*>(*grain_));
        current_paper_grain = paper_grain{};
        current_paper_grain.width = current_paper_grain.height = current_paper_grain.stride = 2;
        current_paper_grain.buffer = grain_;
    }
    // A script of one line, played; whether the player took it, and what the run recorded.
    bool play_line(const std::string& line, std::vector<uint8_t>* recorded) {
        return scripts_.play_line(line, recorded);
    }

    canvas* c_ = nullptr;
    Handle grain_ = nullptr;
    pictest::layer_scripts scripts_;
    dialog_layer layer_;
    saved_globals kept_;
    int16_t resources_ = -1;
};

struct reference_case {
    const char* name;
    int16_t source;
    double thresh1, thresh2, contrast;
};

constexpr reference_case kReferenceCases[] = {
    {"own luminance at the initial values", express_from_luminance, 1.1, 0.8, 3.0},
    {"own luminance, a low threshold", express_from_luminance, 0.3, 1.5, 1.25},
    {"own luminance, no texture weight", express_from_luminance, 0.5, 0.0, 2.0},
    {"contrast 0 is middle grey", express_from_luminance, 2.0, 3.0, 0.0},
    {"the whole script range's top", express_from_luminance, 4.0, 4.0, 4.0},
};

TEST_F(ExpressTexture, EachPixelIsTheFormulaOfItsLuminanceAndTexture) {
    for (const reference_case& k : kReferenceCases) {
        SCOPED_TRACE(k.name);
        fill([](int x, int y) { return pixel_at(x, y); });
        const express_texture_params p{k.source, k.thresh1, k.thresh2, k.contrast};
        ASSERT_TRUE(run_effect(express_texture_effect, effect_run::script, &p));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t q = pixel_at(x, y);
                const uint32_t r = (q >> 16) & 0xff, g = (q >> 8) & 0xff, b = q & 0xff;
                const int32_t L = int32_t((30 * r + 59 * g + 11 * b + 50) / 100);
                const int32_t t = int32_t((30 * r + 59 * g + 11 * b) / 100);
                const uint32_t v = reference(L, t, k.thresh1, k.thresh2, k.contrast);
                ASSERT_EQ(at(x, y), v << 16 | v << 8 | v) << "at " << x << ", " << y;
            }
    }
}

// The worked example: white on grain 0 is black, white on grain 255 is white.
TEST_F(ExpressTexture, WhiteOnTheGrainGivesBlackAndWhite) {
    ASSERT_NO_FATAL_FAILURE(checker_grain());
    fill([](int, int) { return 0x00FFFFFFu; });
    const express_texture_params p{express_from_grain, 1.1, 0.8, 3.0};
    ASSERT_TRUE(run_effect(express_texture_effect, effect_run::script, &p));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(at(x, y), ((x + y) % 2 == 0 ? 0u : 0x00FFFFFFu)) << x << ", " << y;
}

uint8_t mask_value(int x, int y) {
    return uint8_t((x * 11 + y * 17) & 0xff);
}

// A canvas mask holding mask_value at each canvas position.
channel_entry* patterned_canvas_mask(canvas* c) {
    channel_entry* entry = add_canvas_mask(c, 0);
    if (entry == nullptr || entry->mask == nullptr) return nullptr;
    Rect mb{};
    get_mask_bounds(entry->mask, &mb);
    std::vector<uint8_t> row(kWidth);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            row[size_t(x)] = mask_value(x, y);
        slot_database(entry->mask->plane)
            ->pb_put_mask_packed(int16_t(y - mb.top), int16_t(-mb.left), kWidth, row.data());
    }
    return entry;
}

uint8_t read_mask(const channel_entry* entry, int x, int y) {
    Rect mb{};
    get_mask_bounds(entry->mask, &mb);
    uint8_t v = 0;
    slot_database(entry->mask->plane)
        ->pb_get_mask_packed(int16_t(y - mb.top), int16_t(x - mb.left), 1, &v, false);
    return v;
}

int32_t luminance(uint32_t q, int32_t rounding) {
    return int32_t((30 * ((q >> 16) & 0xff) + 59 * ((q >> 8) & 0xff) + 11 * (q & 0xff) + uint32_t(rounding)) /
                   100);
}

// With a mask channel current the mask's values are the working plane: they take the formula, the
// picture's pixels stay.
TEST_F(ExpressTexture, AShownMaskIsWhatChanges) {
    channel_entry* entry = patterned_canvas_mask(c_);
    ASSERT_NE(entry, nullptr);
    set_current_channel(c_, entry);
    const express_texture_params p{express_from_luminance, 0.6, 1.2, 1.5};
    ASSERT_TRUE(run_effect(express_texture_effect, effect_run::script, &p));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(at(x, y), pixel_at(x, y)) << "the picture stays, at " << x << ", " << y;
            ASSERT_EQ(read_mask(entry, x, y),
                      reference(mask_value(x, y), luminance(pixel_at(x, y), 0), 0.6, 1.2, 1.5))
                << x << ", " << y;
        }
}

// A channel as the texture: the document's first channel after the composite is `using` 5.
TEST_F(ExpressTexture, AChannelIsTheTexture) {
    channel_entry* entry = patterned_canvas_mask(c_);
    ASSERT_NE(entry, nullptr);
    set_current_channel(c_, get_channel_entry_at(c_, 0));
    ASSERT_EQ(get_channel_entry(1, false), entry);
    const express_texture_params p{express_from_first_channel, 1.0, 0.5, 2.0};
    ASSERT_TRUE(run_effect(express_texture_effect, effect_run::script, &p));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t v = reference(luminance(pixel_at(x, y), 50), mask_value(x, y), 1.0, 0.5, 2.0);
            ASSERT_EQ(at(x, y), v << 16 | v << 8 | v) << x << ", " << y;
        }
}

// With a layer's transparency the current channel only the top byte changes: every pixel keeps its
// colour, and its mask value takes the formula of the old one and the texture.
TEST_F(ExpressTexture, ALayersTransparencyChangesOnlyTheTopByte) {
    picture* layer = create_layer_in_rect(c_, 2, 3, 14, 7, false, false, 0xFF000000u);
    ASSERT_NE(layer, nullptr);
    discard_undo_lists(c_);
    auto layer_pixel = [](int x, int y) { return uint32_t((x * 19 + y * 7) & 0xff) << 24 | pixel_at(x, y); };
    std::vector<uint32_t> row(14);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 14; ++x)
            row[size_t(x)] = layer_pixel(x, y);
        slot_database(layer->image_plane)
            ->pb_put(int16_t(y - layer->origin_v + 3), int16_t(2 - layer->origin_h), 14, row.data());
    }
    c_->current_layer = layer;
    // No operation makes a transparency entry, so the test makes one itself.
    channel_entry transparency{};
    transparency.kind = channel_transparency;
    void* const shown = c_->current_channel;
    c_->current_channel = &transparency;
    const express_texture_params p{express_from_luminance, 0.4, 0.9, 1.75};
    ASSERT_TRUE(run_effect(express_texture_effect, effect_run::script, &p));
    for (int y = 0; y < 7; ++y) {
        slot_database(layer->image_plane)
            ->pb_get(int16_t(y - layer->origin_v + 3), int16_t(2 - layer->origin_h), 14, row.data());
        for (int x = 0; x < 14; ++x) {
            const uint32_t was = layer_pixel(x, y);
            const uint32_t top = reference(int32_t(was >> 24), luminance(was, 0), 0.4, 0.9, 1.75);
            ASSERT_EQ(row[size_t(x)], top << 24 | (was & 0x00ffffffu)) << x << ", " << y;
        }
    }
    c_->current_channel = shown;
}

// A selection that is no plain rectangle limits the change to what it selects: selected pixels take the
// formula, unselected ones keep their colour, and every selection byte stays.
TEST_F(ExpressTexture, ASelectionLimitsTheChange) {
    // The canvas's selection byte: 0 selects a pixel, 255 leaves it out.
    auto selected = [](int x, int y) { return (x + y / 3) % 5 < 3; };
    fill([&](int x, int y) { return (selected(x, y) ? 0u : 0xFF000000u) | pixel_at(x, y); });
    c_->selection_active = 1;
    c_->selection_is_rect = 0;
    c_->selection_mask_present = 1;
    c_->selection_bounds = Rect{0, 0, kHeight, kWidth};
    const express_texture_params p{express_from_luminance, 1.1, 0.8, 3.0};
    ASSERT_TRUE(run_effect(express_texture_effect, effect_run::script, &p));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t q = pixel_at(x, y);
            const uint32_t v = reference(luminance(q, 50), luminance(q, 0), 1.1, 0.8, 3.0);
            const uint32_t want = selected(x, y) ? (v << 16 | v << 8 | v) : (0xFF000000u | q);
            ASSERT_EQ(at(x, y), want) << x << ", " << y;
        }
    c_->selection_active = 0;
    c_->selection_mask_present = 0;
}

// Runs that have nothing to work from change no pixel, keep no step, record nothing, and fail the token.
TEST_F(ExpressTexture, ARunWithoutATextureSourceChangesNothingAndFailsTheToken) {
    struct failing {
        const char* line;
    };
    const failing kCases[] = {
        {"express_texture using 4 thresh1 1.1 thresh2 0.8 contrast 3\n"}, // the menu's separator
        {"express_texture using 7 thresh1 1.1 thresh2 0.8 contrast 3\n"}, // a channel the document lacks
    };
    for (const failing& k : kCases) {
        SCOPED_TRACE(k.line);
        const uint64_t before = effect_hash::hash_of(c_);
        const size_t steps = undo_step_count(c_);
        std::vector<uint8_t> recorded;
        EXPECT_FALSE(play_line(k.line, &recorded));
        EXPECT_TRUE(recorded.empty());
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(effect_hash::hash_of(c_), before);
    }
}

TEST_F(ExpressTexture, OneUndoGivesThePictureBack) {
    const uint64_t before = effect_hash::hash_of(c_);
    std::vector<uint8_t> recorded;
    ASSERT_TRUE(play_line("express_texture using 2 thresh1 1.1 thresh2 0.8 contrast 3\n", &recorded));
    EXPECT_EQ(recorded.size(), 46u);
    EXPECT_NE(effect_hash::hash_of(c_), before);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(effect_hash::hash_of(c_), before);
}

// Lines as compile takes them, printed as the player prints them; values outside 0..4 and 1..7 held.
TEST_F(ExpressTexture, LinesCompilePrintAndHoldTheirRanges) {
    struct line_case {
        const char* line;
        const char* printed; // null: compile refuses the line
    };
    const line_case kCases[] = {
        {"express_texture using 2 thresh1 1.1 thresh2 0.8 contrast 3\n",
         "express_texture using 2 thresh1  1.10000 thresh2  0.80000 contrast  3.00000\n"},
        {"express_texture using 9 thresh1 -1 thresh2 5 contrast 0.25\n",
         "express_texture using 7 thresh1  0.00000 thresh2  4.00000 contrast  0.25000\n"},
        {"express_texture using 1 thresh1 1.1 thresh2 0.8\n", nullptr},
        {"express_texture using 1 thresh 1.1 thresh2 0.8 contrast 3\n", nullptr},
        {"express_texture using 1 thresh1 1.1 thresh2 0.8 contrast 3 more\n", nullptr},
    };
    for (const line_case& k : kCases) {
        SCOPED_TRACE(k.line);
        const int16_t id = stored_scripts::compile(k.line);
        if (k.printed == nullptr) {
            EXPECT_LT(id, 0);
            continue;
        }
        ASSERT_GE(id, 0);
        EXPECT_EQ(scripts_.bytes_of(id).size(), 46u);
        EXPECT_EQ(scripts_.printed(id), k.printed);
        const int16_t again = stored_scripts::compile(scripts_.printed(id));
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));
    }
}

// Memory refused at each allocation of a played run in turn: a run short of it either ends whole or says
// so (message 11 for its row buffers, 249 when its undo step could not be had; the player's own
// allocations fail the token silently), changes nothing, keeps no step and records nothing.
TEST_F(ExpressTexture, ARunShortOfMemoryChangesNothingAndSaysSo) {
    layer_.stop(); // the alerts are counted, not answered
    const int16_t id =
        stored_scripts::compile("express_texture using 2 thresh1 1.1 thresh2 0.8 contrast 3\n");
    ASSERT_GE(id, 0);
    const uint64_t before = effect_hash::hash_of(c_);
    bool buffers_refused = false;
    for (int32_t n = 1; n < 80; ++n) {
        SCOPED_TRACE(n);
        const size_t steps = undo_step_count(c_);
        std::vector<uint8_t> recorded;
        bool ran = false;
        const int shown =
            numbered_messages::shown_by(std::string(GESSARY_BUILD_DIR) + "/express_messages.rsr", [&] {
                const int16_t r = scripts_.recorded([&] {
                    set_memory_fail_countdown(n);
                    ran = scripts_.play(id);
                    set_memory_fail_countdown(0);
                });
                recorded = scripts_.bytes_of(r);
            });
        if (ran) {
            EXPECT_EQ(shown, 0);
            EXPECT_EQ(recorded.size(), 46u);
            EXPECT_NE(effect_hash::hash_of(c_), before);
            ASSERT_TRUE(perform_undo(false));
            discard_undo_lists(c_);
        } else {
            EXPECT_TRUE(shown == 0 || shown == message_out_of_memory || shown == message_no_memory_for_undo)
                << shown;
            buffers_refused = buffers_refused || shown == message_out_of_memory;
            EXPECT_TRUE(recorded.empty());
            EXPECT_EQ(undo_step_count(c_), steps);
        }
        ASSERT_EQ(effect_hash::hash_of(c_), before) << "ran " << ran << " shown " << shown << " steps "
                                                    << undo_step_count(c_) << " recorded " << recorded.size();
    }
    EXPECT_TRUE(buffers_refused) << "some run was refused its row buffers";
}

// Each value is announced at its place: the source as the menu of sources, the three reals by their
// names over 0..4.
TEST_F(ExpressTexture, TheTokenDescribesItsFourValues) {
    const int16_t id =
        stored_scripts::compile("express_texture using 3 thresh1 1.5 thresh2 0.25 contrast 2\n");
    ASSERT_GE(id, 0);
    // The script list describes the values of a token opened in it.
    std::vector<uint8_t> token = scripts_.bytes_of(id);
    token[2] |= uint8_t(token_row_opened >> 8);
    constexpr int16_t kOpenedId = 9100;
    stored_scripts::store_raw(scripts_.ref, kOpenedId, token);
    const std::vector<std::string> expected = {
        "kind 0 at 0 length 46 ref 0 0 low 0 high 0 real 0 0 'Express Texture'",
        "kind 4 at 8 length 2 ref 123 7 low 0 high 0 real 0 0 'Express Texture Sources'",
        "kind 14 at 10 length 12 ref 0 0 low 0 high 0 real 0 4 'Threshold'",
        "kind 14 at 22 length 12 ref 0 0 low 0 high 0 real 0 4 'Grain'",
        "kind 14 at 34 length 12 ref 0 0 low 0 high 0 real 0 4 'Contrast'",
    };
    EXPECT_EQ(stored_scripts::described_lines(kOpenedId), expected);
}

// The dialog offers the document's channels after its own sources, the clone source's luminance only
// with a clone source, and a source that has gone opens as the paper grain. Cancel keeps the settings.
TEST_F(ExpressTexture, TheDialogOffersTheChannelsAndDimsTheCloneSourceWithoutOne) {
    channel_entry* entry = patterned_canvas_mask(c_);
    ASSERT_NE(entry, nullptr);
    set_current_channel(c_, get_channel_entry_at(c_, 0));
    canvas* const clone = clone_source_document;
    clone_source_document = nullptr;
    express_texture_kept.source = 9; // a channel the document does not have
    static int16_t items = 0, shown = 0;
    static bool clone_enabled = true, channel_enabled = false;
    dialog_answers::when_shown(22, [](WindowPtr dialog) {
        MenuHandle menu = effect_dialog_popup_menu(0);
        items = menu ? count_menu_items(menu) : 0;
        clone_enabled = menu && is_menu_item_enabled(menu, express_from_clone);
        channel_enabled = menu && is_menu_item_enabled(menu, express_from_first_channel);
        shown = get_dialog_popup_value(dialog, 8);
        dialog_input::press_escape();
    });
    express_texture_dialog(0);
    EXPECT_EQ(dialog_answers::unanswered(), 0u) << "the dialog was shown";
    EXPECT_EQ(items, 5) << "three sources, a separator and the mask";
    EXPECT_FALSE(clone_enabled);
    EXPECT_TRUE(channel_enabled);
    EXPECT_EQ(shown, express_from_grain);
    EXPECT_EQ(express_texture_kept.source, 9) << "Cancel keeps the settings as they were";
    clone_source_document = clone;
}

// A token cut anywhere changes nothing; one changed at seeded places after its opcode is played or
// refused, and a refused one leaves every pixel as it was.
TEST_F(ExpressTexture, DamagedTokensArePlayedOrRefusedWithoutHarm) {
    constexpr int16_t kDamagedId = 30000;
    const int16_t id =
        stored_scripts::compile("express_texture using 2 thresh1 1.1 thresh2 0.8 contrast 3\n");
    ASSERT_GE(id, 0);
    const std::vector<uint8_t> good = scripts_.bytes_of(id);
    ASSERT_EQ(good.size(), 46u);
    for (const damaged_bytes::copy& bad : damaged_bytes::cuts_and_changes(good, 60, 2917, 2)) {
        SCOPED_TRACE(bad.what);
        fill([](int x, int y) { return pixel_at(x, y); });
        discard_undo_lists(c_);
        const uint64_t before = effect_hash::hash_of(c_);
        ASSERT_NO_FATAL_FAILURE(stored_scripts::store_raw(scripts_.ref, kDamagedId, bad.bytes));
        const bool played = scripts_.play(kDamagedId);
        stored_scripts::remove_stored(scripts_.ref, kDamagedId);
        const bool cut = bad.bytes.size() < good.size();
        if (!played || cut) {
            EXPECT_EQ(effect_hash::hash_of(c_), before);
        }
    }
}

} // namespace express_texture_test
