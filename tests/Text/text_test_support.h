#pragma once
// Shared set-up of the text tests: a bare document of a given resolution (no window, so nothing is
// drawn) and the font list with two fonts, the first being the one a new block falls back to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DrawKit/font_manager.h"
#include "Pictures/picture.h"

namespace texttest {

class TextFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        first_font = font_manager_add("Alpha Sans", 0);
        second_font = font_manager_add("Courier", 0);
        doc = new canvas{};
        doc->canvas_resolution = 72.0f;
        doc->width = 400;
        doc->height = 300;
    }
    void TearDown() override {
        delete doc;
        font_manager_clear();
    }

    canvas* doc = nullptr;
    CFont* first_font = nullptr;
    CFont* second_font = nullptr;
};

// Sets the locale variables so that the system counts as Japanese (or not) for one scope.
class japanese_locale {
  public:
    explicit japanese_locale(bool japanese) {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* v = std::getenv(name);
            saved[index(name)] = v != nullptr ? std::string(v) : std::string();
            had[index(name)] = v != nullptr;
            unsetenv(name);
        }
        setenv("LC_ALL", japanese ? "ja_JP.SJIS" : "C", 1);
    }
    ~japanese_locale() {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            if (had[index(name)]) {
                setenv(name, saved[index(name)].c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    japanese_locale(const japanese_locale&) = delete;
    japanese_locale& operator=(const japanese_locale&) = delete;

  private:
    static int index(const char* name) {
        return name[1] == 'C' && name[3] == 'A' ? 0 : name[3] == 'C' ? 1 : 2;
    }
    std::string saved[3];
    bool had[3] = {false, false, false};
};

} // namespace texttest
