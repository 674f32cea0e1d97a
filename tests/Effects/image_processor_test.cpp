// The image processor's engine against the passes it runs, called here directly: for every operation and
// target (a picture's colours, a layer's coverage-weighted colours, the transparency, a mask channel),
// amounts 0, 2.5 and 6 and an area inside the picture, the engine's result is the smoothing driver's over
// the area grown by the amount's whole part; aperture type 1 is the aperture filter's. Then the edge
// cases: amount 0, the growth of the area, sharpen's channel flags, the selection, a preview run, and a
// shortage (message 11, nothing changed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Controls/alerts.h"
#include "Controls/effect_preview.h"
#include "Controls/pixmap32.h"
#include "Effects/aperture_filter.h"
#include "Effects/image_processor.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "PixelPasses/smoothing_drivers.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "support/engine_test_setup.h"
#include "support/numbered_messages.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace image_processor_test {

// A width of 31 isn't a multiple of four, so a mask's slot in driver_result needs rounding up: (31
// + 3) / 4 = 8 columns.
constexpr int16_t kHeight = 26, kWidth = 31;
// The middle amount has a fraction, so grown_in_picture cuts 2.5 down to a growth of 2 pixels,
// while 0 leaves the area as it is.
constexpr float kAmounts[] = {0.0f, 2.5f, 6.0f};
// The two gains differ, so passing them in the wrong order can show up as a different picture.
constexpr float kHighlight = 0.75f, kShadow = 0.4f;

using plane = std::vector<uint32_t>; // kHeight rows of kWidth values

// Worked for x = 10, y = 2: top is (370 + 22) & 0xFF = 0x88, red is 210 = 0xD2, green is 130 ^ 58
// = 0xB8 and blue is 90 + 10 = 0x64, giving 0x88D2B864. The result depends on x and y alone, so a
// target can be refilled with the same values at will.
uint32_t pattern_pixel(int x, int y) {
    // Columns 0 to 4 get a top byte of 0 and columns 25 to 30 get 0xFF, with mixed values between,
    // so the weighted and transparency passes meet both extremes and the edges between them.
    const uint32_t top = x < 5 ? 0u : x > 24 ? 0xFFu : uint32_t((x * 37 + y * 11) & 0xFF);
    const uint32_t red = y < 6 ? 210u : uint32_t((x * x * 7 + y * 3) & 0xFF);
    const uint32_t green = uint32_t((x * 13) ^ (y * 29)) & 0xFF;
    // Where x + y is a multiple of 7 the blue is full, which draws thin diagonal lines for the
    // smoothing to spread.
    const uint32_t blue = (x + y) % 7 == 0 ? 255u : uint32_t(x * 9 + y * 5) & 0xFF;
    return top << 24 | red << 16 | green << 8 | blue;
}

// Rows follow one another without padding: pixel x, y is at y * kWidth + x, the order that the
// read, write and comparison helpers all rely on.
plane pattern() {
    plane p(size_t(kHeight * kWidth));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            p[size_t(y * kWidth + x)] = pattern_pixel(x, y);
    return p;
}

// The plane must hold all 26 * 31 = 806 values, as no size is checked. Whole pixels are written,
// top byte included, so this also wipes out what an earlier run left.
void write_plane(picture* pic, const plane& p) {
    for (int16_t y = 0; y < kHeight; ++y)
        slot_database(pic->image_plane)->pb_put(y, 0, kWidth, p.data() + y * kWidth);
}

plane read_plane(picture* pic) {
    plane p(size_t(kHeight * kWidth));
    for (int16_t y = 0; y < kHeight; ++y)
        slot_database(pic->image_plane)->pb_get(y, 0, kWidth, p.data() + y * kWidth);
    return p;
}

// Each mask value takes a full 32-bit element in the plane passed in, not a packed byte.
void write_mask(mask_channel* mask, const plane& values) {
    for (int16_t y = 0; y < kHeight; ++y)
        slot_database(mask->plane)->pb_put_mask(y, 0, kWidth, values.data() + y * kWidth, 0, false);
}

