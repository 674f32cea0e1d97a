// The library file dialogs by kind: the types each kind's open dialog accepts, which kinds offer New, and
// the folder remembered per kind.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FileFormats/saved_sf_state.h"
#include "Libraries/library_dialogs.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "library_dialog_fixture.h"
#include "support/file_dialog_input.h"

namespace {

TEST(LibraryDialogs, KindsAcceptTheirTypesAndOfferNewWhereTheyMay) {
    struct row {
        int16_t kind;
        std::vector<OSType> types;
        bool offers_new;
    } rows[] = {
        {library_kind_paper, {four_cc("FSPP")}, false},
        {library_kind_selection_path, {four_cc("FSPF")}, true},
        {library_kind_look, {four_cc("FSBL"), four_cc("PPRE")}, false},
        {library_kind_script, {four_cc("P4SD"), four_cc("FSSE")}, true},
        {library_kind_image_portfolio, {four_cc("PICD")}, true},
        {library_kind_gradient, {four_cc("FSGZ"), four_cc("PPRE")}, false},
        {library_kind_weave, {four_cc("FSWZ"), four_cc("PPRE")}, false},
        {library_kind_lighting, {four_cc("FSLZ"), four_cc("PPRE")}, true},
        {library_kind_pattern, {four_cc("PATL")}, false},
        {library_kind_nozzle, {four_cc("NOZL")}, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        EXPECT_EQ(library_file_type(r.kind), r.types.front());
        clear_file_dialog_replies();
        int16_t volume = 0;
        int32_t folder = 0;
        Str255 name{};
        EXPECT_FALSE(choose_library_file(r.kind, &volume, &folder, name)); // nothing prepared: Cancel
        EXPECT_EQ(last_file_dialog_request().types, r.types);
        EXPECT_EQ(last_file_dialog_request().offers_new, r.offers_new);
    }
    EXPECT_EQ(library_file_type(0), 0u);
    EXPECT_EQ(library_file_type(11), 0u);
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 name{};
    EXPECT_FALSE(choose_library_file(11, &volume, &folder, name));
}

// A chosen file answers with its place and name, and the next dialog of that kind starts in its folder;
// the New button of a kind without one is a cancel.
TEST(LibraryDialogs, ChosenFileIsRememberedByKind) {
    char pattern[] = "/tmp/library_dialogs_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(pattern, resolved), nullptr);
    const std::string dir = resolved;
    std::ofstream(dir + "/Papers.PAP") << "x";
    int16_t dir_volume = 0;
    int32_t dir_folder = 0;
    ASSERT_EQ(path_to_folder(dir, &dir_volume, &dir_folder), noErr);

    PreparedFileReply chosen;
    chosen.folder = dir;
    chosen.name = "Papers.PAP";
    clear_file_dialog_replies();
    queue_file_dialog_reply(chosen);
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 name{};
    ASSERT_TRUE(choose_library_file(library_kind_paper, &volume, &folder, name));
    EXPECT_EQ(pstring_text(name), "Papers.PAP");
    EXPECT_EQ(volume, dir_volume);
    EXPECT_EQ(folder, dir_folder);
    folder_location* paper_slot = SavedSFState::Instance().GetLibraryFolder(library_kind_paper);
    ASSERT_NE(paper_slot, nullptr);
    EXPECT_EQ(paper_slot->folder_id, dir_folder);
    EXPECT_EQ(paper_slot->negated_volume, -dir_volume);

    PreparedFileReply press_new;
    press_new.new_file = true;
    queue_file_dialog_reply(press_new);
    EXPECT_FALSE(choose_library_file(library_kind_paper, &volume, &folder, name));
    EXPECT_FALSE(last_file_dialog_request().save); // no name was asked for

    *paper_slot = folder_location{};
    clear_file_dialog_replies();
    std::filesystem::remove_all(dir);
}

// The web-page button opens the library address in the browser, and only an http or https one: any other
// text (a file, a script, an address an opener could take for an option) is refused and nothing is run.
std::vector<std::string>& opened_pages() {
    static std::vector<std::string> pages;
    return pages;
}
std::string& kept_address() {
    static std::string address;
    return address;
}

TEST_F(LibraryDialogFixture, WebPageButtonOpensOnlyWebAddresses) {
    struct row {
        const char* address;
        bool opened;
    } rows[] = {
        {"https://libraries.example/papers", true},
        {"http://libraries.example/", true},
        {"HTTPS://Libraries.example/", true},
        {"", true}, // none kept: the program's own address, https
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://libraries.example/", false},
        {"https://", false},
        {" https://libraries.example/", false},
        {"https://libraries.example/ --new-window", false},
        {"https://libraries.example/\nsecond", false},
        {"-https://libraries.example/", false},
    };
    set_library_page_opener([](const char* url) { opened_pages().push_back(url); });
    set_library_web_address_source([](StringPtr address) { set_pstring(address, kept_address()); });
    for (const row& r : rows) {
        SCOPED_TRACE(r.address);
        kept_address() = r.address;
        opened_pages().clear();
        clear_file_dialog_replies();
        PreparedFileReply web;
        web.web_page = true;
        queue_file_dialog_reply(web);
        int16_t volume = 0;
        int32_t folder = 0;
        Str255 name{};
        EXPECT_FALSE(choose_library_file(library_kind_paper, &volume, &folder, name));
        EXPECT_TRUE(last_file_dialog_request().offers_web_page);
        ASSERT_EQ(opened_pages().size(), r.opened ? 1u : 0u);
        if (r.opened && *r.address) EXPECT_EQ(opened_pages()[0], r.address);
        if (r.opened && !*r.address) EXPECT_TRUE(opened_pages()[0].rfind("https://", 0) == 0);
    }
    EXPECT_FALSE(is_library_web_address(std::string("http://") + std::string(4096, 'a')));
    EXPECT_FALSE(is_library_web_address("https://a\x7F"));
    set_library_page_opener(nullptr);
    set_library_web_address_source(nullptr);
    clear_file_dialog_replies();
}

} // namespace
