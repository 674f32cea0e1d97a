// Our libraries loaded by their original names, and the localisation library's resources.
#include "win32_test_support.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace {

// Each test starts from the base fixture's clean window system with the localisation library
// already loaded, and reaches its strings, menus, accelerators and icons through the one handle
// intl. If the load fails, the fatal assertion in SetUp keeps the test's body from running, so the
// tests can use intl without checking it.
class ModulesTest : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        intl = LoadLibraryA("GessaryIntl.dll");
        ASSERT_NE(intl, nullptr) << "libGessaryIntl.so beside the test";
    }
    HMODULE intl = nullptr;
};

TEST_F(ModulesTest, NamesMapToLibrariesAndPathsAreRefused) {
    // The name differs in case only and must give the handle SetUp got. This second load also adds
    // a count, so the FreeLibrary below gives back that one alone and GetModuleHandleA still finds
    // the module.
    EXPECT_EQ(LoadLibraryA("gessaryintl.DLL"), intl) << "the same module, counted twice";
    EXPECT_TRUE(FreeLibrary(intl));
    EXPECT_EQ(GetModuleHandleA("GessaryIntl.dll"), intl);
    EXPECT_NE(GetProcAddress(intl, "gessary_intl_string"), nullptr);
    EXPECT_EQ(GetProcAddress(intl, "no_such_function"), nullptr);
    // One refused name of each kind: a step to the parent folder, an absolute path, a backslash
    // subfolder, nothing at all, an extension with no name before it, and a plain name with no
    // library behind it.
    for (const char* name : {"../GessaryIntl.dll", "/usr/lib/GessaryIntl.dll", "sub\\GessaryIntl.dll", "",
                             ".dll", "NoSuchLibrary.dll"})
        EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
    // A null name asks for the program itself, which has a handle although nothing here loaded it.
    EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
}

// A plain name is looked for beside the executable alone: a library the loader would find on its own
// search path is not loaded in its place.
TEST_F(ModulesTest, APlainNameIsNeverSearchedForOnTheLibraryPath) {
    // The probe shows that the loader would find libz.so by itself. Without it a null result for
    // z.dll would prove nothing, so the test is skipped when the probe fails.
    void* searched = dlopen("libz.so", RTLD_NOW | RTLD_LOCAL);
    if (searched == nullptr) GTEST_SKIP() << "no libz.so on the library path";
    dlclose(searched);
    EXPECT_EQ(LoadLibraryA("z.dll"), nullptr);
}

