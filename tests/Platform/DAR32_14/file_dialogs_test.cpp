// The layer's open and save dialogs driven as a user drives them: typed paths and Return, the Cancel and
// New buttons, the question before a file is replaced, and double-clicked rows of the folder list.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "support/evt_fixture.h"
#include "support/dialog_input.h"
#include "support/pstring.h"

namespace {

// Items of the file dialogs.
constexpr int16_t kCancel = 2, kTypeItem = 8, kNew = 9;
// Local rows of the folder list: its box starts 52 down, rows are 16 high inside a 2-pixel edge.
Point row_point(int row) {
    return Point{int16_t(52 + 2 + row * 16 + 8), 100};
}

// A row of the folder list double-clicked.
void double_click(WindowPtr dialog, int row) {
    dialog_input::click_at(dialog, row_point(row));
    dialog_input::click_at(dialog, row_point(row));
}

std::function<void(WindowPtr)>& dialog_input_now() {
    static std::function<void(WindowPtr)> input;
    return input;
}

// The open dialog run with the input given it once it shows: its reply.
FileReply open_with(std::function<void(WindowPtr)> input, int16_t count, const OSType* types,
                    open_preview_hook preview = nullptr) {
    dialog_input_now() = std::move(input);
    FileReply reply{};
    show_open_dialog({60, 80}, P("Open"), nullptr, count, types, reinterpret_cast<void*>(preview), &reply);
    return reply;
}

void give_input(layer_window* dialog, const FileDialogRequest&) {
    if (dialog_input_now()) dialog_input_now()(dialog);
}

// The key of a character of a path.
void type_path(const std::string& text) {
    for (char c : text) {
        int vk = static_cast<unsigned char>(c);
        if (c >= 'a' && c <= 'z') vk = c - 'a' + 'A';
        if (c == '.') vk = 0xBE;
        if (c == '_' || c == '-') vk = 0xBD;
        if (c == '/') vk = 0xBF;
        dialog_input::press_key(vk, static_cast<unsigned char>(c));
    }
}

struct FileDialogTest : evt_test::LayerFixture {
    std::string root;
    void SetUp() override {
        evt_test::LayerFixture::SetUp();
        char pattern[] = "/tmp/dar_file_dialogs_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        char resolved[PATH_MAX];
        ASSERT_NE(realpath(pattern, resolved), nullptr);
        root = resolved;
        ASSERT_EQ(mkdir((root + "/b_dir").c_str(), 0755), 0);
        std::ofstream(root + "/a.txt") << "text";
        std::ofstream(root + "/c.rif") << "picture";
        std::ofstream(root + "/b_dir/inner.rif") << "inner";
        set_file_dialog_observer(give_input);
    }
    void TearDown() override {
        set_file_dialog_observer(nullptr);
        dialog_input_now() = nullptr;
        std::system(("rm -rf '" + root + "'").c_str());
        evt_test::LayerFixture::TearDown();
    }
    FileReply open(std::function<void(WindowPtr)> input, bool offers_new = false) {
        dialog_input_now() = std::move(input);
        FileReply reply{};
        if (offers_new)
            show_open_or_new_dialog({60, 80}, P("Choose a file"), 0, nullptr, &reply);
        else
            show_open_dialog({60, 80}, P("Choose a file"), nullptr, 0, nullptr, nullptr, &reply);
        return reply;
    }
    FileReply save(const char* suggested, std::function<void(WindowPtr)> input) {
        dialog_input_now() = std::move(input);
        const OSType offered[] = {four_cc("RIFF"), four_cc("JPEG")};
        set_file_dialog_types(2, offered, 0);
        FileReply reply{};
        show_save_dialog({60, 80}, P("Save as"), P(suggested), nullptr, &reply);
        return reply;
    }
    std::string path_of(const FileReply& reply) {
        int16_t v = 0;
        int32_t d = 0;
        if (resolve_folder_ref(reply.folder_ref, &v, &d) != noErr) return {};
        char full[256];
        if (get_full_path(v, d, full) != noErr) return {};
        return std::string(full) + "/" + pstring_text(reply.name);
    }
};

TEST_F(FileDialogTest, TypedPathsAndReturn) {
    const struct {
        std::string typed; // after the fixture's folder
        bool good;
        std::string chosen;
    } cases[] = {
        {"/c.rif", true, "/c.rif"},
        {"/b_dir/inner.rif", true, "/b_dir/inner.rif"},
        {"/missing.rif", false, ""}, // refused: the dialog stays open until the input runs out
        {"/nowhere/x.rif", false, ""},
        {"/b_dir", false, ""}, // a folder moves the list there and chooses nothing
    };
    for (const auto& c : cases) {
        const FileReply reply = open([&](WindowPtr) {
            type_path(root + c.typed);
            dialog_input::press_return();
        });
        EXPECT_EQ(reply.good, c.good ? 1 : 0) << c.typed;
        if (c.good) {
            EXPECT_EQ(path_of(reply), root + c.chosen) << c.typed;
        }
    }
    // A refused path stays in the field, selected: the next one typed replaces it.
    FileReply retried = open([&](WindowPtr) {
        type_path(root + "/missing.rif");
        dialog_input::press_return();
        type_path(root + "/c.rif");
        dialog_input::press_return();
    });
    ASSERT_EQ(retried.good, 1);
    EXPECT_EQ(path_of(retried), root + "/c.rif");
    // A typed folder, then a name in it.
    const FileReply reply = open([&](WindowPtr) {
        type_path(root + "/b_dir");
        dialog_input::press_return();
        type_path("inner.rif");
        dialog_input::press_return();
    });
    ASSERT_EQ(reply.good, 1);
    EXPECT_EQ(path_of(reply), root + "/b_dir/inner.rif");
}

TEST_F(FileDialogTest, CancelEscapeAndTheDialogShown) {
    FileReply reply = open([&](WindowPtr dialog) {
        type_path(root + "/c.rif");
        dialog_input::click_item(dialog, kCancel);
    });
    EXPECT_EQ(reply.good, 0);
    EXPECT_EQ(reply.flag, 0);
    reply = open([&](WindowPtr) {
        type_path(root + "/c.rif");
        dialog_input::press_escape();
    });
    EXPECT_EQ(reply.good, 0);
    EXPECT_EQ(last_file_dialog_request().prompt, "Choose a file");
    EXPECT_FALSE(display::current().has_pending()); // the dialog took its input and no more
}

TEST_F(FileDialogTest, NewButtonOnlyInTheOpenOrNewDialog) {
    FileReply reply = open([&](WindowPtr dialog) { dialog_input::click_item(dialog, kNew); }, true);
    EXPECT_EQ(reply.good, 0);
    EXPECT_EQ(reply.flag, kFileReplyNew);
    EXPECT_TRUE(last_file_dialog_request().offers_new);
    // The plain dialog's New button is hidden: a click where it would be hits nothing.
    reply = open([&](WindowPtr dialog) { dialog_input::click_at(dialog, Point{301, 56}); });
    EXPECT_EQ(reply.good, 0);
    EXPECT_EQ(reply.flag, 0);
    EXPECT_FALSE(last_file_dialog_request().offers_new);
}

// The save dialog's type popup shows each type by the name given with it, taken literally; a type given
// without a name shows its four-character code.
TEST_F(FileDialogTest, TheTypePopupShowsTheNamesGivenWithTheTypes) {
    const struct {
        OSType type;
        const char* name;  // given with the type (null: none)
        const char* shown; // the popup's item
    } cases[] = {
        {four_cc("RIFF"), "Native document", "Native document"},
        {four_cc("JPEG"), "", "JPEG"},
        {four_cc("TEXT"), nullptr, "TEXT"},
        {four_cc("PICT"), "(Old) picture; kind", "(Old) picture; kind"},
    };
    std::vector<OSType> types;
    std::vector<Str255> names(std::size(cases));
    std::vector<ConstStringPtr> given;
    for (size_t i = 0; i < std::size(cases); ++i) {
        types.push_back(cases[i].type);
        set_pstring(names[i], cases[i].name ? cases[i].name : "");
        given.push_back(cases[i].name ? names[i] : nullptr);
    }
    std::vector<std::string> shown;
    dialog_input_now() = [&](WindowPtr dialog) {
        ControlHandle popup = dialog_item_control(dialog, kTypeItem);
        ASSERT_TRUE(popup && popup->menu);
        for (int16_t i = 1; i <= count_menu_items(popup->menu); ++i) {
            Str255 text{};
            get_menu_item_text(popup->menu, i, text);
            shown.push_back(pstring_text(text));
        }
        dialog_input::press_escape();
    };
    set_file_dialog_types(int16_t(types.size()), types.data(), 0, given.data());
    FileReply reply{};
    show_save_dialog({60, 80}, P("Save as"), P("x"), nullptr, &reply);
    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown[i], cases[i].shown) << i;
    EXPECT_EQ(last_file_dialog_request().type_names,
              (std::vector<std::string>{"Native document", "", "", "(Old) picture; kind"}));
    // Names go with the dialog they were given for: the next one shows codes.
    shown.clear();
    set_file_dialog_types(1, types.data(), 0);
    show_save_dialog({60, 80}, P("Save as"), P("x"), nullptr, &reply);
    EXPECT_EQ(shown, std::vector<std::string>{"RIFF"});
}

