/*
 * Runs pen samples through the engine's stroke calls and records the dabs, changed rectangles and
 * undo calls that come out. SetUp stores the addresses of the fixture's members in the context
 * slots, so a test configures a stroke by assigning to those members. The engine functions and the
 * dab layer are replaced by captureless callbacks, which is why their results collect in static
 * members. Results build up over several strokes of one test and are cleared only by SetUp or by
 * the test itself. TearDown ends the stroke and puts the earlier records back before the members
 * the slots point at are destroyed.
 */
#pragma once
// A small engine world for the stroke path tests: the two records with the globals they point at, a
// variant, a fake target picture of plain 32-bit pixels read through the sampling callbacks, and a dab
// layer that keeps every dab instead of painting it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Platform/Daubery/clone_mapping.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"
#include "Platform/Daubery/stroke_path.h"
#include "Source/Brushes/brush_variant.h"
#include "Source/Strokes/stroke_records.h"
#include "support/engine_test_setup.h"

// A picture stand-in: the engine only hands picture pointers back to the callbacks, which are ours.
struct FakePicture {
    int16_t height = 0, width = 0;
    int16_t origin_h = 0, origin_v = 0;
    std::vector<uint32_t> pixels;

    // Takes height before width, the order the engine's dimension callback also uses. Old pixels
    // are replaced, so a test can resize the target.
    void fill(int16_t h, int16_t w, uint32_t value) {
        height = h, width = w;
        pixels.assign(size_t(h) * size_t(w), value);
    }
    // Coordinates outside the picture read the nearest edge pixel: in a picture 300 wide, x -3
    // reads column 0 and x 300 reads column 299. An unfilled picture reads as 0.
    uint32_t at(int x, int y) const {
        x = x < 0 ? 0 : (x >= width ? width - 1 : x);
        y = y < 0 ? 0 : (y >= height ? height - 1 : y);
        return pixels.empty() ? 0 : pixels[size_t(y) * size_t(width) + size_t(x)];
    }
    // The result is only a disguised FakePicture address. It may be turned back with of(), but
    // never read as a real picture.
    picture* as_picture() { return reinterpret_cast<picture*>(this); }
    static FakePicture* of(picture* p) { return reinterpret_cast<FakePicture*>(p); }
};

class StrokeWorld : public ::testing::Test {
  protected:
    // Globals the context slots point at.
    BrushVariant variant;
    uint32_t main_colour = 0x0000FF;
    uint32_t additional_colour = 0xFF0000;
    uint32_t tick = 0;
    uint8_t started = 0;
    EngineHook colour_hook = nullptr, stroke_hook = nullptr;
    double source_points[4][2] = {};
    double dest_points[4][2] = {};
    int16_t dest_left = 0;
    int16_t source_x[4] = {}, source_y[4] = {}, dest_x[4] = {}, dest_y[4] = {};
    int16_t offset_h = 0, offset_v = 0, offset2_h = 0, offset2_v = 0;
    uint32_t ramp[8192] = {};
    Handle colour_set = nullptr;
    int16_t colour_set_count = 0;
    FakePicture target, clone_source;
    // The slots hold the address of this pointer, not the picture itself, so it has to live as
    // long as the fixture.
    picture* target_ptr = nullptr;
    picture* clone_ptr = nullptr;
    canvas* document_ptr = nullptr;

    GessaryGlobalContext context{};
    GessaryGlobalFunctions functions{};

    static inline std::vector<DabInstance> dabs;
    static inline std::vector<Rect> reports;
    static inline std::vector<uint8_t> report_forces;
    static inline int undo_calls = 0;

    GessaryGlobalContext* previous_context = nullptr;
    GessaryGlobalFunctions* previous_functions = nullptr;