// A full path loads exactly the file it names (the scanner manager's way, after checking the file is there);
// nothing is searched for and no name is mapped.
TEST_F(ModulesTest, AFullPathLoadsThatFileAlone) {
    char folder[1024] = {};
    // The result is the length without the terminating zero; 0 would mean failure, and a value of
    // the buffer's size or more that the path did not fit.
    const UINT n = GetWindowsDirectoryA(folder, sizeof folder);
    ASSERT_GT(n, 0u);
    ASSERT_LT(n, sizeof folder);
    EXPECT_GT(GetWindowsDirectoryA(folder, 1), 1u) << "a buffer too small gets the size needed";
    // Taken after the call with the one-byte buffer, so the paths built from it also depend on
    // that call leaving the folder's text alone.
    const std::string dir = folder;
    OFSTRUCT found{};
    // With OF_EXIST the call only answers whether the file is there: 1 for yes, HFILE_ERROR for
    // no. The library exists under its lib name alone, so the .dll name in the same folder is not
    // found.
    EXPECT_EQ(OpenFile((dir + "/libGessaryIntl.so").c_str(), &found, OF_EXIST), 1);
    EXPECT_EQ(OpenFile((dir + "/GessaryIntl.dll").c_str(), &found, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(OpenFile(dir.c_str(), &found, OF_EXIST), HFILE_ERROR) << "a folder is no file";
    HMODULE exact = LoadLibraryA((dir + "/libGessaryIntl.so").c_str());
    ASSERT_NE(exact, nullptr);
    EXPECT_NE(GetProcAddress(exact, "gessary_intl_string"), nullptr);
    EXPECT_TRUE(FreeLibrary(exact));
    EXPECT_EQ(LoadLibraryA((dir + "/GessaryIntl.dll").c_str()), nullptr) << "a path's name is not mapped";
}

TEST_F(ModulesTest, StringsAreCopiedWithinTheBufferAndMissingOnesAreEmpty) {
    char text[256];
    // The result counts characters without the terminating zero: "Gessary Sparlite" is 7 + 1 + 8 =
    // 16. With a buffer of 8 the text is cut to 7 characters plus the zero, which leaves
    // "Gessary".
    EXPECT_EQ(LoadStringA(intl, 2176, text, 82), 16);
    EXPECT_STREQ(text, "Gessary Sparlite");
    EXPECT_EQ(LoadStringA(intl, 2176, text, 8), 7);
    EXPECT_STREQ(text, "Gessary");
    EXPECT_GT(LoadStringA(intl, 2177, text, 64), 0);
    for (UINT id : {2048u, 2049u, 2050u, 2051u, 2052u, 2053u, 2054u, 2056u})
        EXPECT_GT(LoadStringA(intl, id, text, 256), 10) << id;
    LoadStringA(intl, 2052, text, 256);
    EXPECT_STREQ(text, "This program needs a display with thousands of colours or more.");
    // These strings stand at every second number, from 4097 to 4097 + 2 * 51 = 4199. The buffer of
    // 50 leaves room for 49 characters, hence the upper bound.
    for (UINT i = 0; i < 52; ++i) {
        int n = LoadStringA(intl, 4097 + 2 * i, text, 50);
        EXPECT_GT(n, 0) << "file type " << i;
        EXPECT_LE(n, 49);
    }
    // 4201 is the next number in that series and has no string. The call must still write an empty
    // text, or the caller would go on to show the string left from the loop.
    EXPECT_EQ(LoadStringA(intl, 4097 + 2 * 52, text, 50), 0);
    EXPECT_EQ(text[0], 0);
    // The number exists in intl, so the 0 comes from the null module.
    EXPECT_EQ(LoadStringA(nullptr, 2176, text, 82), 0);
}

TEST_F(ModulesTest, FrameMenuHasItsTitlesAndItemsCanBeDisabled) {
    HMENU bar = LoadMenuA(intl, "VOVMenu");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    char title[64];
    const char* expected[] = {"&Palettes", "&Help"};
    for (int i = 0; i < 2; ++i) {
        GetMenuStringA(bar, UINT(i), title, sizeof title, MF_BYPOSITION);
        EXPECT_STREQ(title, expected[i]);
        EXPECT_GT(GetMenuItemCount(GetSubMenu(bar, i)), 0);
    }
    HMENU help = GetSubMenu(bar, 1);
    // The command number is read from the menu, so the checks below hold whatever number the
    // resource gives the first item under Help.
    UINT contents = GetMenuItemID(help, 0);
    // EnableMenuItem returns the state before the change, so MF_ENABLED here says that the item
    // was found and had not been grey. The next check reads the new state from the popup itself.
    EXPECT_EQ(EnableMenuItem(bar, contents, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED)
        << "found through the popups";
    EXPECT_EQ(GetMenuState(help, 0, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    // By position, 1 is the Help title on the bar and not an item inside a popup. Position 9 is
    // past the two titles, and -1 tells that apart from a former state.
    EXPECT_EQ(EnableMenuItem(bar, 1, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(bar, 9, MF_BYPOSITION | MF_GRAYED), -1);
    // The item keeps its command number through the change, which is why it can be looked up by
    // command again straight after.
    EXPECT_TRUE(ModifyMenuA(bar, contents, MF_BYCOMMAND | MF_STRING, contents, "Help Topics"));
    GetMenuStringA(bar, contents, title, sizeof title, MF_BYCOMMAND);
    EXPECT_STREQ(title, "Help Topics");
    EXPECT_EQ(LoadMenuA(intl, "NoSuchMenu"), nullptr);
    // Every command of the frame's menu reaches the program as an item of menu 0: below 256.
    for (int m = 0; m < GetMenuItemCount(bar); ++m)
        for (int i = 0; i < GetMenuItemCount(GetSubMenu(bar, m)); ++i)
            EXPECT_LT(GetMenuItemID(GetSubMenu(bar, m), i), 256u);
}

TEST_F(ModulesTest, AcceleratorsTurnKeysIntoCommands) {
    HACCEL acc = LoadAcceleratorsA(intl, "VOVAcc");
    ASSERT_NE(acc, nullptr);
    // With no table to fill, the call returns the number of accelerators.
    EXPECT_GT(CopyAcceleratorTableA(acc, nullptr, 0), 0);
    register_class("Acc");
    HWND h = CreateWindowExA(0, "Acc", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
    // The window was created visible and so has the focus, which is where the key message goes.
    display::inject_key_down(VK_F1);
    MSG m;
    int translated = 0;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        if (!TranslateAcceleratorA(h, acc, &m))
            DispatchMessageA(&m);
        else
            ++translated;
    // A translated message is not dispatched as well. Only a key down was injected, so one
    // translation is expected however many other messages the new window had waiting.
    EXPECT_EQ(translated, 1);
    const logged_message* c = last_of(h, WM_COMMAND);
    ASSERT_NE(c, nullptr);
    // The high word of WM_COMMAND is 1 for an accelerator and 0 for a menu item; the low word
    // carries the command in both cases.
    EXPECT_EQ(HIWORD(c->wParam), 1);
    UINT contents = GetMenuItemID(GetSubMenu(LoadMenuA(intl, "VOVMenu"), 1), 0);
    EXPECT_EQ(LOWORD(c->wParam), contents) << "the accelerator and the menu item agree";
}

TEST_F(ModulesTest, IconsAndCursors) {
    for (const char* name : {"AppIcon", "MDIIcon"})
        EXPECT_NE(LoadIconA(intl, name), nullptr) << name;
    EXPECT_EQ(LoadIconA(intl, "NoIcon"), nullptr);
    // System cursors are shared: the same name gives the same handle again, and another name gives
    // another handle.
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursorA(nullptr, IDC_WAIT), arrow);
}

TEST_F(ModulesTest, SmallProcessServices) {
    DWORD v = GetVersion();
    EXPECT_EQ(v & 0x80000000u, 0u) << "an NT system";
    EXPECT_EQ(LOBYTE(v), 5);
    char dir[4096];
    // On success the result leaves out the terminating zero, but with too small a buffer it is the
    // size to allocate.
    DWORD n = GetCurrentDirectoryA(sizeof dir, dir);
    EXPECT_EQ(n, std::strlen(dir));
    EXPECT_GT(GetCurrentDirectoryA(2, dir), 2u) << "too small a buffer gives the size needed";
    EXPECT_EQ(SetHandleCount(40), 40u);
    EXPECT_TRUE(WinHelpA(nullptr, "help.hlp", HELP_QUIT, 0));
    // A lambda without captures converts to the same plain function pointer each time, so the
    // stored filter can be compared with it. No filter was set before, so the previous one comes
    // back as null.
    auto filter = [](void*) -> LONG { return -1; };
    EXPECT_EQ(SetUnhandledExceptionFilter(filter), nullptr);
    EXPECT_EQ(win32_unhandled_exception_filter(), filter);
    EXPECT_EQ(MessageBoxA(nullptr, "Text", "Caption", MB_ICONHAND), IDOK);
    win32_message_box_record box;
    EXPECT_EQ(win32_message_boxes(&box), 1);
    EXPECT_STREQ(box.caption, "Caption");
    EXPECT_STREQ(box.text, "Text");
    EXPECT_EQ(box.flags, MB_ICONHAND);
}

TEST_F(ModulesTest, DeviceCapsFollowTheSettingsTestsGive) {
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    // A depth of 8 bits appears with and without a palette, which shows that RC_PALETTE follows
    // the palette setting and is not worked out from the depth.
    const struct {
        int bits, planes;
        BOOL palette;
    } cases[] = {{8, 1, TRUE}, {8, 1, FALSE}, {4, 1, FALSE}, {16, 1, FALSE}};
    for (const auto& c : cases) {
        // The context was obtained before this change and still reports the new values, so they
        // are looked up at each call and not fixed when GetDC runs.
        win32_set_display_caps(c.bits, c.planes, c.palette);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.bits);
        EXPECT_EQ(GetDeviceCaps(dc, PLANES), c.planes);
        EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, c.palette != 0);
    }
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0) << "a released context answers nothing";
    // The first DeleteObject ends the handle, so a second one must report failure.
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_FALSE(DeleteObject(white));
}

} // namespace
