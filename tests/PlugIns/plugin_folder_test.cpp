// Suite plug-ins found in a plug-in folder: the tests' own module (built beside the tests with its
// resource file) copied into a folder of the test's, and what the host refuses to read or load there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/plugin_startup.h"
#include "PlugIns/suite_plugins.h"
#include "support/pipl_bytes.h"
#include "support/suite_plugin_module/test_plugin_probe.h"
#include "support/test_plugin_folder.h"

namespace {

namespace fs = std::filesystem;
using pipl_bytes::bytes;

// Builds small plug-in folders on disk and checks what load_plugins_from_folder takes from them,
// what it refuses and why, and how a found plug-in then answers selectors. The PluginFolder
// fixture gives each test a fresh scratch folder; its helpers copy the built module in, or write a
// resource file around a description made by filter_pipl. The plug-in list and module count
// outlive the fixture, so plug-ins must be disposed before the folder goes or the next case
// begins. The last test needs no files and hands description bytes straight to
// read_plugin_properties.
const std::string kBuiltModule = test_plugin_folder::built_module();
const std::string kBuiltResources = test_plugin_folder::built_resources();

// A 'PIPL' for a plug-in of that suite kind (a filter unless told) whose module is `module`.
bytes filter_pipl(const char* module, bool with_entry = true, uint8_t kind = kFilterPluginKind) {
    bytes props;
    // Counted up beside each property, so the number given to with_head stays right when the entry
    // point is left out.
    uint32_t n = 0;
    pipl_bytes::property(props, "kind", {'S', 'P', 'E', 'A'}), ++n;
    pipl_bytes::property(props, "ckid", {0, kind}), ++n;
    pipl_bytes::property(props, "name", pipl_bytes::ptext("Other")), ++n;
    pipl_bytes::property(props, "modl", pipl_bytes::text(module)), ++n;
    if (with_entry) pipl_bytes::property(props, "entr", pipl_bytes::text("PluginMain")), ++n;
    return pipl_bytes::with_head(props, n);
}

void dispose_all_suite_plugins() {
    // Takes the first plug-in again and again until the list is empty; the loop ends because
    // disposing a plug-in takes it off the list.
    while (suite_plugin* plugin = nth_suite_plugin(1))
        dispose_suite_plugin(plugin);
}

class PluginFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kBuiltModule)) << "the tests' plug-in module is built with the tests";
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a literal.
        char pattern[] = "/tmp/plugin_folder_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // The plug-in folder sits one level below the scratch root, so a test can keep files
        // outside the folder that are still removed with the root.
        folder_ = root_ + "/Plug-in Support";
        // The mode is set outright after creation because the umask shapes what create_directory
        // gives, and a folder that others may write gets its plug-ins refused.
        ASSERT_TRUE(fs::create_directory(folder_));
        ::chmod(folder_.c_str(), 0755);
    }
    void TearDown() override {
        // Disposal comes before the count check, which then shows that no module is still loaded,
        // and before the files under the plug-ins are deleted.
        dispose_all_suite_plugins();
        EXPECT_EQ(loaded_plugin_module_count(), 0);
        // With an error code remove_all reports a failure instead of throwing, so a failed
        // clean-up cannot end the test run.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    std::string in_folder(const std::string& name) const { return folder_ + "/" + name; }
    // The assertion leaves this helper and not its caller: after a failed copy the test is marked
    // failed but goes on with the next line.
    void copy(const std::string& from, const std::string& name, mode_t mode) const {
        ASSERT_TRUE(test_plugin_folder::copy_with_mode(from, in_folder(name), mode)) << name;
    }
    // The module and its resource file, as the build made them.
    void install_test_plugin() const { ASSERT_TRUE(test_plugin_folder::install(folder_)); }
    // A resource file of the test's with the given bytes as its 'PIPL' 16000.
    void write_resources(const std::string& name, const bytes& pipl) const {
        const std::string path = in_folder(name);
        ASSERT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("RUVI")), noErr);
        // Opening a resource file makes it the current one, so the file that was current is
        // remembered here and put back after the close.
        const int16_t previous = get_current_resource_file();
        const int16_t ref = open_resource_file_path(path, fsRdWrPerm);
        ASSERT_GT(ref, 0);
        Handle h = NewHandle(int32_t(pipl.size()));
        ASSERT_NE(h, nullptr);
        // An empty vector may give a null data pointer, which memcpy must not be handed even for
        // no bytes.
        if (!pipl.empty()) std::memcpy(*h, pipl.data(), pipl.size());
        // The resource goes into the current file, which is the one just opened. From then on the
        // handle belongs to that file, so it is not freed here.
        AddResource(h, four_cc("PIPL"), 16000, nullptr);
        close_resource_file(ref);
        // There may have been no current file before, and then there is nothing to go back to.
        if (previous > 0) set_current_resource_file(previous);
        ::chmod(path.c_str(), 0644);
    }
    void write_text(const std::string& name, const char* text, mode_t mode) const {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the mode is changed.
        std::ofstream(in_folder(name)) << text;
        ::chmod(in_folder(name).c_str(), mode);
    }
    std::string root_, folder_;
};

