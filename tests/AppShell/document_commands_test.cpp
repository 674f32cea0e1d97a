// The pure parts of the document commands and menus: the numbered save's names, the zoom menu's steps and
// the URLs handed to the browser.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AppShell/document_commands.h"
#include "AppShell/document_menus.h"
#include "AppShell/document_zoom.h"
#include "AppShell/menu_choice.h"

namespace {

std::string text(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

struct numbered_case {
    const char* name;
    const char* next; // null: Save As instead
};

TEST(NumberedSave, NextNames) {
    const numbered_case cases[] = {
        {"Study_007.RIF", "Study_008.RIF"},
        {"Study.RIF", "Study_001.RIF"},
        {"Study", "Study_001"},
        {"Study_998.tif", "Study_999.tif"},
        {"Study_999.RIF", nullptr},
        {"Study_09.RIF", "Study_09_001.RIF"}, // two digits are not a version
        {"_007", "_007_001"},                 // four characters: no stem before the version
        {"Ab_x07.jpg", "Ab_x07_001.jpg"},
        {"a.b.c", "a.b_001.c"},
    };
    for (const auto& c : cases) {
        unsigned char name[256] = {}, out[256] = {};
        name[0] = uint8_t(std::strlen(c.name));
        std::memcpy(name + 1, c.name, name[0]);
        const bool made = next_numbered_name(name, out, 64);
        EXPECT_EQ(made, c.next != nullptr) << c.name;
        if (made && c.next) {
            EXPECT_EQ(text(out), c.next) << c.name;
        }
    }
}

// A stem of 59 characters still takes a number; one of 60 goes to Save As. A name whose numbered form
// does not fit the document's 64-byte file name field goes to Save As rather than being cut to another.
TEST(NumberedSave, LongNames) {
    unsigned char name[256] = {}, out[256] = {};
    const std::string stem59(59, 's');
    std::string n = stem59 + ".RIF";
    name[0] = uint8_t(n.size());
    std::memcpy(name + 1, n.data(), n.size());
    EXPECT_FALSE(next_numbered_name(name, out, 64)) << "63 + 4 characters do not fit 63";
    EXPECT_TRUE(next_numbered_name(name, out, 256));
    EXPECT_EQ(text(out), stem59 + "_001.RIF");

    n = std::string(55, 's') + ".RIF";
    name[0] = uint8_t(n.size());
    std::memcpy(name + 1, n.data(), n.size());
    EXPECT_TRUE(next_numbered_name(name, out, 64));
    EXPECT_EQ(out[0], 63);

    n = std::string(60, 's');
    name[0] = uint8_t(n.size());
    std::memcpy(name + 1, n.data(), n.size());
    EXPECT_FALSE(next_numbered_name(name, out, 256));
}

struct zoom_case {
    Fixed from;
    bool in;
    Fixed to;
};

TEST(MenuZoom, Steps) {
    const zoom_case cases[] = {
        {0x10000, true, 0x10000 * 10 / 9},
        {0xF0000, true, 0x100000}, // 15.0 passes 16.0 and is held there
        {0x100000, true, 0x100000},
        {0x10000, false, 0x10000 * 9 / 10},
        {688, false, 655}, // 0.0105 gives 619, raised to 0.01
        {655, false, 655},
        {700, false, 655},
    };
    for (const auto& c : cases)
        EXPECT_EQ(menu_zoom_step(c.from, c.in), c.to) << c.from << (c.in ? " in" : " out");
}

TEST(MenuZoom, ZoomLevelIndexOfThePopUpSteps) {
    const struct {
        Fixed zoom;
        int16_t index;
    } cases[] = {
        {0x10000, 11}, {0x20000, 12}, {0x100000, 20}, {0x10000 / 24, 0}, {0x8000, 10}, {0x18000, 11}, {0, 11},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoom_level_index(c.zoom), c.index) << c.zoom;
}

TEST(HelpDocuments, BrowserUrls) {
    EXPECT_EQ(browser_url("file:///opt/My Help/a b.html"), "file:///opt/My%20Help/a%20b.html");
    EXPECT_EQ(browser_url("https://example.test/x"), "https://example.test/x");
    EXPECT_EQ(browser_url(""), "");
    EXPECT_EQ(browser_url(std::string(300, 'a').c_str()).size(), 255u);
    unsigned char p[] = "\x05hello";
    strip_pstring_length(p);
    EXPECT_STREQ(reinterpret_cast<char*>(p), "hello");
}

} // namespace