plane read_mask(mask_channel* mask) {
    plane p(size_t(kHeight * kWidth), 0);
    for (int16_t y = 0; y < kHeight; ++y)
        slot_database(mask->plane)->pb_get_mask(y, 0, kWidth, p.data() + y * kWidth, 0, false);
    // Just the low byte is kept, so the result compares directly with values_, whose elements lie
    // in 0 to 255.
    for (uint32_t& v : p)
        v &= 0xFFu;
    return p;
}

// Gives the column first, then the row: index 100 is reported as "7, 3", since 100 % 31 = 7 and
// 100 / 31 = 3. The text is empty when the common length matches, so a difference in size alone
// isn't described.
std::string first_difference(const plane& got, const plane& want) {
    for (size_t i = 0; i < got.size() && i < want.size(); ++i)
        if (got[i] != want[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "first difference at %zu, %zu: %08x, want %08x", i % kWidth,
                          i / kWidth, got[i], want[i]);
            return text;
        }
    return "";
}

// The kinds differ in where the run lands: colours and transparency share the canvas's pixels and
// differ by the current channel, weighted uses a separate layer, and mask uses a mask channel's
// plane.
enum class kind { colours, weighted, transparency, mask };
const char* name_of(kind k) {
    return k == kind::colours        ? "colours"
           : k == kind::weighted     ? "weighted"
           : k == kind::transparency ? "transparency"
                                     : "mask";
}