TEST_F(PluginFolder, TheTestModuleIsReadFromItsResourceFile) {
    install_test_plugin();
    std::vector<plugin_refusal> refused;
    // An assertion, because the record looked at below exists only if one plug-in was found.
    ASSERT_EQ(load_plugins_from_folder(folder_, &refused), 1);
    EXPECT_TRUE(refused.empty());
    suite_plugin* plugin = nth_suite_plugin(1);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->kind, kFilterPluginKind);
    // The name is a Pascal string: byte 0 holds the length and the characters start at byte 1,
    // with no reliance on a closing zero.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plugin->name + 1), plugin->name[0]), "Test Filter");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plugin->menu_text + 1), plugin->menu_text[0]),
              "Test Filter...");
    EXPECT_EQ(plugin->flags, 1u);
    EXPECT_EQ(plugin->id, 7);
    EXPECT_EQ(std::string(plugin->module_name), in_folder("TestPlugIn.so"));
    EXPECT_EQ(std::string(plugin->resource_path), in_folder("TestPlugIn.rsr"));
    // Found, not kept: the module was tried and let go, its resource file is not open.
    EXPECT_EQ(plugin->module.load_count, 0);
    EXPECT_EQ(plugin->resource_file, -1);
    EXPECT_EQ(loaded_plugin_module_count(), 0);
    EXPECT_EQ(nth_suite_plugin(2), nullptr);
}

// What the module's probe asks on every call: is the plug-in's resource file the current one?
std::string g_expected_resources;
// Answers 1 when the current file has a path and it is the expected one, otherwise 0. It takes no
// arguments, so the expected path reaches it through the global, which has to be set before the
// module's first probed call.
int16_t plugin_resources_are_current() {
    std::string path;
    return get_resource_file_path(get_current_resource_file(), path) && path == g_expected_resources;
}

