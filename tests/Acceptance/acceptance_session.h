#pragma once
// One scenario's run: an X server of its own, the built program started on it as a process of its own in a
// fresh user folder, the server's test extension as the hand, and the screens it shows written as
// acceptance/<scenario>-<step>.png in the build folder. Every wait looks for what it needs on the screen,
// read again every 20 ms up to a generous bound, so that a slow machine only takes longer.
#include <sys/stat.h>

#include <memory>

#include <string>

#include "program_layout.h"
#include "support/menu_on_screen.h"
#include "support/program_process.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace acceptance {

constexpr int kScreenWidth = 1280, kScreenHeight = 800;
// Reads of the screen before a wait gives up, each read and the pause after it taking some 60 ms: well
// over a minute for a start-up under the sanitizers on a loaded machine, a third of it for the answer to
// a click or key.
constexpr int kStartTries = 1500, kAnswerTries = 500;

inline void pause() {
    x_input::pause_ms(20);
}

class session {
  public:
    explicit session(std::string name) : name_(std::move(name)), server_("1280x800x24") {
        if (!server_.running()) {
            why_not_ = server_.why_not();
            return;
        }
        mkdir((std::string(GESSARY_BUILD_DIR) + "/acceptance").c_str(), 0755);
        input_ = std::make_unique<x_input::connection>();
        if (!input_->ok()) why_not_ = "no connection to the X server for its test extension";
    }
    ~session() { program_.kill_now(); }

    // Empty when the scenario can run; else why not (a skip, not a failure).
    const std::string& why_not() const { return why_not_; }

    program_process& program() { return program_; }
    x_input::connection& hand() { return *input_; }
    // The screen read last by a wait.
    const x_screen::screen& shown() const { return shown_; }

    // Starts the program and waits for its window on the server.
    bool start() {
        if (!program_.start()) return false;
        int left = 0, top = 0;
        for (int i = 0; i < kStartTries; ++i) {
            if (input_->top_level_window_at(kScreenWidth, kScreenHeight, &left, &top)) return true;
            if (!program_.running()) return false;
            pause();
        }
        return false;
    }

    // Reads the screen until test(screen) holds, at most `tries` reads; the last read stays in shown().
    template <typename Test> bool wait_for(Test test, int tries = kAnswerTries) {
        return x_screen::wait_for(&shown_, test, tries, pause);
    }
    // Reads the screen once the server has drawn what it was sent.
    const x_screen::screen& settle() {
        shown_.grab_settled(pause);
        return shown_;
    }

    // Writes the screen read last as acceptance/<scenario>-<step>.png.
    bool write(const std::string& step) const {
        return shown_.write(("acceptance/" + name_ + "-" + step + ".png").c_str());
    }

    // Chooses a frame menu item by clicks on its title and its row; false with the reason in last_error().
    bool choose(const std::string& title, const std::string& item) {
        if (!layout_ready()) return false;
        return menu_on_screen::choose(*input_, layout_.bar, title, item, pause, &error_);
    }
    // Chooses a frame menu item by its path of shown texts, "Edit > Fill > Fill".
    bool choose_path(const std::string& path) {
        if (!layout_ready()) return false;
        return menu_on_screen::choose_path(*input_, layout_.bar, path, pause, &error_);
    }
    // Opens title > item and leaves the submenu hanging from it on the screen (shown() holds it): its
    // rectangle and, for each row, where its text was in the started program's bar; false, with the
    // reason in last_error(), when it never shows.
    bool show_submenu(const std::string& title, const std::string& item, RECT* sub,
                      std::vector<frame_menu_items::item_row>* rows) {
        if (!layout_ready()) return false;
        const menu_on_screen::menu_entry* menu = nullptr;
        for (const menu_on_screen::menu_entry& m : layout_.bar)
            if (m.title == title) menu = &m;
        const int index = menu ? menu_on_screen::row_starting(menu->rows, item) : -1;
        if (index < 0 || size_t(index) >= menu->submenus.size()) {
            error_ = "no submenu " + title + " > " + item;
            return false;
        }
        *rows = menu->submenus[size_t(index)];
        RECT row{};
        return menu_on_screen::choose(*input_, layout_.bar, title, item, pause, &error_, &row) &&
               menu_on_screen::wait_hanging_submenu(*input_, row, title + " > " + item, pause, &shown_, sub,
                                                    &error_);
    }
    // Chooses the row at `index` of the submenu that hangs from a frame menu's item.
    bool choose_in_submenu(const std::string& title, const std::string& item, int index) {
        if (!layout_ready()) return false;
        return menu_on_screen::choose_submenu_item(*input_, layout_.bar, title, item, index, pause, &error_);
    }
    // Where a palette of the fresh user folder's layout shows its content.
    bool palette(int id, RECT* out) { return layout_ready() && layout_.palette(id, out); }
    bool palette_when_shown(int id, RECT* out) {
        return layout_ready() && layout_.palette_when_shown(id, out);
    }
    bool right_cards_column(RECT* out) { return layout_ready() && layout_.right_cards_column(out); }
    const std::string& last_error() const { return error_; }
    // The menu bar of the fresh user folder's layout (a menu the program adds while it runs is not in it);
    // null, with the reason in last_error(), when it cannot be learnt.
    const menu_on_screen::bar_layout* bar() { return layout_ready() ? &layout_.bar : nullptr; }

    // Waits for the program to end by itself with exit status 0 and no sanitizer report; false, with the
    // reason in last_error(), otherwise (a program that does not end is ended).
    bool ended_cleanly() {
        const bool ok = program_.wait_exit(kStartTries, 20);
        if (!ok) error_ = "the program " + program_.how_it_ended();
        if (program_.running() && shown_.grab()) write("not-ended");
        program_.kill_now();
        const std::string report = program_.sanitizer_report();
        if (!report.empty()) error_ += "; sanitizer report:\n" + report;
        return ok && report.empty();
    }

  private:
    bool layout_ready() {
        if (!layout_.bar.empty()) return true;
        return learn_program_layout(&layout_, &error_);
    }

    std::string name_;
    xvfb_server server_;
    std::unique_ptr<x_input::connection> input_;
    program_process program_;
    program_layout layout_;
    x_screen::screen shown_;
    std::string why_not_, error_;
};

} // namespace acceptance
