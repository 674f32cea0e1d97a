#pragma once
// The fixture of tests that run real dialogs of the window layer: a headless monitor 1280 by 1000, the
// test's resource sources compiled and opened, and every window, file and dialog font let go afterwards.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Controls/monitor_manager.h"
#include "Controls/dialog_utilities.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/evt_fixture.h"
#include "support/dialog_input.h"

struct DialogFixture : evt_test::LayerFixture {
    std::vector<int16_t> files;
    std::vector<std::string> paths;

    void SetUp() override {
        evt_test::LayerFixture::SetUp();
        display::reset(display::make_headless(1280, 1000));
        MonitorManager::Instance().Rebuild();
        forget_dialog_fonts();
    }
    void TearDown() override {
        while (WindowPtr w = get_window_list()) {
            if (is_dialog_window(w))
                close_dialog(w);
            else
                dispose_window(w);
        }
        for (int16_t f : files)
            close_resource_file(f);
        for (const std::string& p : paths)
            std::remove(p.c_str());
        forget_dialog_fonts();
        evt_test::LayerFixture::TearDown();
    }
    // The program's own resource file, opened read-only as the others are and closed with them; it is
    // current.
    void open_program_resources() {
        const int16_t file = open_resource_file_path(
            std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
        ASSERT_NE(file, -1);
        files.push_back(file);
    }
    // Compiles tests/data/resources/<source_name> and opens it read-only; the last opened file is current.
    void open_resources(const std::string& source_name) {
        const std::string out =
            "/tmp/controls_dialogs_" + std::to_string(getpid()) + "_" + source_name + ".rsr";
        ASSERT_TRUE(dialog_input::compile_resources(
            std::string(GESSARY_TEST_DATA) + "/resources/" + source_name, out))
            << source_name;
        paths.push_back(out);
        files.push_back(open_resource_file_path(out, fsRdPerm));
        ASSERT_NE(files.back(), -1);
    }
};