TEST_F(PluginFolder, TheTestModuleLocksRunsAndUnloadsWithItsResourceFileCurrent) {
    install_test_plugin();
    ASSERT_EQ(load_plugins_from_folder(folder_), 1);
    suite_plugin* plugin = nth_suite_plugin(1);
    ASSERT_NE(plugin, nullptr);
    g_expected_resources = in_folder("TestPlugIn.rsr");
    // The caller's own resource file, current before and after every call.
    const std::string callers = root_ + "/Caller.rsr";
    ASSERT_EQ(create_resource_file_path(callers, four_cc("rsrc"), four_cc("RUVI")), noErr);
    // Opening the file also makes it current, so its reference is what each later check compares
    // the current file with.
    const int16_t before = open_resource_file_path(callers, fsRdPerm);
    ASSERT_GT(before, 0);

    // The lock loads the module and opens its resource file, and both stay until the unlock.
    // Without it each call would have to load the module for itself.
    EXPECT_EQ(send_plugin_selector(plugin, kSelectorLock, nullptr), 0);
    EXPECT_EQ(plugin->module.lock_count, 1);
    EXPECT_EQ(loaded_plugin_module_count(), 1);
    EXPECT_GT(plugin->resource_file, 0) << "opened with the module";
    EXPECT_EQ(get_current_resource_file(), before) << "the caller's file is current again";

    // The module keeps writing into this probe after the message that delivered it, up to its
    // unload call, so the probe must live until the unlock below has returned.
    test_plugin_probe probe{};
    probe.current_resource_file = plugin_resources_are_current;
    test_probe_message message{{}, &probe};
    EXPECT_EQ(send_plugin_selector(plugin, kSelectorTestProbe, &message), 0);
    struct filter_message {
        suite_message header;
        void* words[2];
    } filter{{}, {nullptr, nullptr}};
    EXPECT_EQ(send_plugin_selector(plugin, kSelectorTestFilterGo, &filter), 0);
    EXPECT_EQ(loaded_plugin_module_count(), 1) << "locked, it stays loaded between calls";
    // This gives back the only lock, so the module is unloaded within this call; the unload
    // selector therefore shows up in the probe although the test never sends it.
    EXPECT_EQ(send_plugin_selector(plugin, kSelectorUnlock, nullptr), 0);

    // The lock selector is missing because it was sent before the module had the probe to record
    // into.
    const std::vector<std::string> expected = {kSelectorTestProbe, kSelectorTestFilterGo, kSelectorUnlock,
                                               kSelectorUnload};
    // The count must be right before the loop uses it to index both the recorded arrays and the
    // expected list.
    ASSERT_EQ(probe.count, int32_t(expected.size()));
    for (int i = 0; i < probe.count; ++i) {
        EXPECT_EQ(probe.selectors[i], expected[size_t(i)]);
        EXPECT_EQ(probe.resource_files[i], 1) << probe.selectors[i] << ": its resource file is current";
    }
    EXPECT_EQ(plugin->module.load_count, 0);
    EXPECT_EQ(plugin->resource_file, -1) << "closed with the module";
    EXPECT_EQ(loaded_plugin_module_count(), 0);
    EXPECT_EQ(get_current_resource_file(), before);
    close_resource_file(before);
}

