/*
 * Calls the Tollix platform layer through its public functions and checks the results: memory
 * blocks, byte swaps, the tablet's packet queue, launching URLs, ticks, volumes and the remembered
 * resource file. The URL tests put a small recording script in place of the opener program, so
 * they can see exactly which arguments a launch passed. Several tests touch process-wide state,
 * such as the opener, the main frame pointer and the remembered file, and each sets it back before
 * it ends.
 */
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Platform/Tollix/tollix.h"

namespace {

TEST(TollixAllocator, BlocksFromSeveralThreads) {
    void* empty = QXnewMalloc(0);
    EXPECT_NE(empty, nullptr); // a zero-byte request still gets a distinct block
    QXdeleteFree(empty);
    QXdeleteFree(nullptr);
    QXdeleteArrayFree(nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i) {
                // Sizes run from 64 to 1063 bytes. The last byte, at index 63 + i, is checked, so
                // a fill that stops one byte early is noticed.
                auto* p = static_cast<uint8_t*>(QXnewArrayMalloc(64 + i));
                // A fatal assertion returns only from the lambda it stands in: this thread stops
                // and the others go on.
                ASSERT_NE(p, nullptr);
                QXmemfill(p, 64 + i, 0xAB);
                EXPECT_EQ(p[63 + i], 0xAB);
                QXdeleteArrayFree(p);
            }
        });
    }
    // Destroying a std::thread that is still joinable ends the program, so all are joined before
    // the vector goes.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(QXnewMalloc(~0ul), nullptr); // refused, not thrown
    void* p = QXmalloc(4);
    p = QXrealloc(p, 4096);
    ASSERT_NE(p, nullptr);
    QXfree(p);
}

TEST(TollixByteSwap, InPlace) {
    int16_t a = 0x1234;
    TQXByteSwap::SwapInt16(&a);
    EXPECT_EQ(a, 0x3412);
    uint32_t b = 0x11223344;
    TQXByteSwap::SwapUInt32(&b);
    EXPECT_EQ(b, 0x44332211u);
    // The bytes FF FF FF FE turn round to FE FF FF FF, a negative int32_t, hence the unsigned
    // comparison.
    int32_t c = -2; // 0xFFFFFFFE
    TQXByteSwap::SwapInt32(&c);
    EXPECT_EQ(static_cast<uint32_t>(c), 0xFEFFFFFFu);
}

TEST(TollixTablet, MousePacketsWithoutATablet) {
    TQXTablet* tablet = TQXTablet::Create(250, 10000);
    ASSERT_NE(tablet, nullptr);
    EXPECT_EQ(tablet->present, 0);
    EXPECT_TRUE(tablet->BeginStroke(100, 10, 20));
    tablet->PostMousePacket(10, 20, true, 100);
    tablet->PostMousePacket(11, 22, false, 101);
    TQXScaledTabletPacket packet;
    ASSERT_TRUE(tablet->ReadScaledPacket(packet));
    EXPECT_TRUE(packet.pen_down);
    EXPECT_FALSE(packet.has_pressure);
    EXPECT_EQ(packet.x, 10);
    ASSERT_TRUE(tablet->ReadScaledPacket(packet));
    EXPECT_FALSE(packet.pen_down);
    EXPECT_EQ(packet.time, 101u);
    EXPECT_FALSE(tablet->ReadScaledPacket(packet));
    tablet->Suspend();
    tablet->PostMousePacket(1, 1, true, 102); // dropped while suspended
    EXPECT_FALSE(tablet->ReadScaledPacket(packet));
    tablet->Resume();
    // Nothing is read while the 300 packets are posted, so the count shows the limit; which 50 are
    // lost is not checked.
    for (int i = 0; i < 300; ++i)
        tablet->PostMousePacket(i, i, true, i);
    int count = 0;
    while (tablet->ReadScaledPacket(packet))
        ++count;
    EXPECT_EQ(count, 250); // the queue holds what Create asked for
    delete tablet;
    TQXTabletEventData data{};
    EXPECT_FALSE(TWIN_QXTablet::WinTabMessageHook(nullptr, 0x7FF0, 0, 0, &data));
}

