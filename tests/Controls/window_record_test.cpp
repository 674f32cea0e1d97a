/*
 * Checks the records bound to windows: the flags and handlers a kind gives a record, how a record
 * is found from its window, where attaching puts it in the list, and what showing and detaching
 * change. The fixture starts a window layer and publishes its own list head through g_app, so that
 * attach and detach work on a list the tests can walk. Records come from make_record and are freed
 * in TearDown, whether or not a test detached them. The WindowRecordKinds tests use stack records
 * and start no window layer.
 */
#include <gtest/gtest.h>

#include "AppShell/shell_hooks.h"
#include "Base/app_globals.h"
#include "Controls/window_record.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/layer_frame.h"

namespace {

// A window list head and a started window layer over a frame and client of the window system.
class WindowRecords : public ::testing::Test {
protected:
    void SetUp() override {
        frame_.start();
        init_window_record(&head_, wr_kind_list_member);
        // make_empty is itself a handler of the record, so init_window_record has to run first.
        // The list is a ring through the head, which is why order() stops when it comes back to
        // it.
        head_.make_empty(&head_, &head_);
        g_app.window_list_head = &head_;
        g_app.tracking_record = nullptr;
    }
    // The layer stops while the records its windows hold as user data are still allocated. The
    // global head is cleared because head_ goes away with the fixture.
    void TearDown() override {
        frame_.stop();
        for (window_record* r : records_) free_ptr(reinterpret_cast<Ptr>(r));
        g_app.window_list_head = nullptr;
    }

    WindowPtr make_window(int16_t top) {
        Rect bounds{top, 50, int16_t(top + 100), 250};
        const unsigned char title[] = "\x01W";
        return new_window(&bounds, title, true, 4, window_in_front(), true, nullptr);
    }

    // The record goes into records_ before anything else happens to it, so that TearDown frees it.
    // attach is filled in by init_window_record and cannot be called earlier.
    window_record* make_record(uint32_t kind, WindowPtr window) {
        auto* r = reinterpret_cast<window_record*>(alloc_ptr_clear(sizeof(window_record)));
        records_.push_back(r);
        init_window_record(r, kind);
        r->attach(r, window);
        return r;
    }

    std::vector<window_record*> order() {
        std::vector<window_record*> v;
        for (window_record* r = head_.next; r != &head_; r = r->next) v.push_back(r);
        return v;
    }

