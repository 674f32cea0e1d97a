// Placement on the display monitors: which monitor a rectangle belongs to, moving it onto its monitor,
// centring a window, and the one monitor the system reports.
#include <gtest/gtest.h>

#include <vector>

#include "Base/app_globals.h"
#include "Controls/monitor_manager.h"
#include "Platform/Win32/win32.h"

namespace {

class Monitors : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = desktop_bounds; }
    void TearDown() override {
        desktop_bounds = saved_;
        MonitorManager::Instance().Rebuild();
    }
    MonitorManager& mm = MonitorManager::Instance();
    Rect saved_{};
};

bool same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST_F(Monitors, RectBelongsToTheMonitorItOverlapsMost) {
    // Two side by side, 1000 wide each.
    mm.SetMonitorRectsForTesting({Rect{0, 0, 800, 1000}, Rect{0, 1000, 800, 2000}});
    struct row {
        Rect r;
        int monitor;
    } rows[] = {
        {{10, 10, 100, 100}, 0},     {{10, 1500, 100, 1600}, 1},
        {{10, 900, 100, 1200}, 1},   // more of it on the second
        {{10, 900, 100, 1100}, 0},   // equally on both: the earlier
        {{900, 3000, 950, 3100}, 0}, // on none: the first
    };
    for (const auto& r : rows)
        EXPECT_EQ(mm.FindMonitorForRect(r.r), mm.GetMonitorRect(r.monitor)) << r.r.left << "," << r.r.right;
}

TEST_F(Monitors, WithoutMonitorsPlacementUsesTheDesktop) {
    mm.SetMonitorRectsForTesting({});
    desktop_bounds = Rect{0, 0, 600, 800};
    const Rect* found = mm.FindMonitorForRect(Rect{10, 10, 20, 20});
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(same(*found, desktop_bounds));
    ASSERT_NE(mm.GetCurrentMonitorRect(), nullptr);
    Rect r{-50, -20, 50, 80};
    EXPECT_TRUE(mm.ClampRect(r));
    EXPECT_TRUE(same(r, Rect{0, 0, 100, 100}));
}

TEST_F(Monitors, ClampMovesOntoTheMonitorWithoutResizing) {
    mm.SetMonitorRectsForTesting({Rect{0, 0, 768, 1024}});
    struct row {
        Rect in, out;
        bool moved;
    } rows[] = {
        {{100, 100, 200, 300}, {100, 100, 200, 300}, false},
        {{-20, -30, 80, 70}, {0, 0, 100, 100}, true},
        {{700, 1000, 800, 1100}, {668, 924, 768, 1024}, true},
        {{10, -100, 50, 1200}, {10, -276, 50, 1024}, true}, // wider than the monitor: the right edge meets
        {{-100, 10, 900, 50}, {-232, 10, 768, 50}, true},   // taller: the bottom edge meets
    };
    for (const auto& r : rows) {
        Rect got = r.in;
        EXPECT_EQ(mm.ClampRect(got), r.moved) << r.in.top << "," << r.in.left;
        EXPECT_TRUE(same(got, r.out)) << got.top << "," << got.left << "," << got.bottom << "," << got.right;
    }
}

// A window whose top strip hangs above the desktop comes down by that strip's height when it must be
// wholly on the desktop, and stays while any of it shows otherwise; one wholly off comes back.
TEST_F(Monitors, EnsureOnDesktop) {
    mm.Rebuild();
    const Rect d = desktop_bounds;
    ASSERT_GT(d.bottom, 200);
    Rect hanging{int16_t(d.top - 30), 100, int16_t(d.top + 170), 300};
    Rect r = hanging;
    EXPECT_FALSE(mm.EnsureOnDesktop(r, false));
    EXPECT_TRUE(same(r, hanging));
    EXPECT_TRUE(mm.EnsureOnDesktop(r, true));
    EXPECT_TRUE(same(r, Rect{d.top, 100, int16_t(d.top + 200), 300}));
    EXPECT_FALSE(mm.EnsureOnDesktop(r, true)) << "wholly on the desktop now";

    Rect off{int16_t(d.bottom + 100), 100, int16_t(d.bottom + 150), 200};
    EXPECT_TRUE(mm.EnsureOnDesktop(off, false));
    EXPECT_TRUE(same(off, Rect{int16_t(d.bottom - 50), 100, d.bottom, 200}));
}

TEST_F(Monitors, CenterWindowOnTheCurrentMonitor) {
    win32_reset();
    WNDCLASSA cls{};
    cls.lpfnWndProc = DefWindowProcA;
    cls.lpszClassName = "Centred";
    ASSERT_NE(RegisterClassA(&cls), 0);
    HWND window =
        CreateWindowExA(0, "Centred", "", WS_POPUP, 5, 5, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    mm.SetMonitorRectsForTesting({Rect{0, 0, 768, 1024}});
    mm.CenterWindow(window);
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 303);
    EXPECT_EQ(r.top, 234);
    EXPECT_EQ(r.right - r.left, 400);
    DestroyWindow(window);
    win32_reset();
}

TEST_F(Monitors, RebuildReadsTheSystemsMonitor) {
    mm.Rebuild();
    ASSERT_EQ(mm.Count(), 1);
    const Rect* m = mm.GetMonitorRect(0);
    EXPECT_EQ(m->left, 0);
    EXPECT_EQ(m->top, 0);
    EXPECT_EQ(m->right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(m->bottom, GetSystemMetrics(SM_CYSCREEN));
    MONITORINFO bad{};
    EXPECT_FALSE(GetMonitorInfoA(nullptr, &bad));
}

} // namespace
