/*
 * Builds drop blocks in memory, hands them to open_dropped_files and checks which documents were
 * requested and in what order. The list of requests is not assumed to start empty: the fixture
 * notes its length at the end of set-up, and the checks read only what was added after that. One
 * test skips the drop and queues a document directly to watch the queue counts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "AppShell/dropped_files.h"
#include "AppShell/file_types.h"
#include "Platform/DAR32_14/dar_start.h"
#include "FileFormats/document_open.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/Win32/win32.h"

namespace {

// A CF_HDROP block naming the paths, as the system hands it to WM_DROPFILES.
HDROP make_drop(const std::vector<std::string>& paths) {
    // Twenty header bytes plus the zero that ends the list. One path of 5 characters gives 21 + 6
    // = 27 bytes.
    size_t size = 20 + 1;
    for (const auto& p : paths) size += p.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    // The header begins with the offset of the first path. GMEM_ZEROINIT leaves the rest zero,
    // which marks the paths as single-byte text and supplies the terminators the loop steps over.
    bytes[0] = 20;
    size_t at = 20;
    for (const auto& p : paths) {
        std::memcpy(bytes + at, p.data(), p.size());
        at += p.size() + 1;
    }
    GlobalUnlock(block);
    return reinterpret_cast<HDROP>(block);
}

std::string path_of(const FSSpec& spec) {
    std::string path;
    fsspec_to_path(spec, path);
    return path;
}

class DroppedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        win32_reset();
        // Start-up hands the file-type table to the window layer, which types files by extension.
        set_file_type_table(file_type_table(), 0);
        // mkdtemp writes the chosen name into this array, so it must be writable.
        char pattern[] = "/tmp/gessary_drop_XXXXXX";
        folder_ = mkdtemp(pattern);
        for (const char* name : {"a.rif", "b.tif", "c.jpg", "paper.pap"}) std::ofstream(folder_ + "/" + name) << "x";
        first_ = requested_documents().size();
    }
    std::vector<std::string> opened_since_setup() {
        std::vector<std::string> v;
        for (size_t i = first_; i < requested_documents().size(); ++i) v.push_back(path_of(requested_documents()[i]));
        return v;
    }
    std::string folder_;
    size_t first_ = 0;
};

TEST_F(DroppedFiles, OneDropOpensLastToFirst) {
    std::string a = folder_ + "/a.rif", b = folder_ + "/b.tif", c = folder_ + "/c.jpg";
    open_dropped_files(nullptr, make_drop({a, b, c}), 0);
    EXPECT_EQ(opened_since_setup(), (std::vector<std::string>{c, b, a}));
}

TEST_F(DroppedFiles, QuotesAroundAPathAreRemoved) {
    std::string a = folder_ + "/a.rif";
    open_dropped_files(nullptr, make_drop({"\"" + a + "\""}), 1);
    EXPECT_EQ(opened_since_setup(), (std::vector<std::string>{a}));
    // A path of only two quote characters is used as it is, and names no file.
    open_dropped_files(nullptr, make_drop({"\"\""}), 1);
    // Still 1 from the first drop, since first_ does not move within a test.
    EXPECT_EQ(opened_since_setup().size(), 1u);
}

TEST_F(DroppedFiles, MissingFilesAndLibrariesAreNotOpened) {
    // The second path does exist, so absence cannot be why it is refused.
    open_dropped_files(nullptr, make_drop({folder_ + "/missing.rif", folder_ + "/paper.pap"}), 0);
    EXPECT_TRUE(opened_since_setup().empty());
    open_dropped_files(nullptr, nullptr, 0);
    EXPECT_TRUE(opened_since_setup().empty());
}

TEST_F(DroppedFiles, QueueCountsOnlyGrow) {
    uint32_t tail = open_queue_tail();
    // A length byte, then the text. Unsplit, the escape would take the "a" as another hex digit
    // and give the single byte 0x5A.
    unsigned char name[] = "\x05" "a.rif";
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(folder_, &volume, &folder), noErr);
    uint8_t first_print = 1;
    queue_document_to_open(name, volume, folder, false, &first_print);
    EXPECT_EQ(open_queue_tail(), tail + 1);
    // Equal counts show that no request is left waiting when the call returns.
    EXPECT_EQ(open_queue_head(), open_queue_tail());
    EXPECT_EQ(opened_since_setup(), (std::vector<std::string>{folder_ + "/a.rif"}));
}

} // namespace