class OpenURL : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
        // array and not a literal.
        char pattern[] = "/tmp/tollix_url_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        record = folder + "/seen";
        opener = folder + "/opener";
        // The recorder writes each argument on a line of its own.
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record
                              << "'; done\n";
        // The unnamed stream closed at the end of its statement, so the script is wholly written
        // before it can be run.
        chmod(opener.c_str(), 0755);
        TQXPlatformUtilities::SetURLOpener(opener.c_str());
    }
    void TearDown() override {
        TQXPlatformUtilities::SetURLOpener(nullptr);
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    // The opener is a process of its own and may write after the launching call has returned. The
    // record is therefore polled every 10 ms, for about 2 s at most; an empty string means nothing
    // arrived.
    std::string recorded() {
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(record);
            std::stringstream s;
            s << in.rdbuf();
            if (!s.str().empty()) return s.str();
            usleep(10000);
        }
        return {};
    }
    std::string folder, record, opener;
};

TEST_F(OpenURL, OnlyWebAndFileURLsAsOneArgument) {
    const char* refused[] = {"",           "javascript:alert(1)", "ftp://host/x", "-h",
                             "mailto:a@b", "http://a\nb",         "/etc/passwd"};
    for (const char* url : refused)
        EXPECT_EQ(TQXPlatformUtilities::OpenURLInBrowser(url), EINVAL) << url;
    EXPECT_EQ(TQXPlatformUtilities::OpenURLInBrowser(nullptr), EINVAL);
    // Split at its blanks, this URL would be recorded on several lines; read by a shell, it would
    // run touch and create the file looked for below.
    const std::string tricky = "https://example.invalid/a b;touch " + folder + "/pwned $(id)";
    ASSERT_EQ(TQXPlatformUtilities::OpenURLInBrowser(tricky.c_str()), 0);
    EXPECT_EQ(recorded(), tricky + "\n"); // one argument, no shell
    EXPECT_NE(access((folder + "/pwned").c_str(), F_OK), 0);
}

TEST(TollixPlatform, TicksAndGlobals) {
    uint32_t a = TQXPlatformUtilities::TickCount();
    usleep(20000);
    uint32_t b = TQXPlatformUtilities::TickCount();
    // The 5 ms of slack allow for a coarse counter, and the unsigned difference stays right if the
    // counter wraps.
    EXPECT_GE(b - a, 15u);
    TWIN_QXGlobals::ghMainFrame = &a;
    EXPECT_EQ(TWIN_QXGlobals::ghMainFrame, &a);
    TWIN_QXGlobals::ghMainFrame = nullptr;
}

TEST(TollixVolumes, ListAndPathVolume) {
    std::vector<TQXVolume> list = TQXVolume::GetVolumeList();
    ASSERT_FALSE(list.empty());
    TQXVolume root("/");
    ASSERT_TRUE(root.IsValid());
    TQXString1023 name;
    root.GetName(name);
    EXPECT_STREQ(name.StrGet(), "/");
    EXPECT_GT(root.GetSize(), 0u);
    EXPECT_LE(root.GetFreeSpace(), root.GetSize());
    TQXVolume tmp("/tmp/");
    EXPECT_TRUE(tmp.IsValid());
    EXPECT_FALSE(TQXVolume("relative").IsValid());
}

} // namespace

#include "Platform/DAR32_14/dar_resources.h"

namespace {

TEST(TollixResourceFile, RemembersTheCurrentFileUntilShutDown) {
    char pattern[] = "/tmp/tollix_res_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string path = std::string(pattern) + "/program.rsr";
    ASSERT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("RUVI")), noErr);
    int16_t ref = open_resource_file_path(path, fsRdPerm);
    ASSERT_NE(ref, -1);
    TQXResourceFile::InitCurrentRessourceFile();
    EXPECT_EQ(TQXResourceFile::GetCurrentRefNum(), ref);
    // Called while the file is still open, so the -1 comes from ShutDown and not from closing the
    // file.
    TQXResourceFile::ShutDown();
    EXPECT_EQ(TQXResourceFile::GetCurrentRefNum(), -1);
    close_resource_file(ref);
    std::system((std::string("rm -rf '") + pattern + "'").c_str());
}

} // namespace
