// The text on the system clipboard as the Edit menu measures it, through the scrap and the program's
// platform callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "AppShell/window_procs.h"
#include "Platform/Win32/win32.h"
#include "Selections/clipboard_layer.h"
#include "Selections/clipboard_sync.h"
#include "support/layer_frame.h"

namespace {

void put_text(const char* text, size_t block_size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, block_size);
    std::memcpy(GlobalLock(block), text, std::min(std::strlen(text), block_size));
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

TEST(ClipboardText, SizeOfTheTextOnTheSystemClipboard) {
    layer_frame frame;
    frame.start(800, 600, platform_callback);
    put_text("hello", 16);
    EXPECT_EQ(clipboard_text_size(), 5);
    // A block without its terminating zero is measured within the block.
    put_text("abcdefgh", 4);
    EXPECT_EQ(clipboard_text_size(), 4);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(clipboard_text_size(), 0);
    EXPECT_EQ(clipboard_layer, nullptr);
    frame.stop();
}

} // namespace
