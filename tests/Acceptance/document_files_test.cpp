// Documents and their files as a person meets them: a layered picture saved as a JPEG (a file without
// layers) still asks before it is closed, its JPEG options' preview follows a drag, and Escape in the
// question before such a save cancels the save;
// the open dialog reaches a folder beside the one it starts in through its list, a file past the list's ninth row
// through its scroll bar, the chosen picture's size shows in its preview, and opening a file that is open
// already brings its window to the front.
// The pictures are made by ImageMagick's convert; skipped, with the reason, where it is missing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

// The file dialog's list below its caption: rows of 16 pixels, the first one's middle 81 pixels below the
// caption's top; its scroll bar's track 420 pixels right of the caption's left, the lower part of the
// track 204 below the caption's top. Nine rows show at a time.
constexpr int kDialogFirstRow = 81, kDialogRow = 16, kDialogLeft = 40, kBarLeft = 420, kLowerTrack = 204;
// The open dialog's preview column right of the list: the picture's size and memory texts below its
// 122-pixel square.
// The JPEG options' preview item, from the options' caption.
constexpr int kJpegPreviewLeft = 320, kJpegPreviewTop = 60, kJpegPreviewRight = 464, kJpegPreviewBottom = 340;
constexpr int kPreviewLeft = 440, kPreviewRight = 572, kPreviewTextsTop = 200, kPreviewTextsBottom = 250;

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A caption on the screen that is none of the known ones (a window that came up).
bool other_caption(const x_screen::screen& sc, const std::vector<RECT>& known, RECT* out) {
    for (const RECT& a : caption_bars(sc)) {
        const bool old = std::any_of(known.begin(), known.end(), [&](const RECT& b) {
            return a.left == b.left && a.top == b.top && a.right == b.right;
        });
        if (!old) {
            *out = a;
            return true;
        }
    }
    return false;
}

bool wait_other_caption(session& s, const std::vector<RECT>& known, RECT* out) {
    return s.wait_for([&](const x_screen::screen& sc) { return other_caption(sc, known, out); });
}

// The only caption shown is the document's own (every question and dialog gone).
bool only_document(const x_screen::screen& sc, const RECT& document) {
    const std::vector<RECT> bars = caption_bars(sc);
    RECT other{};
    return !bars.empty() && !other_caption(sc, {document}, &other);
}