// The canvas is given pointers to the fixture's own channel entries, and the layer and the mask
// are made when target_of first needs them. Tests get their target through target_of, which also
// undoes the previous run, and read it back with result_of.
class ImageProcessor : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("image_processor")); }
    void SetUp() override {
        // The globals have to be kept before current_canvas is replaced further down; TearDown
        // puts them back.
        kept_.keep(current_canvas, image_processor_settings);
        set_alerts_silenced(true);
        general_prefs.set_u8(prefs_offset::preserve_transparency, 0);
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        c_->current_channel = &composite_;
        source_ = pattern();
        values_.resize(source_.size());
        // The mask values are the pattern's green byte, so the pixel 0x88D2B864 gives the mask
        // value 0xB8.
        for (size_t i = 0; i < source_.size(); ++i)
            values_[i] = (source_[i] >> 8) & 0xFFu;
    }
    void TearDown() override {
        // Ends any allocation refusal that is still armed, before the clean-up calls run.
        set_memory_fail_countdown(0);
        general_prefs.set_u8(prefs_offset::preserve_transparency, saved_preserve_);
        // Both pointers stay null in a test that never asked for that kind. The mask is freed
        // through the canvas, so this must come before the canvas is disposed of.
        if (layer_ != nullptr) release_picture(layer_);
        if (mask_ != nullptr) free_mask_channel(c_, mask_);
        // The current channel points to a member of this fixture, so the canvas lets go of it
        // first.
        c_->current_channel = nullptr;
        dispose_test_canvas(c_);
        set_alerts_silenced(false);
        // Until this runs, current_canvas still points to the canvas disposed of above.
        kept_.put_back();
    }
    // The picture the kind works on, holding the pattern (a mask its values), as the current target.
    picture* target_of(kind k) {
        // The channel goes back to composite first because the previous call may have left the
        // transparency or the mask current. The canvas is refilled for every kind, so calling this
        // again gives the same starting point.
        c_->current_channel = &composite_;
        write_plane(c_, source_);
        if (k == kind::weighted) {
            if (layer_ == nullptr) layer_ = new_picture(kHeight, kWidth, 0xFF000000u);
            // With these two fields set, the first test expects image_processor_target_of to
            // answer weighted for soften.
            layer_->tile_aligned = 1;
            layer_->pick_up_color = 1;
            write_plane(layer_, source_);
            return layer_;
        }
        if (k == kind::transparency) c_->current_channel = &transparency_;
        if (k == kind::mask) {
            // The mask is made once and reused; its values are written again on each call.
            if (mask_ == nullptr) mask_ = new_mask_channel(c_, c_, nullptr);
            mask_entry_.mask = mask_;
            write_mask(mask_, values_);
            c_->current_channel = &mask_entry_;
        }
        // For a mask the canvas is returned, although the values being worked on are in mask_.
        // Results must therefore be read through result_of, not straight from the returned
        // picture.
        return k == kind::weighted ? layer_ : static_cast<picture*>(c_);
    }
    plane result_of(kind k, picture* pic) { return k == kind::mask ? read_mask(mask_) : read_plane(pic); }

    // The driver of the operation and kind run by hand over the area on the kind's plane.
    plane driver_result(kind k, int16_t operation, float amount, const Rect& area,
                        const image_processor_values& v) {
        // Starts from a fresh target and leaves the driver's output in it, so the caller must call
        // target_of again before running the engine.
        picture* pic = target_of(k);
        const bool mask = k == kind::mask;
        picture_database working{}, scratch{}, saved{};
        const int16_t columns = mask ? int16_t((kWidth + 3) / 4) : kWidth;
        const uint32_t fill = mask ? 0xFFFFFFFFu : 0xFF000000u;
        EXPECT_TRUE(make_plane_slot(scratch, pic, kHeight, columns, fill, tdt_pixels, 0, 0));
        EXPECT_TRUE(make_plane_slot(saved, pic, kHeight, columns, fill, tdt_pixels, 0, 0));
        // The working slot refers to the target's own plane, not to a new one, which is why
        // result_of finds the result there at the end.
        working = acquire_database_ref(mask ? mask_->plane : pic->image_plane);
        smoothing_pass_context context;
        smoothing_context_init(&context);
        switch (operation) {
        case image_processor_soften:
            if (k == kind::colours) soften_pixels(&context, pic, working, scratch, &area, amount, nullptr, 0);
            if (k == kind::weighted)
                soften_coverage_weighted(&context, pic, working, scratch, &area, amount, nullptr);
            if (k == kind::transparency)
                soften_transparency(&context, pic, working, scratch, &area, amount, nullptr);
            if (k == kind::mask) soften_mask(&context, pic, working, scratch, &area, amount, nullptr);
            // Soften has no use for the saved slot, so it is released here. The sharpen and
            // highpass drivers are handed all three slots, and this function releases none of them
            // itself.
            release_database_ref(saved);
            break;
        case image_processor_sharpen:
            if (k == kind::mask)
                sharpen_mask(&context, pic, working, scratch, saved, &area, amount, v.highlight, v.shadow,
                             nullptr);
            else if (k == kind::transparency)
                sharpen_top_byte(&context, pic, working, scratch, saved, &area, amount, v.highlight, v.shadow,
                                 nullptr);
            else
                sharpen_pixels(&context, pic, working, scratch, saved, &area, amount, v.highlight, v.shadow,
                               uint8_t(v.sharpen_red), uint8_t(v.sharpen_green), uint8_t(v.sharpen_blue),
                               nullptr, 0);
            break;
        // Highpass is whatever is neither soften nor sharpen, and it takes no gains. There is no
        // weighted branch here or in sharpen, so that kind would run the plain pixel driver; the
        // first test skips those pairs.
        default:
            if (k == kind::mask)
                highpass_mask(&context, pic, working, scratch, saved, &area, amount, nullptr);
            else if (k == kind::transparency)
                highpass_transparency(&context, pic, working, scratch, saved, &area, amount, nullptr);
            else
                highpass_pixels(&context, pic, working, scratch, saved, &area, amount, nullptr, 0);
            break;
        }
        smoothing_context_free(&context);
        return result_of(k, pic);
    }

    canvas* c_ = nullptr;
    picture* layer_ = nullptr;
    mask_channel* mask_ = nullptr;
    // These entries are members, not locals, because the canvas keeps a pointer to one of them
    // between calls.
    channel_entry composite_{nullptr, nullptr, channel_composite, nullptr};
    channel_entry transparency_{nullptr, nullptr, channel_transparency, nullptr};
    channel_entry mask_entry_{nullptr, nullptr, channel_canvas_mask, nullptr};
    plane source_, values_;
    saved_globals kept_;
    // Read when the fixture is constructed, which GoogleTest does before SetUp sets the preference
    // to 0.
    uint8_t saved_preserve_ = general_prefs.u8(prefs_offset::preserve_transparency);
};

