#pragma once
// Shared set-up of the text tests: a bare document of a given resolution (no window, so nothing is
// drawn) and the font list with two fonts, the first being the one a new block falls back to.
#include <gtest/gtest.h>

#include <memory>

#include "Pictures/picture.h"
#include "support/japanese_locale.h"
#include "support/named_test_fonts.h"

namespace texttest {

class TextFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        fonts = std::make_unique<testfonts::font_set>();
        first_font = fonts->add("Alpha Sans");
        second_font = fonts->add("Courier");
        doc = new canvas{};
        doc->canvas_resolution = 72.0f;
        doc->width = 400;
        doc->height = 300;
    }
    void TearDown() override {
        delete doc;
        fonts.reset();
    }

    canvas* doc = nullptr;
    std::unique_ptr<testfonts::font_set> fonts;
    CFont* first_font = nullptr;
    CFont* second_font = nullptr;
};

using testlocale::japanese_locale;

} // namespace texttest
