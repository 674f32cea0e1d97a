#pragma once
// What a test that runs the declared effects by their tokens and menu items stands on: every effect's kept
// settings saved and put back after it, alerts silent, the program's resources open (the dialogs and the
// names the effects give), a script library of its own, the dialog layer with the filter that turns Return
// into OK, a fresh undo pool, and the colours the fills use.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Base/current_document.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "EditOps/fill_command.h"
#include "EditOps/fill_tool_settings.h"
#include "EditOps/mask_generation.h"
#include "EditOps/resize_dialog.h"
#include "Effects/drop_shadow.h"
#include "Effects/express_texture.h"
#include "Effects/focus_effects.h"
#include "Effects/fractal_texture_dialog.h"
#include "Effects/image_processor.h"
#include "Effects/lighting_effect.h"
#include "Effects/surface_texture.h"
#include "Effects/woodcut.h"
#include "PixelPasses/equalize.h"
#include "PixelPasses/fade.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "support/dialog_layer.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"

class effect_run_fixture : public ::testing::Test {
  protected:
    // stem names the test's script library folder.
    void start_effects(const char* stem) {
        kept_.keep(current_canvas, g_paint_bucket, fill_kept, generate_source, generate_inverted,
                   drop_shadow_settings, resize_kept, constrain_file_size, soften_settings, highpass_settings,
                   sharpen_settings, equalize_settings, equalize_gamma_slider_value, fade_kept,
                   express_texture_kept, image_processor_settings, fractal_texture_kept,
                   fractal_document_counter, lighting_kept, woodcut_params, surface_texture_kept);
        set_alerts_silenced(true);
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        reset_undo_pool_for_testing();
        install_selection_undo_steps();
        ASSERT_NO_FATAL_FAILURE(scripts_.start(stem));
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        // Start-up fetches the filter that turns Return into OK.
        load_standard_dialog_filter();
        set_primary_and_secondary_colors(0x00336699u, 0);
        g_paint_bucket.fill_source = fill_source_color;
    }
    // After the test's documents are gone.
    void stop_effects() {
        reset_undo_pool_for_testing();
        layer_.stop();
        scripts_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        set_alerts_silenced(false);
        kept_.put_back();
    }

    pictest::layer_scripts scripts_;
    dialog_layer layer_;
    saved_globals kept_;
    int16_t resources_ = -1;
};