// For the area 7, 9, 19, 22 (top, left, bottom, right), amount 2.5 gives 5, 7, 21, 24 and amount 6
// gives 1, 3, 25, 28. The whole picture stays itself, as each side is clamped.
Rect grown_in_picture(const Rect& a, float amount) {
    const int m = int(amount);
    return Rect{int16_t(std::max(0, a.top - m)), int16_t(std::max(0, a.left - m)),
                int16_t(std::min<int>(kHeight, a.bottom + m)), int16_t(std::min<int>(kWidth, a.right + m))};
}

// Green is switched off, so a sharpen comparison also covers a channel flag of 0. Fields not set
// here, the aperture type among them, keep their defaults.
image_processor_values values_for(int16_t operation, float amount) {
    image_processor_values v;
    v.operation = operation;
    v.amount = amount;
    v.highlight = kHighlight;
    v.shadow = kShadow;
    v.sharpen_green = 0;
    return v;
}

TEST_F(ImageProcessor, TheSmoothingPassesMatchTheirDriversOverTheGrownArea) {
    const Rect whole{0, 0, kHeight, kWidth}, inside{7, 9, 19, 22};
    for (const Rect& area : {whole, inside})
        for (float amount : kAmounts)
            for (int16_t op : {image_processor_soften, image_processor_sharpen, image_processor_highpass})
                for (kind k : {kind::colours, kind::weighted, kind::transparency, kind::mask}) {
                    if (k == kind::weighted && op != image_processor_soften) continue;
                    SCOPED_TRACE(std::string(name_of(k)) + " operation " + std::to_string(op) + " amount " +
                                 std::to_string(amount) + (area.top == 0 ? " whole" : " inside"));
                    const image_processor_values v = values_for(op, amount);
                    // The driver gets the grown area while the engine below gets the plain one, so
                    // equal results show that the engine does the growing itself.
                    const plane want = driver_result(k, op, amount, grown_in_picture(area, amount), v);
                    picture* pic = target_of(k);
                    ASSERT_EQ(image_processor_target_of(op, pic),
                              k == kind::colours        ? image_processor_target::pixels
                              : k == kind::weighted     ? image_processor_target::weighted
                              : k == kind::transparency ? image_processor_target::transparency
                                                        : image_processor_target::mask);
                    ASSERT_TRUE(apply_image_processor(v, pic, area, 0, 0));
                    const plane got = result_of(k, pic);
                    EXPECT_EQ(got, want) << first_difference(got, want);
                    // Checked against the starting values as well, since engine and driver could
                    // agree on a changed picture.
                    if (amount == 0.0f) {
                        EXPECT_EQ(got, k == kind::mask ? values_ : source_) << "amount 0 changes nothing";
                    }
                }
}

