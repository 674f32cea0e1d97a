#pragma once
// The fixture of tests that compile and play layer commands on a blank document: a scratch tile library,
// a new white canvas made current, and a script library of the test's own, all given back after each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Base/current_document.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"

class script_canvas_test : public ::testing::Test {
  protected:
    // tag names the scratch folders; the canvas is height by width pixels.
    script_canvas_test(std::string tag, int16_t height, int16_t width)
        : tag_(std::move(tag)), height_(height), width_(width) {}
    void SetUp() override {
        kept_.keep(current_canvas);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library(tag_.c_str()));
        doc_ = new_canvas(height_, width_, nullptr, 0x00ffffff, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        scripts_.start(tag_);
    }
    void TearDown() override {
        scripts_.stop();
        current_canvas = nullptr;
        dispose_picture(doc_);
        kept_.put_back();
    }
    // Plays bytes stored as a script of their own, damaged or not; false at the first refused token.
    bool play_raw(const std::vector<uint8_t>& b) {
        stored_scripts::store_raw(scripts_.ref, 900, b);
        const bool ok = scripts_.play(900);
        stored_scripts::remove_stored(scripts_.ref, 900);
        return ok;
    }
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;

  private:
    std::string tag_;
    int16_t height_, width_;
};