    void SetUp() override {
        // Other tests of this program keep their own records for the whole run; they get them back.
        previous_context = engine_context();
        previous_functions = engine_functions();
        dabs.clear();
        reports.clear();
        report_forces.clear();
        undo_calls = 0;
        variant.version_number = 1;
        variant.dab_type = dab_circular;
        variant.stroke_type = stroke_single;
        variant.pen_type = pen_opacity;
        variant.radius = 5.0f;
        variant.thinness = 1.0f;
        variant.opacity = 1.0f;
        // A fraction of the diameter: with radius 5 the dabs lie 5 pixels apart, the spacing most
        // expected counts rest on.
        variant.advance = 0.5f;
        variant.resat = 1.0f;
        set_no_animators(variant);
        target.fill(200, 300, 0xFFFFFF);
        target_ptr = target.as_picture();

        context.slot[ctx_current_variant] = &variant;
        context.slot[ctx_main_color] = &main_colour;
        context.slot[ctx_additional_color] = &additional_colour;
        context.slot[ctx_stroke_tick] = &tick;
        context.slot[ctx_stroke_started] = &started;
        context.slot[ctx_color_hook] = &colour_hook;
        context.slot[ctx_stroke_hook] = &stroke_hook;
        context.slot[ctx_clone_source_points] = &source_points;
        context.slot[ctx_clone_dest_points] = &dest_points;
        context.slot[ctx_clone_dest_points_left] = &dest_left;
        context.slot[ctx_clone_source_x] = source_x;
        context.slot[ctx_clone_source_y] = source_y;
        context.slot[ctx_clone_dest_x] = dest_x;
        context.slot[ctx_clone_dest_y] = dest_y;
        context.slot[ctx_clone_offset_h] = &offset_h;
        context.slot[ctx_clone_offset_v] = &offset_v;
        context.slot[ctx_clone_offset2_h] = &offset2_h;
        context.slot[ctx_clone_offset2_v] = &offset2_v;
        context.slot[ctx_gradient_ramp] = ramp;
        context.slot[ctx_color_set_colors] = &colour_set;
        context.slot[ctx_color_set_count] = &colour_set_count;
        context.slot[ctx_stroke_target] = &target_ptr;
        context.slot[ctx_stroke_picture] = &target_ptr;
        context.slot[ctx_clone_source_picture] = &clone_ptr;
        context.slot[ctx_current_canvas] = &document_ptr;

        functions.engine_begin_stroke_undo = [] { ++undo_calls; };
        functions.add_stroke_changed_rect = [](Rect* r, void*, uint8_t force) -> int16_t {
            // The rectangle is copied because the pointer is only sure to be good during the call.
            reports.push_back(*r);
            report_forces.push_back(force);
            return 0;
        };
        functions.get_picture_dimensions = [](picture* p, int16_t* h, int16_t* w) {
            *h = FakePicture::of(p)->height;
            *w = FakePicture::of(p)->width;
        };
        // The last argument is ignored, so the average is simply the one pixel at that position.
        functions.get_picture_pixel_averaged = [](picture* p, int16_t x, int16_t y, int32_t) {
            return FakePicture::of(p)->at(x, y);
        };
        functions.get_picture_pixel_wrapped = [](picture* p, int16_t x, int16_t y) {
            return FakePicture::of(p)->at(x, y);
        };
        functions.get_layer_origin_x = [](picture* p) { return FakePicture::of(p)->origin_h; };
        functions.get_layer_origin_y = [](picture* p) { return FakePicture::of(p)->origin_v; };
        DYInit(context, functions);
        set_stroke_dab_layer(&keep_dab);
        // Done here and in TearDown so that a seed fixed by one test does not carry over to the
        // next.
        set_stroke_seed(0);
    }

    void TearDown() override {
        set_stroke_dab_layer(nullptr);
        set_stroke_seed(0);
        // Must come before the records are restored: the end call clears the started flag through
        // a slot, which still has to lead to this fixture's member.
        Daubery_brush_draw_end();
        clone_jitter_reset();
        // Both records are needed to go back; if either was absent, the engine state is reset so
        // it keeps no pointers into this fixture.
        if (previous_context && previous_functions)
            DYInit(*previous_context, *previous_functions);
        else
            engine_state_reset();
    }

    // The kept dab touched the square around it.
    static bool keep_dab(const DabInstance& d, Rect* changed) {
        // The square is given as top, left, bottom, right, with a margin around the radius for
        // partly covered pixels. A dab at (10, 20) with radius 5 reports 14, 4, 27, 17.
        dabs.push_back(d);
        *changed = Rect{int16_t(d.y - d.radius - 1), int16_t(d.x - d.radius - 1), int16_t(d.y + d.radius + 2),
                        int16_t(d.x + d.radius + 2)};
        return true;
    }

    // The target is the document itself (its pixels count as paint everywhere).
    void target_is_document() { document_ptr = reinterpret_cast<canvas*>(&target); }

    static BrushSavePnt point(double x, double y, double pressure = 1.0, int32_t time = -1) {
        BrushSavePnt p{};
        // Positions and pressure become 16.16 fixed point: 50.5 is stored as 3309568 and full
        // pressure as 65536. A 32-bit field limits positions to below 32768 pixels either way.
        p.x = int32_t(x * 65536.0);
        p.y = int32_t(y * 65536.0);
        p.time = time;
        p.pressure = int32_t(pressure * 65536.0);
        return p;
    }

    // One stroke through the engine calls; params may carry a replay's placement.
    void stroke(const std::vector<BrushSavePnt>& points, StrokeParams* params = nullptr) {
        StrokeParams none{};
        StrokeParams* sp = params ? params : &none;
        // The engine calls take pointers to samples that may be written to, so they get a copy and
        // the caller's list stays as it was.
        std::vector<BrushSavePnt> copy = points;
        for (size_t i = 0; i < copy.size(); ++i) {
            if (i == 0)
                Daubery_brush_first_point(&copy[i], sp, nullptr, 0);
            else
                Daubery_brush_next_point(&copy[i], sp, nullptr, 0);
        }
        // Runs for any list, so a single point is a complete stroke, and an empty list makes only
        // this call.
        Daubery_brush_draw_end();
    }

    // A straight stroke from (x0, y0) to (x1, y1) cut into pieces samples.
    void line(double x0, double y0, double x1, double y1, int pieces, double p0 = 1.0, double p1 = 1.0) {
        std::vector<BrushSavePnt> pts;
        // Produces pieces + 1 samples, both ends included: 40 to 80 in 4 pieces gives x 40, 50,
        // 60, 70 and 80. Pressure changes evenly from p0 to p1 in the same steps. The count of
        // pieces must be at least 1, as it is the divisor.
        for (int i = 0; i <= pieces; ++i) {
            double t = double(i) / pieces;
            pts.push_back(point(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, p0 + (p1 - p0) * t));
        }
        stroke(pts);
    }
};