    layer_frame frame_;
    window_record head_{};
    std::vector<window_record*> records_;
};

// The flags join a kind's own bit with those of the kinds it builds on: 0x10 gives 0x17, its own
// bit plus the 0x7 of kind 0x4. Two kinds at once (0x3), an unlisted bit (0x20) and 0 give no
// flags and no handlers.
TEST(WindowRecordKinds, FlagsOfEachKind) {
    struct {
        uint32_t kind;
        uint32_t flags;
    } cases[] = {
        {0x1, 0x1},
        {0x2, 0x3},
        {0x4, 0x7},
        {0x8, 0x9},
        {0x10, 0x17},
        {0x100, 0x103},
        {0x20000, 0x20017},
        {0x100000, 0x100017},
        {0x80000000u, 0x80000017u},
        {0x3, 0},
        {0x20, 0},
        {0, 0},
    };
    for (auto c : cases) {
        window_record r{};
        init_window_record(&r, c.kind);
        EXPECT_EQ(r.kind_flags, c.flags) << std::hex << c.kind;
        if (c.flags == 0) {
            EXPECT_EQ(r.insert_after, nullptr);
            EXPECT_EQ(r.attach, nullptr);
        }
    }
    window_record toggle{};
    init_window_record(&toggle, wr_kind_toggle);
    EXPECT_EQ(toggle.kind_data.toggle.toggles, 1);
    ASSERT_NE(toggle.idle, nullptr);
    // These handlers run on a record that has no window and with a null last argument, so they
    // must answer without either.
    EXPECT_EQ(toggle.idle(&toggle, nullptr), 100);
    EXPECT_EQ(toggle.cursor_region(&toggle, Point{0, 0}, false, nullptr), 0);
}

TEST_F(WindowRecords, RecordOfAWindow) {
    WindowPtr w = make_window(100);
    window_record* r = make_record(wr_kind_plain, w);
    EXPECT_EQ(get_window_record(w), r);
    EXPECT_EQ(get_window_record(nullptr), nullptr);

    // A small number as user data is not a record.
    set_window_user_data(w, reinterpret_cast<void*>(intptr_t(42)));
    EXPECT_EQ(get_window_record(w), nullptr);

    // A record bound to another window does not belong to this one.
    WindowPtr other = make_window(250);
    // The user data is put back first, so that only the mismatched window can make the lookup
    // fail.
    set_window_user_data(w, r);
    r->window = other;
    EXPECT_EQ(get_window_record(w), nullptr);
    r->window = w;

    // Windows that are not the layer's own have no record.
    int16_t kind = w->kind;
    w->kind = -1;
    EXPECT_EQ(get_window_record(w), nullptr);
    w->kind = kind;
}

// Traced: doc1 finds no other document and lands behind the palette, the dialog goes to the end,
// and doc2 goes in front of doc1.
TEST_F(WindowRecords, DocumentRecordsGoBeforeOtherDocumentsAndOthersAtTheEnd) {
    window_record* palette = make_record(wr_kind_toggle, make_window(10));
    window_record* doc1 = make_record(wr_kind_document, make_window(120));
    window_record* dialog = make_record(wr_kind_dialog, make_window(240));
    window_record* doc2 = make_record(wr_kind_document, make_window(360));
    EXPECT_EQ(order(), (std::vector<window_record*>{palette, doc2, doc1, dialog}));
    EXPECT_TRUE(is_document_window(doc1->window));
    EXPECT_FALSE(is_document_window(palette->window));
    EXPECT_EQ(front_document_window(), doc2->window);

    // Activation by drag or click moves the record to the second place in the list.
    move_record_behind_first(dialog);
    EXPECT_EQ(order(), (std::vector<window_record*>{palette, dialog, doc2, doc1}));

    // Detaching only unlinks: doc2 is still in records_, and TearDown frees it.
    doc2->detach(doc2);
    EXPECT_EQ(order(), (std::vector<window_record*>{palette, dialog, doc1}));
}

TEST_F(WindowRecords, ToggleWindowsShowAndHide) {
    window_record* r = make_record(wr_kind_toggle, make_window(100));
    EXPECT_EQ(r->kind_data.toggle.menu_item, 0);
    // make_window asks for a visible window, so it is hidden first; otherwise the first show would
    // hide it.
    set_window_visible(r->window, false);
    EXPECT_TRUE(r->show(r));
    EXPECT_TRUE(r->window->visible);
    EXPECT_EQ(r->shown, 1);
    EXPECT_EQ(r->kind_data.toggle.menu_shown, 1);
    // Showing a visible toggle window hides it.
    r->show(r);
    EXPECT_FALSE(r->window->visible);
    EXPECT_EQ(r->shown, 0);
    EXPECT_EQ(r->kind_data.toggle.menu_shown, 0);
}

// The tracking record is a bare pointer; left set after a detach, it would outlive the record.
TEST_F(WindowRecords, DetachClearsTheTrackingRecord) {
    window_record* r = make_record(wr_kind_plain, make_window(100));
    g_app.tracking_record = r;
    r->detach(r);
    EXPECT_EQ(g_app.tracking_record, nullptr);
    EXPECT_TRUE(head_.is_empty(&head_, &head_));
}


// The hook's lambda captures nothing, so it reports the record it was given through this variable.
window_record* g_document_installed = nullptr;

// The document kind takes its handlers from the hook the document windows fill in; without one it takes
// the plain window's, so that no handler of a document record is missing.
TEST(WindowRecordKinds, TheDocumentKindTakesItsHandlersFromItsHook) {
    set_window_kind_hooks({.install_document_handlers = [](window_record* r) { g_document_installed = r; }});
    window_record hooked{};
    init_window_record(&hooked, wr_kind_document);
    EXPECT_EQ(g_document_installed, &hooked);
    EXPECT_EQ(hooked.kind_flags, 0x9u);
    // The hook above only notes the pointer, so attach must have come from init_window_record
    // itself.
    ASSERT_NE(hooked.attach, nullptr);

    set_window_kind_hooks({});
    window_record plain{};
    init_window_record(&plain, wr_kind_document);
    EXPECT_EQ(plain.kind_flags, 0x9u);
    for (auto handler : {plain.update, plain.activate, plain.click, plain.mouse_up, plain.hover, plain.drag,
                         plain.grow, plain.zoom})
        EXPECT_NE(handler, nullptr);
    EXPECT_NE(plain.idle, nullptr);
    EXPECT_NE(plain.close, nullptr);
    EXPECT_NE(plain.cursor_region, nullptr);
    // The hooks outlast the test, so the shell's own are installed again for the tests that
    // follow.
    install_shell_hooks();
}

} // namespace