TEST(Acceptance, ALayeredPictureSavedAsJpegAsksBeforeClosingAndEscapeCancelsTheFlatSave) {
    session s("layers-jpeg");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.3, 0.4));
    card_bar layers{};
    ASSERT_TRUE(open_layers_card(s, &layers));
    ASSERT_TRUE(new_layer(s, layers));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.6, 0.7));
    const x_screen::screen painted_picture = s.settle();
    std::vector<RECT> document = caption_bars(painted_picture);
    ASSERT_EQ(document.size(), 1u) << "one caption, the picture's, before the save";

    // Save As a JPEG: the question before a format without layers, answered with its default, Save.
    ASSERT_TRUE(s.choose("File", "Save As...")) << s.last_error();
    RECT dialog{};
    ASSERT_TRUE(wait_other_caption(s, document, &dialog)) << "Save As showed no dialog";
    s.settle();
    s.hand().type("layers.jpg");
    s.hand().key("Return");
    RECT question{};
    ASSERT_TRUE(wait_other_caption(s, {document[0], dialog}, &question)) << "no question before a flat save";
    s.settle();
    s.write("flat-question");
    s.hand().key("Return");
    // The JPEG options, taken as they are.
    RECT options{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return other_caption(sc, {document[0], dialog, question}, &options);
    })) << "no JPEG options";
    const x_screen::screen options_shown = s.settle();
    s.write("jpeg-options");
    // The picture is wider than the options' preview: dragged there, another part of it shows.
    const RECT preview{options.left + kJpegPreviewLeft, options.top + kJpegPreviewTop,
                       options.left + kJpegPreviewRight, options.top + kJpegPreviewBottom};
    const int middle_x = (preview.left + preview.right) / 2, middle_y = (preview.top + preview.bottom) / 2;
    s.hand().drag(middle_x, middle_y, middle_x - 100, middle_y, 10);
    const bool dragged =
        s.wait_for([&](const x_screen::screen& sc) { return share_same(sc, options_shown, preview) < 0.995; });
    s.settle();
    s.write("jpeg-preview-dragged");
    EXPECT_TRUE(dragged) << "the JPEG preview did not follow the drag";
    s.hand().key("Return");
    const std::string file = s.program().home() + "/layers.jpg";
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return exists(file) && only_document(sc, document[0]); }))
        << "the JPEG was not saved";
    s.settle();
    s.write("saved");

    // Close: the file lacks the layers, so the picture is still changed and the close asks.
    s.hand().key("w", x_input::control);
    RECT asked{};
    const bool close_asked = wait_other_caption(s, document, &asked);
    s.settle();
    s.write("close-question");
    ASSERT_TRUE(close_asked) << "closing the layered picture saved flat asked nothing";
    ASSERT_TRUE(s.program().running());
    s.hand().key("Escape"); // the close question's Cancel: the picture stays
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return only_document(sc, document[0]); }))
        << "the close question did not go";

    // Save again (the picture has its JPEG file): the same question, and Escape cancels the save: no Save
    // As dialog follows and the file stays as it was.
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    const x_screen::screen kept = s.settle();
    s.hand().key("s", x_input::control);
    ASSERT_TRUE(wait_other_caption(s, document, &question)) << "Save asked nothing before the flat save";
    s.settle();
    s.write("save-question");
    s.hand().key("Escape");
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return only_document(sc, document[0]); }))
        << "the question did not go";
    // Whatever comes after the question comes at once; a dialog would show within the answer's time.
    for (int i = 0; i < 25; ++i) acceptance::pause();
    const x_screen::screen after = s.settle();
    s.write("after-escape");
    RECT more{};
    EXPECT_FALSE(other_caption(after, document, &more)) << "Escape in the question led to another dialog";
    struct stat now {};
    ASSERT_EQ(stat(file.c_str(), &now), 0);
    EXPECT_EQ(now.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(now.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << "Escape saved the file";
    (void)kept;
    quit_without_saving(s);
}

// The share of the screen's pixels near a colour.
double share_of(const x_screen::screen& sc, uint32_t colour) {
    const RECT all{0, 0, kScreenWidth, kScreenHeight};
    return sc.share(all, [&](uint32_t p) { return near(p, colour, 40); });
}

// The row of the dialog's list of the start folder at which a folder stands: the folder above first, then
// the folders in name order.
int folder_row(const std::string& parent, const std::string& name) {
    std::vector<std::string> folders;
    if (DIR* d = opendir(parent.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.empty() || n[0] == '.') continue;
            struct stat st;
            if (stat((parent + "/" + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) folders.push_back(n);
        }
        closedir(d);
    }
    std::sort(folders.begin(), folders.end());
    const auto at = std::find(folders.begin(), folders.end(), name);
    return at == folders.end() ? -1 : 1 + int(at - folders.begin());
}

TEST(Acceptance, TheOpenDialogReachesAnotherFolderAndAFilePastTheNinthAndAnOpenFileComesToTheFront) {
    session s("open-dialog");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    // The pictures beside the user's home folder, where the dialog starts: reached through the folder above.
    const std::string home = s.program().home();
    const std::string above = home.substr(0, home.find_last_of('/'));
    const std::string pictures = above + "/pictures";
    ASSERT_EQ(mkdir(pictures.c_str(), 0755), 0);
    // Twelve pictures, all red but the last one, blue.
    for (int i = 1; i <= 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/p%02d.jpg", i);
        const std::string make = std::string("convert -size 200x150 xc:") + (i == 12 ? "blue" : "red") + " '" +
                                 pictures + name + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) GTEST_SKIP() << "ImageMagick's convert is missing: no JPEG to open";
    }
    const int row = folder_row(above, "pictures");
    ASSERT_GE(row, 1);
    ASSERT_LT(row, 9) << "the folder is not on the list's first page";

    const x_screen::screen before = s.settle();
    ASSERT_TRUE(s.choose("File", "Open...")) << s.last_error();
    RECT dialog{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return new_caption(before, sc, &dialog); }))
        << "Open showed no dialog";
    s.settle();
    s.write("home");
    // The folder above, the list's first row, and in it the pictures' folder, each entered with a double
    // click on its row.
    const int up_y = dialog.top + kDialogFirstRow;
    s.hand().click(dialog.left + kDialogLeft, up_y);
    s.hand().click(dialog.left + kDialogLeft, up_y);
    x_input::pause_ms(300);
    s.settle();
    s.write("above");
    const int folder_y = dialog.top + kDialogFirstRow + row * kDialogRow;
    s.hand().click(dialog.left + kDialogLeft, folder_y);
    s.hand().click(dialog.left + kDialogLeft, folder_y);
    // Its list: the folder above and the twelve pictures, nine rows shown; the track below the thumb
    // shows the rest, the last picture on the ninth row.
    x_input::pause_ms(300);
    s.settle();
    s.write("pictures");
    s.hand().click(dialog.left + kBarLeft, dialog.top + kLowerTrack);
    x_input::pause_ms(300);
    s.settle();
    s.write("scrolled");
    const int last_y = dialog.top + kDialogFirstRow + 8 * kDialogRow;
    // Chosen once, the picture's size shows in the preview beside the list.
    const RECT texts{dialog.left + kPreviewLeft, dialog.top + kPreviewTextsTop, dialog.left + kPreviewRight,
                     dialog.top + kPreviewTextsBottom};
    auto text_shown = [&](const x_screen::screen& sc) {
        return sc.share(texts, [](uint32_t p) { return channel(p, 0) < 80 && channel(p, 8) < 80; }) > 0.005;
    };
    EXPECT_FALSE(text_shown(s.settle())) << "a preview text before a picture was chosen";
    s.hand().click(dialog.left + kDialogLeft, last_y);
    const bool previewed = s.wait_for(text_shown);
    s.settle();
    s.write("preview");
    EXPECT_TRUE(previewed) << "the chosen picture's size does not show beside the list";
    s.hand().click(dialog.left + kDialogLeft, last_y);
    s.hand().click(dialog.left + kDialogLeft, last_y);
    const bool blue = s.wait_for([&](const x_screen::screen& sc) { return share_of(sc, 0x0000FF) > 0.015; });
    s.settle();
    s.write("last-opened");
    ASSERT_TRUE(blue) << "the last picture of the folder did not open";

    // The first picture over it, then the last one opened again: its window comes to the front.
    auto open_named = [&](const char* name) {
        const x_screen::screen shown = s.settle();
        if (!s.choose("File", "Open...")) return false;
        RECT d{};
        if (!s.wait_for([&](const x_screen::screen& sc) { return new_caption(shown, sc, &d); })) return false;
        s.settle();
        s.hand().type(name);
        s.hand().key("Return");
        return true;
    };
    ASSERT_TRUE(open_named("p01.jpg"));
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return share_of(sc, 0xFF0000) > 0.015 && share_of(sc, 0x0000FF) < 0.005;
    })) << "the red picture did not open over the blue one";
    s.settle();
    s.write("red-over-blue");
    ASSERT_TRUE(open_named("p12.jpg"));
    const bool front = s.wait_for([&](const x_screen::screen& sc) { return share_of(sc, 0x0000FF) > 0.015; });
    s.settle();
    s.write("reopened");
    EXPECT_TRUE(front) << "opening the open blue picture again did not bring its window to the front";
    quit_without_saving(s);
}

} // namespace