TEST_F(FileDialogTest, ReplacingAFileAsksFirst) {
    // A new name: no question, the type chosen in the popup.
    const int alerts = layer_alerts_shown(nullptr);
    FileReply reply = save("untitled", [&](WindowPtr dialog) {
        set_dialog_popup_value(dialog, 8, 2);
        type_path(root + "/fresh.jpg");
        dialog_input::press_return();
    });
    ASSERT_EQ(reply.good, 1);
    EXPECT_EQ(path_of(reply), root + "/fresh.jpg");
    EXPECT_EQ(reply.type, four_cc("JPEG"));
    EXPECT_EQ(layer_alerts_shown(nullptr), alerts);

    // Over c.rif: No (Escape) keeps the dialog open, and another name is taken.
    reply = save("c.rif", [&](WindowPtr) {
        type_path(root + "/c.rif");
        dialog_input::press_return();
        dialog_input::press_escape(); // No
        type_path(root + "/other.rif");
        dialog_input::press_return();
    });
    ASSERT_EQ(reply.good, 1);
    EXPECT_EQ(path_of(reply), root + "/other.rif");
    EXPECT_EQ(reply.type, four_cc("RIFF"));
    layer_alert_record last;
    EXPECT_EQ(layer_alerts_shown(&last), alerts + 1);
    EXPECT_NE(std::string(last.text).find("c.rif"), std::string::npos);

    // Replace (Return) takes the file.
    reply = save("c.rif", [&](WindowPtr) {
        type_path(root + "/c.rif");
        dialog_input::press_return();
        dialog_input::press_return(); // Replace
    });
    ASSERT_EQ(reply.good, 1);
    EXPECT_EQ(path_of(reply), root + "/c.rif");
    EXPECT_EQ(layer_alerts_shown(nullptr), alerts + 2);

    // A folder's path in the save dialog opens the folder; a name typed then is saved there.
    reply = save("kept.rif", [&](WindowPtr) {
        type_path(root + "/b_dir");
        dialog_input::press_return();
        type_path("kept.rif");
        dialog_input::press_return();
    });
    ASSERT_EQ(reply.good, 1);
    EXPECT_EQ(path_of(reply), root + "/b_dir/kept.rif");
}