// Aperture type 1 is the aperture filter with the operation's mode.
TEST_F(ImageProcessor, ApertureTypeOneIsTheApertureFilter) {
    const Rect inside{4, 3, 20, 25};
    // Indexed by the operation's own value, so this order relies on soften, sharpen and highpass
    // being 0, 1 and 2.
    constexpr int16_t kModes[] = {aperture_soften, aperture_sharpen, aperture_highpass};
    for (int16_t op : {image_processor_soften, image_processor_sharpen, image_processor_highpass})
        for (kind k : {kind::colours, kind::mask}) {
            SCOPED_TRACE(std::string(name_of(k)) + " operation " + std::to_string(op));
            picture* pic = target_of(k);
            ASSERT_TRUE(apply_focus_filter(kModes[op], pic, inside, 3.5f, kHighlight, kShadow, 0, 0));
            const plane want = result_of(k, pic);
            image_processor_values v = values_for(op, 3.5f);
            v.aperture_type = 1;
            // The aperture filter has just changed the target, so it is refilled before the engine
            // runs.
            pic = target_of(k);
            ASSERT_TRUE(apply_image_processor(v, pic, inside, 0, 0));
            EXPECT_EQ(result_of(k, pic), want);
        }
    // At amount 0 the aperture is the pixel alone: highpass gives middle grey.
    image_processor_values v = values_for(image_processor_highpass, 0.0f);
    // In the first test, without this type, highpass at amount 0 leaves the mask alone; here each
    // value less itself leaves the middle, 128.
    v.aperture_type = 1;
    picture* pic = target_of(kind::mask);
    ASSERT_TRUE(apply_image_processor(v, pic, Rect{0, 0, kHeight, kWidth}, 0, 0));
    EXPECT_EQ(read_mask(mask_), plane(values_.size(), 128u));
}

// Pixels further than the amount's whole part from the area keep their values; sharpen with only red on
// changes only red.
TEST_F(ImageProcessor, TheRunReachesTheAmountBeyondTheAreaAndSharpensOnlyTheChosenChannels) {
    const Rect inside{10, 12, 14, 17};
    image_processor_values v = values_for(image_processor_sharpen, 3.0f);
    v.sharpen_red = 1;
    v.sharpen_green = 0;
    v.sharpen_blue = 0;
    picture* pic = target_of(kind::colours);
    ASSERT_TRUE(apply_image_processor(v, pic, inside, 0, 0));
    const plane got = read_plane(pic);
    // The area 10, 12, 14, 17 grown by 3 reaches rows 7 to 16 and columns 9 to 19.
    const Rect reach = grown_in_picture(inside, 3.0f);
    int changed_in_reach = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = size_t(y * kWidth + x);
            // The mask 0xFF00FFFF drops the red byte, so top, green and blue must match at all
            // positions, inside the reach too.
            EXPECT_EQ(got[i] & 0xFF00FFFFu, source_[i] & 0xFF00FFFFu)
                << "only red changes, at " << x << ", " << y;
            const bool in_reach = y >= reach.top && y < reach.bottom && x >= reach.left && x < reach.right;
            if (!in_reach) {
                EXPECT_EQ(got[i], source_[i]) << x << ", " << y;
            } else if (got[i] != source_[i] &&
                       (y < inside.top || y >= inside.bottom || x < inside.left || x >= inside.right)) {
                // Counts changed pixels in the ring between the area and its reach; without the
                // growth this would stay 0.
                ++changed_in_reach;
            }
        }
    EXPECT_GT(changed_in_reach, 0) << "the grown ring beyond the area is processed too";
}

// With a selection (the canvas's top byte), unselected pixels keep their old values.
TEST_F(ImageProcessor, ASelectionKeepsTheUnselectedPixels) {
    plane selected = source_;
    // Columns 0 to 11 get a top byte of 0, which counts as selected, and the rest get 0xFF, which
    // counts as unselected.
    for (size_t i = 0; i < selected.size(); ++i)
        selected[i] = (selected[i] & 0x00FFFFFFu) | ((i % kWidth) < 12 ? 0u : 0xFF000000u);
    const Rect whole{0, 0, kHeight, kWidth};
    for (int16_t op : {image_processor_soften, image_processor_sharpen}) {
        SCOPED_TRACE(op);
        c_->current_channel = &composite_;
        write_plane(c_, selected);
        // The first run has the same top bytes but no active selection, so it shows what the
        // selected columns should become.
        c_->selection_active = 0;
        const image_processor_values v = values_for(op, 4.0f);
        ASSERT_TRUE(apply_image_processor(v, c_, whole, 0, 0));
        const plane free_run = read_plane(c_);
        write_plane(c_, selected);
        c_->selection_active = 1;
        c_->selection_is_rect = 1;
        ASSERT_TRUE(apply_image_processor(v, c_, whole, 1, 0));
        c_->selection_active = 0;
        c_->selection_is_rect = 0;
        const plane got = read_plane(c_);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], (i % kWidth) < 12 ? free_run[i] : selected[i])
                << "at " << i % kWidth << ", " << i / kWidth;
    }
}

