// The interface metrics: the built-in values, written as 'P3IN' 0 and read back, and a record of another
// size replaced (a short one never read).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "Palettes/interface_metrics.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// Each test gets a resource file in a temporary folder of its own and may change the process-wide
// metrics, which are copied first and put back at the end. The converter is set before the file is
// made and taken away after it is closed, so every read and write in between goes through it.
struct InterfaceMetrics : ::testing::Test {
    int16_t file = -1;
    std::string dir;
    interface_metrics kept;
    void SetUp() override {
        kept = current_interface_metrics();
        set_resource_converter(swap_resource_by_type, resource_type_table);
        char pattern[] = "/tmp/interface_metrics_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const std::string path = dir + "/metrics";
        ASSERT_EQ(create_resource_file_path(path, four_cc("FSST"), four_cc("RUVI")), noErr);
        file = open_resource_file_path(path, fsRdWrPerm);
        ASSERT_GT(file, 0);
    }
    void TearDown() override {
        current_interface_metrics() = kept;
        if (file >= 0) close_resource_file(file);
        set_resource_converter(nullptr, nullptr);
        std::filesystem::remove_all(dir);
    }
    // Answers the size of the record as the file holds it, or -1 when there is none, which no real
    // size can equal.
    int32_t stored_size() {
        set_current_resource_file(file);
        Handle h = get_current_file_resource(four_cc("P3IN"), 0);
        const int32_t size = h ? get_handle_size(h) : -1;
        if (h) release_resource(h);
        return size;
    }
};

TEST_F(InterfaceMetrics, TheBuiltInValuesAreWrittenAndReadBack) {
    current_interface_metrics() = interface_metrics{};
    EXPECT_EQ(current_interface_metrics().shadow_width, 6);
    EXPECT_EQ(current_interface_metrics().outside_picture_color, 0x606060u);
    current_interface_metrics().knob_shadow_dh = 5;
    // Three different bytes, so a colour read back in the wrong byte order would not compare
    // equal.
    current_interface_metrics().outside_picture_color = 0x102030;
    save_interface_metrics(file);
    EXPECT_EQ(stored_size(), kInterfaceMetricsBytes);
    // Back to the built-in values before loading, so the 5 and the 0x102030 expected below can
    // have come from the record and from nowhere else.
    current_interface_metrics() = interface_metrics{};
    load_interface_metrics(file);
    EXPECT_EQ(current_interface_metrics().knob_shadow_dh, 5);
    EXPECT_EQ(current_interface_metrics().knob_shadow_dv, 3);
    EXPECT_EQ(current_interface_metrics().kept_color, 3830368u);
    EXPECT_EQ(current_interface_metrics().outside_picture_color, 0x102030u);
    // Saved again over the record of the right size.
    current_interface_metrics().shadow_width = 9;
    save_interface_metrics(file);
    current_interface_metrics() = interface_metrics{};
    load_interface_metrics(file);
    EXPECT_EQ(current_interface_metrics().shadow_width, 9);
}

TEST_F(InterfaceMetrics, AShortRecordIsNotReadAndIsReplacedWhenSaved) {
    set_current_resource_file(file);
    Handle h = NewHandle(6);
    // Had these bytes been read, a 0x7F pattern would stand in the fields in place of the built-in
    // 3.
    std::memset(*h, 0x7F, 6);
    AddResource(h, four_cc("P3IN"), 0, nullptr);
    ASSERT_EQ(get_resource_error(), noErr);
    write_resource(h);
    update_resource_file(file);
    // AddResource made the handle the resource file's, so it is let go with release_resource and
    // not disposed of as a plain handle.
    release_resource(h);
    current_interface_metrics() = interface_metrics{};
    load_interface_metrics(file);
    EXPECT_EQ(current_interface_metrics().knob_shadow_dh, 3) << "the short record is left unread";
    save_interface_metrics(file);
    EXPECT_EQ(stored_size(), kInterfaceMetricsBytes);
}

} // namespace
