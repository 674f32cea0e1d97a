#pragma once
// Set-up shared by the tests that run the brush engine: the tile library started over a private scratch
// folder, and variants whose dabs no pen input drives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "EditOps/cubic_weights.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/Daubery/daubery.h"
#include "support/process_scratch.h"

// Points the tile library at a new folder under the temporary directory, named from stem, and starts it;
// the folder goes when the test process exits.
// Fatal failures stop the caller when it runs this inside ASSERT_NO_FATAL_FAILURE.
inline void start_scratch_tile_library(const char* stem) {
    const std::string base = process_scratch::make_folder(stem);
    ASSERT_FALSE(base.empty());
    std::string folder = base + "/";
    std::string prefixed(1, static_cast<char>(folder.size()));
    prefixed += folder;
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    ASSERT_TRUE(RIP_instance().init());
    // The cubic weights the program's start-up makes before any sampling or resampling.
    ASSERT_TRUE(build_resample_tables());
}

// Writes one tile out so that the library's temporary file is open: undo steps share tiles with their
// target only from then on. Run it inside ASSERT_NO_FATAL_FAILURE.
inline void open_tile_temp_file() {
    IPictureDatabase* db = RIP_instance().CreatePictureDatabase(240, 240, 0, tdt_pixels, 0, 0);
    ASSERT_NE(db, nullptr);
    std::vector<uint32_t> row(240);
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<uint32_t>(i);
    db->pb_put(0, 0, 240, row.data());
    ITile* tile = db->load_tile(0, 0, true, false);
    ASSERT_NE(tile, nullptr);
    // Only the opening of the file matters here (checked below); the store answers false while an
    // earlier disk error is still set.
    static_cast<void>(RIP_instance().GetTileManager().write_tile(tile, db->GetTileControl(0)));
    db->dispose_database();
    ASSERT_TRUE(RIP_instance().GetTileManager().GetTempFileOpen());
}

// Sets every animator of the variant to expr_none, so that no pen input drives its dabs.
inline void set_no_animators(BrushVariant& v) {
    for (uint8_t BrushVariant::*a :
         {&BrushVariant::radius_animator, &BrushVariant::angle_animator, &BrushVariant::feature_size_animator,
          &BrushVariant::flow_animator, &BrushVariant::jitter_animator, &BrushVariant::opacity_animator,
          &BrushVariant::grain_animator, &BrushVariant::graduation_animator, &BrushVariant::bleed_animator,
          &BrushVariant::resat_animator, &BrushVariant::depth_animator, &BrushVariant::rank1_animator,
          &BrushVariant::rank2_animator, &BrushVariant::rank3_animator, &BrushVariant::volume_animator})
        v.*a = expr_none;
}

// The current variant made a flat, round, fully opaque brush of the current colour whose dabs no pen input
// drives, with the brush state at full opacity and grain, and its dab built (the engine must be running).
inline void make_round_brush(float radius, float advance) {
    BrushVariant& v = current_variant;
    v = BrushVariant();
    v.version_number = 1;
    v.dab_type = dab_circular;
    v.stroke_type = stroke_single;
    v.pen_type = pen_opacity;
    v.profile = profile_flat;
    v.radius = radius;
    v.thinness = 1.0f;
    v.opacity = 1.0f;
    v.grain = 1.0f;
    v.resat = 1.0f;
    v.advance = advance;
    v.brush_source = source_color;
    set_no_animators(v);
    set_brush_state_opacity(0x10000);
    set_brush_state_grain(0x10000);
    hand_variant_to_engine();
    build_brush(current_brush_dab(), true);
}