// Each case puts files into the folder; only a whole plug-in of plain files that no one else may write
// is loaded, and every plug-in refused is named with its reason. Other files are passed over.
TEST_F(PluginFolder, OnlyPlainFilesOfTheFolderThatOthersCannotWriteAreLoaded) {
    using reason = plugin_refusal_reason;
    // Lies in the scratch root and not in the plug-in folder, so a link to it leads out of the
    // folder.
    const std::string outside_module = root_ + "/Elsewhere.so";
    // A real shared library without the plug-in entry point, which tells a missing entry apart
    // from a file that cannot be loaded at all.
    const std::string intl_library = std::string(GESSARY_BUILD_DIR) + "/libGessaryIntl.so";
    // One folder and its expected outcome. The fill functions capture by reference and run later,
    // in the loop, once the folder has been emptied; the refusals must match in number, order,
    // file name and reason. A refused plug-in is named by its resource file even when its module
    // is at fault.
    struct folder_case {
        const char* what;
        std::function<void()> fill;
        int16_t loaded;
        std::vector<std::pair<std::string, reason>> refused;
    } cases[] = {
        {"the plug-in", [&] { install_test_plugin(); }, 1, {}},
        {"its module a link out of the folder",
         [&] {
             fs::copy_file(kBuiltModule, outside_module, fs::copy_options::overwrite_existing);
             // The target is a good module and the resource file is good too, so the link alone
             // brings the refusal.
             fs::create_symlink(outside_module, in_folder("TestPlugIn.so"));
             copy(kBuiltResources, "TestPlugIn.rsr", 0644);
         },
         0,
         {{"TestPlugIn.rsr", reason::unsafe_file}}},
        {"its module a link to a module beside it",
         [&] {
             // The real module has no resource file of its own, so it is passed over and adds no
             // second refusal.
             copy(kBuiltModule, "Real.so", 0755);
             fs::create_symlink(in_folder("Real.so"), in_folder("TestPlugIn.so"));
             copy(kBuiltResources, "TestPlugIn.rsr", 0644);
         },
         0,
         {{"TestPlugIn.rsr", reason::unsafe_file}}},
        {"its resource file a link",
         [&] {
             copy(kBuiltModule, "TestPlugIn.so", 0755);
             fs::create_symlink(kBuiltResources, in_folder("TestPlugIn.rsr"));
         },
         0,
         {{"TestPlugIn.rsr", reason::unsafe_file}}},
        {"its module writable by its group",
         [&] {
             // The plug-in is installed whole and then one mode is changed: 0775 adds the group's
             // write bit, 0020, to the 0755 that is accepted elsewhere. The next cases do the same
             // with the others' bit, 0002, as in 0757 and 0666.
             install_test_plugin();
             ::chmod(in_folder("TestPlugIn.so").c_str(), 0775);
         },
         0,
         {{"TestPlugIn.rsr", reason::unsafe_file}}},
        {"its module writable by others",
         [&] {
             install_test_plugin();
             ::chmod(in_folder("TestPlugIn.so").c_str(), 0757);
         },
         0,
         {{"TestPlugIn.rsr", reason::unsafe_file}}},
        {"its resource file writable by others",
         [&] {
             install_test_plugin();
             ::chmod(in_folder("TestPlugIn.rsr").c_str(), 0666);
         },
         0,
         {{"TestPlugIn.rsr", reason::unsafe_file}}},
        {"a folder others may write",
         [&] {
             // Both files keep their good modes here; the folder's own mode is enough to refuse
             // what is in it.
             install_test_plugin();
             ::chmod(folder_.c_str(), 0777);
         },
         0,
         {{"TestPlugIn.rsr", reason::unsafe_file}}},
        {"a folder for its module",
         [&] {
             // The name exists but is a directory, so a check for existence alone would let it
             // through.
             fs::create_directory(in_folder("TestPlugIn.so"));
             copy(kBuiltResources, "TestPlugIn.rsr", 0644);
         },
         0,
         {{"TestPlugIn.rsr", reason::unsafe_file}}},
        {"no module",
         [&] { copy(kBuiltResources, "TestPlugIn.rsr", 0644); },
         0,
         {{"TestPlugIn.rsr", reason::unsafe_file}}},
        {"a module without a resource file, and other files",
         [&] {
             // Plug-ins are looked for by their resource files, so a lone module is neither loaded
             // nor reported.
             copy(kBuiltModule, "TestPlugIn.so", 0755);
             write_text("ReadMe.txt", "not a plug-in", 0644);
             // The name contains .rsr but does not end in it, which catches a search for the
             // suffix anywhere in the name.
             fs::create_directory(in_folder("Folder.rsr.d"));
         },
         0,
         {}},
        {"a description naming another module",
         [&] {
             // Both files are renamed together, but the built description still names the module
             // by its old name, and that mismatch counts as damage.
             copy(kBuiltModule, "Renamed.so", 0755);
             copy(kBuiltResources, "Renamed.rsr", 0644);
         },
         0,
         {{"Renamed.rsr", reason::damaged_description}}},
        {"a description cut short",
         [&] {
             copy(kBuiltModule, "Cut.so", 0755);
             const bytes whole = filter_pipl("Cut.so");
             // Dropping the last 20 bytes leaves the head as written, so it now promises more than
             // the data behind it holds.
             write_resources("Cut.rsr", bytes(whole.begin(), whole.end() - 20));
         },
         0,
         {{"Cut.rsr", reason::damaged_description}}},
        {"a resource file that is not one",
         [&] {
             copy(kBuiltModule, "Garbage.so", 0755);
             write_text("Garbage.rsr", "this is not a resource file at all", 0644);
         },
         0,
         {{"Garbage.rsr", reason::damaged_description}}},
        {"a module without the entry point",
         [&] {
             // The file modes and the description are in order, so the refusal can come only from
             // trying the module itself.
             copy(intl_library, "NoEntry.so", 0755);
             write_resources("NoEntry.rsr", filter_pipl("NoEntry.so"));
         },
         0,
         {{"NoEntry.rsr", reason::module_not_loadable}}},
        {"a module that is no shared object",
         [&] {
             // Executable and not writable by others, so it gets past the file checks and fails
             // when it is loaded as a library.
             write_text("Text.so", "#!/bin/sh\necho no\n", 0755);
             write_resources("Text.rsr", filter_pipl("Text.so"));
         },
         0,
         {{"Text.rsr", reason::module_not_loadable}}},
        {"the plug-in beside a refused one",
         [&] {
             // One refusal must not stop the scan or spoil its neighbour: the count is 1 and the
             // refused file is still named.
             install_test_plugin();
             copy(kBuiltModule, "Open.so", 0757);
             write_resources("Open.rsr", filter_pipl("Open.so"));
         },
         1,
         {{"Open.rsr", reason::unsafe_file}}},
    };
    for (const folder_case& k : cases) {
        SCOPED_TRACE(k.what);
        // Every case starts from an empty folder, since files left from the case before would
        // change both the count and the refusals.
        for (const auto& entry : fs::directory_iterator(folder_))
            fs::remove_all(entry.path());
        ::chmod(folder_.c_str(), 0755);
        k.fill();
        std::vector<plugin_refusal> refused;
        EXPECT_EQ(load_plugins_from_folder(folder_, &refused), k.loaded);
        std::vector<std::pair<std::string, reason>> got;
        // Reduced to pairs of file and reason so that the whole list is compared at once and
        // printed on a mismatch.
        for (const plugin_refusal& r : refused)
            got.emplace_back(r.file, r.reason);
        EXPECT_EQ(got, k.refused);
        // Cases with a plug-in expect exactly one, so it is the first on the list; it is also run,
        // to show that being found means it can be loaded.
        if (k.loaded == 1) {
            suite_plugin* plugin = nth_suite_plugin(1);
            ASSERT_NE(plugin, nullptr);
            EXPECT_EQ(send_plugin_selector(plugin, kSelectorTestFilterGo, nullptr), 0) << "it runs";
        }
        // Without this the next case would find this case's plug-in first on the list. The mode is
        // put back for the case that opened the folder to others.
        dispose_all_suite_plugins();
        ::chmod(folder_.c_str(), 0755);
    }
}