TEST_F(FileDialogTest, ListShowsFoldersFirstAndOffersOnlyTheTypes) {
    // Files typed by the xattr where the file system keeps it, else all are '????' and the filter is off.
    const bool typed =
        set_file_info_pb(0, 0, P(root + "/c.rif"), four_cc("RIFF"), four_cc("????")) == noErr &&
        set_file_info_pb(0, 0, P(root + "/a.txt"), four_cc("TEXT"), four_cc("????")) == noErr &&
        set_file_info_pb(0, 0, P(root + "/b_dir/inner.rif"), four_cc("RIFF"), four_cc("????")) == noErr;
    const OSType offered[] = {four_cc("RIFF")};
    auto run = [&](std::function<void(WindowPtr)> input) { return open_with(std::move(input), typed ? 1 : 0, offered); };
    // Rows: ../, b_dir/, then a.txt (only when nothing filters it) and c.rif.
    FileReply reply = run([&](WindowPtr dialog) {
        type_path(root);
        dialog_input::press_return();
        double_click(dialog, typed ? 2 : 3);
    });
    ASSERT_EQ(reply.good, 1);
    EXPECT_EQ(path_of(reply), root + "/c.rif");

    // A double-clicked folder row opens the folder; its file then opens the same way.
    // The dialog starts in the folder last chosen in; a look at it as it opens there.
    std::string png;
    reply = run([&](WindowPtr dialog) {
        png = dialog_input::write_window_png(dialog, "file_open_dialog.png");
        double_click(dialog, 1);
        double_click(dialog, 1);
    });
    EXPECT_FALSE(png.empty());
    ASSERT_EQ(reply.good, 1);
    EXPECT_EQ(path_of(reply), root + "/b_dir/inner.rif");
}