// Into the open preview: the run's rows (a mask's as grey), and the target as it was.
TEST_F(ImageProcessor, APreviewRunShowsTheResultAndLeavesTheTarget) {
    const Rect whole{0, 0, kHeight, kWidth};
    for (kind k : {kind::colours, kind::transparency, kind::mask})
        for (int16_t op : {image_processor_soften, image_processor_highpass}) {
            SCOPED_TRACE(std::string(name_of(k)) + " operation " + std::to_string(op));
            const image_processor_values v = values_for(op, 5.0f);
            picture* pic = target_of(k);
            ASSERT_TRUE(apply_image_processor(v, pic, whole, 0, 0));
            plane want = result_of(k, pic);
            // The preview shows single-byte results as grey: a mask value 0x5A is expected as
            // 0x5A5A5A, and for transparency the top byte is spread the same way. Colours are
            // compared unchanged.
            for (uint32_t& p : want)
                p = k == kind::mask ? p * 0x010101u : k == kind::transparency ? (p >> 24) * 0x010101u : p;
            // The direct run above changed the target, so it is restored before the preview opens
            // on it.
            pic = target_of(k);
            ASSERT_TRUE(open_effect_preview(nullptr, pic, &whole, &whole, 0, 0));
            ASSERT_TRUE(apply_image_processor(v, pic, get_preview_rects(), 0, 1));
            const uint32_t* shown = pixmap32_pixels(effect_preview().work);
            ASSERT_NE(shown, nullptr);
            // The shown pixels are copied before the preview is closed, so the comparison doesn't
            // depend on its pixmap afterwards.
            const plane got(shown, shown + want.size());
            close_effect_preview();
            EXPECT_EQ(got, want) << first_difference(got, want);
            EXPECT_EQ(read_plane(c_), source_) << "the picture is as it was";
            if (k == kind::mask) {
                EXPECT_EQ(read_mask(mask_), values_) << "the mask is as it was";
            }
        }
}

// Each allocation of the run refused in turn: message 11, a failed run and the picture as it was, until
// the run has what it needs and goes through whole.
TEST_F(ImageProcessor, AShortageChangesNothingAndSaysSo) {
    const Rect whole{0, 0, kHeight, kWidth};
    const std::string strings = std::string(GESSARY_BUILD_DIR) + "/image_processor_messages.rsr";
    const image_processor_values v = values_for(image_processor_sharpen, 4.0f);
    picture* pic = target_of(kind::colours);
    // A run with nothing refused gives the picture that marks the end of the loop below.
    ASSERT_TRUE(apply_image_processor(v, pic, whole, 0, 0));
    const plane whole_run = read_plane(pic);
    int refused = 0;
    for (int32_t n = 1; n < 60; ++n) {
        SCOPED_TRACE(n);
        pic = target_of(kind::colours);
        bool ran = true;
        const int shown = numbered_messages::shown_by(strings, [&] {
            // Armed just before the run and cleared straight after, so refilling the target and
            // reading it back aren't refused memory.
            set_memory_fail_countdown(n);
            ran = apply_image_processor(v, pic, whole, 0, 0);
            set_memory_fail_countdown(0);
        });
        // Success needs both a true return and the full picture; a run that returns true with a
        // different picture fails the assertion below.
        if (ran && read_plane(pic) == whole_run) {
            EXPECT_EQ(shown, 0);
            break;
        }
        ASSERT_FALSE(ran) << "a run that did not go through whole says so";
        ++refused;
        EXPECT_EQ(shown, message_out_of_memory);
        EXPECT_EQ(read_plane(pic), source_);
    }
    // At least one run must have been refused, or the checks on failure would never have been
    // reached.
    EXPECT_GE(refused, 1);
}

} // namespace image_processor_test