// Every plug-in is on the one numbered list, the colour plug-in first (a second one is left out); layer
// and brush plug-ins are on their own lists too.
TEST_F(PluginFolder, KindsGoToTheirLists) {
    struct {
        const char* name;
        uint8_t kind;
    } plugins[] = {{"A", kLayerPluginKind},
                   {"B", kBrushPluginKind},
                   {"C", kColorPluginKind},
                   {"D", kColorPluginKind},
                   {"E", kFilterPluginKind}};
    for (const auto& p : plugins) {
        // All five are the same built module under different names. Each description has to name
        // its own copy, because a description naming another module is refused.
        const std::string module = std::string(p.name) + ".so";
        copy(kBuiltModule, module, 0755);
        write_resources(std::string(p.name) + ".rsr", filter_pipl(module.c_str(), true, p.kind));
    }
    // Five are put in and four are taken: C and D are both colour plug-ins and the second is left
    // out.
    ASSERT_EQ(load_plugins_from_folder(folder_), 4);
    std::vector<std::string> order;
    // The numbering starts at 1 and a null marks the end, so the list needs no separate count.
    for (int16_t n = 1; suite_plugin* plugin = nth_suite_plugin(n); ++n)
        order.push_back(fs::path(plugin->module_name).stem().string());
    // C moves to the front as the colour plug-in, while A, B and E keep the order of their names.
    EXPECT_EQ(order, (std::vector<std::string>{"C", "A", "B", "E"}));
    auto list_of = [](list_node& head) {
        std::vector<std::string> names;
        // The list is a ring through its head, so the walk ends on coming back to the head; the
        // null test covers a head that was never linked. The cast needs the list node to be the
        // first thing in the plug-in record.
        for (list_node* n = head.next; n && n != &head; n = n->next)
            names.push_back(fs::path(reinterpret_cast<suite_plugin*>(n)->module_name).stem().string());
        return names;
    };
    EXPECT_EQ(list_of(layer_plugin_list), (std::vector<std::string>{"A"}));
    EXPECT_EQ(list_of(brush_plugin_list), (std::vector<std::string>{"B"}));
    dispose_all_suite_plugins();
    EXPECT_TRUE(list_of(layer_plugin_list).empty()) << "a record leaves both its lists";
    EXPECT_TRUE(list_of(brush_plugin_list).empty());
}