// Every folder but the root leads up first: its "../" row opens the folder above. A folder of more files than
// the list's nine rows scrolls with its bar: a press on the track below the thumb brings the last files
// into the rows. The open dialog's preview hook is told of each file chosen, and of none for a folder.
TEST_F(FileDialogTest, TheListLeadsUpAndScrollsToFilesPastTheNinthRow) {
    const std::string many = root + "/b_dir/many";
    std::filesystem::create_directory(many);
    for (int i = 1; i <= 12; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "/m%02d.rif", i);
        std::ofstream(many + name) << "x";
    }
    static std::vector<std::string> previewed;
    previewed.clear();
    open_preview_hook hook = [](layer_window*, const Rect& box, const FileReply* selected) {
        EXPECT_GT(box.right - box.left, 121);
        previewed.push_back(selected ? pstring_text(selected->name) : std::string("(none)"));
    };
    // From the pictures' folder up to its parent and back down: rows ../, many/, inner.rif.
    auto input = [&](WindowPtr dialog) {
        type_path(many);
        dialog_input::press_return();
        double_click(dialog, 0);
        double_click(dialog, 1);
        // Rows ../ and m01 to m08 show; the track below the thumb scrolls by a page, m12 on the last row.
        dialog_input::click_at(dialog, Point{int16_t(52 + 160 - 24), int16_t(428 - 9)});
        double_click(dialog, 8);
    };
    FileReply reply = open_with(input, 0, nullptr, hook);
    ASSERT_EQ(reply.good, 1);
    EXPECT_EQ(path_of(reply), many + "/m12.rif");
    ASSERT_FALSE(previewed.empty());
    EXPECT_EQ(previewed.back(), "m12.rif");
    EXPECT_NE(std::find(previewed.begin(), previewed.end(), "(none)"), previewed.end())
        << "a folder row previews nothing";
}

// The dialogs stand centred on the frame, whatever point the caller names, below the frame's menu bar.
TEST_F(FileDialogTest, TheDialogsStandCentredOnTheFrame) {
    RECT frame_rect{};
    GetWindowRect(frame, &frame_rect);
    for (const bool saving : {false, true}) {
        Rect shown{};
        auto look = [&](WindowPtr dialog) {
            get_window_bounds(dialog, window_bounds_with_frame, &shown);
            dialog_input::press_escape();
        };
        if (saving)
            save("x.rif", look);
        else
            open(look);
        const int middle_h = (shown.left + shown.right) / 2, middle_v = (shown.top + shown.bottom) / 2;
        EXPECT_NEAR(middle_h, (frame_rect.left + frame_rect.right) / 2, 4) << (saving ? "save" : "open");
        EXPECT_NEAR(middle_v, (frame_rect.top + frame_rect.bottom) / 2, 16) << (saving ? "save" : "open");
        EXPECT_GE(shown.top, frame_rect.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU))
            << (saving ? "save" : "open");
    }
}

// The program names the folder a dialog starts in through its last file folder, which it keeps across
// runs; a file chosen elsewhere makes that folder the program's last one.
TEST_F(FileDialogTest, TheDialogStartsInTheProgramsFolderAndReportsTheChosenOne) {
    int32_t folder_id = 0;
    int16_t negated_volume = 0;
    drawing_globals_record globals;
    globals.dialog_default_folder = &folder_id;
    globals.dialog_default_volume = &negated_volume;
    ASSERT_EQ(init_drawing_globals(&globals), layer_start_ok);
    int16_t volume = 0;
    ASSERT_EQ(path_to_folder(root + "/b_dir", &volume, &folder_id), noErr);
    negated_volume = int16_t(-volume);
    // Return on the name field chooses its first file, below the folder above.
    FileReply reply = open([&](WindowPtr dialog) {
        dialog_input::click_at(dialog, row_point(1));
        dialog_input::press_return();
    });
    ASSERT_EQ(reply.good, 1);
    EXPECT_EQ(path_of(reply), root + "/b_dir/inner.rif");

    reply = open([&](WindowPtr) {
        type_path(root + "/c.rif");
        dialog_input::press_return();
    });
    ASSERT_EQ(reply.good, 1);
    int16_t root_volume = 0;
    int32_t root_id = 0;
    ASSERT_EQ(path_to_folder(root, &root_volume, &root_id), noErr);
    EXPECT_EQ(negated_volume, -root_volume);
    EXPECT_EQ(folder_id, root_id);
}

} // namespace