// A module file changed after start-up into something the host would not have found is not loaded.
TEST_F(PluginFolder, AModuleMadeUnsafeLaterIsNotLoaded) {
    install_test_plugin();
    ASSERT_EQ(load_plugins_from_folder(folder_), 1);
    suite_plugin* plugin = nth_suite_plugin(1);
    ASSERT_NE(plugin, nullptr);
    ::chmod(in_folder("TestPlugIn.so").c_str(), 0777);
    // Finding the plug-in did not keep its module loaded, so this call has to load the file
    // afresh, and it is there that the changed mode is noticed.
    EXPECT_EQ(send_plugin_selector(plugin, kSelectorTestFilterGo, nullptr), kPluginCannotLoad);
    EXPECT_EQ(loaded_plugin_module_count(), 0);
    ::chmod(in_folder("TestPlugIn.so").c_str(), 0755);
    fs::remove(in_folder("TestPlugIn.so"));
    // The link leads to the good built module, so it is refused for being a link and not for what
    // it points to.
    fs::create_symlink(kBuiltModule, in_folder("TestPlugIn.so"));
    EXPECT_EQ(send_plugin_selector(plugin, kSelectorTestFilterGo, nullptr), kPluginCannotLoad);
}

// The optional properties of our layout: read when present, damage when present and too short.
TEST(PluginPropertyFields, MenuTextFlagsIdAndCategoryAreTakenWhenGiven) {
    // Builds a complete brush description of five properties, plus the one under test when a key
    // is given. The count starts at 5 to match the fixed calls above it, so adding or removing one
    // of those means changing it.
    auto with = [](const char* key, const bytes& data) {
        bytes props;
        pipl_bytes::property(props, "kind", {'S', 'P', 'E', 'A'});
        pipl_bytes::property(props, "ckid", {0, 4});
        pipl_bytes::property(props, "name", pipl_bytes::ptext("Brush"));
        pipl_bytes::property(props, "modl", pipl_bytes::text("Brush.so"));
        pipl_bytes::property(props, "entr", pipl_bytes::text("PluginMain"));
        uint32_t n = 5;
        if (key) pipl_bytes::property(props, key, data), ++n;
        return pipl_bytes::with_head(props, n);
    };
    // Numbers are stored high byte first: flags {0, 0, 0x01, 0x0A} read as 0x10A and the id {0x01,
    // 0x02} as 0x102. A text whose length byte says 9 with two characters behind it gives those
    // two, but a property without even the length byte is damage.
    struct field_case {
        const char* what;
        bytes pipl;
        bool taken;
        const char* menu_text;
        uint32_t flags;
        int16_t id;
        const char* category = "";
    } cases[] = {
        {"none: the name is the menu text", with(nullptr, {}), true, "Brush", 0, 0},
        {"menu text", with("menu", pipl_bytes::ptext("Brush Dabs")), true, "Brush Dabs", 0, 0},
        {"a menu text longer than its property is cut", with("menu", {9, 'A', 'B'}), true, "AB", 0, 0},
        {"flags", with("flgs", {0, 0, 0x01, 0x0A}), true, "Brush", 0x10A, 0},
        {"id", with("plid", {0x01, 0x02}), true, "Brush", 0, 0x102},
        {"category", with("catg", pipl_bytes::ptext("Distort")), true, "Brush", 0, 0, "Distort"},
        {"a category longer than its property is cut", with("catg", {7, 'S', 'o'}), true, "Brush", 0, 0,
         "So"},
        {"an empty menu text property", with("menu", {}), false, "", 0, 0},
        {"flags too short", with("flgs", {1, 2}), false, "", 0, 0},
        {"an id too short", with("plid", {1}), false, "", 0, 0},
        {"an empty category property", with("catg", {}), false, "", 0, 0},
    };
    for (const field_case& k : cases) {
        SCOPED_TRACE(k.what);
        plugin_properties p;
        ASSERT_EQ(read_plugin_properties(k.pipl, &p), k.taken);
        // A refused description promises nothing about the fields, so they are compared only after
        // a successful read.
        if (!k.taken) continue;
        EXPECT_EQ(p.kind, kBrushPluginKind);
        EXPECT_EQ(p.menu_text, k.menu_text);
        EXPECT_EQ(p.flags, k.flags);
        EXPECT_EQ(p.id, k.id);
        EXPECT_EQ(p.category, k.category);
    }
}

} // namespace
