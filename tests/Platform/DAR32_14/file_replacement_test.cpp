// Replacing a file: the old file's mode and owner pass to the new one, a link at the path is saved
// through, a temporary file left by a killed save goes with the next one, the file is synced before the
// rename and its folder after it, and a replacement never puts another save's temporary file in place.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_files.h"
#include "support/fsync_log.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own. The sync log is emptied before and after each test
// because one test gives it a callback that refers to that test's local variables, and these are
// gone once the test body ends.
class FileReplacement : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable string;
        // afterwards it holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "replace_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fsync_log::reset();
    }
    void TearDown() override {
        fsync_log::reset();
        fs::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    static void write_text(const std::string& p, const std::string& text) {
        // The stream is a temporary object, so it is flushed and closed at the end of this
        // statement and the file is complete for the next step.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string read_text(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static mode_t mode_of(const std::string& p) {
        // The mask keeps the permission, set-ID and sticky bits and drops the file type, so
        // results compare directly with values such as 0640.
        struct stat st {};
        stat(p.c_str(), &st);
        return st.st_mode & 07777;
    }
    static std::vector<std::string> names_in(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        // A directory iterator gives names in no set order; sorting lets the tests compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Replaces the file at p with text.
    static bool replace(const std::string& p, const std::string& text) {
        file_replacement r;
        if (!r.begin(p)) return false;
        // A short write counts as a failure. Returning here destroys r without a commit, so the
        // file at p keeps its old data.
        if (write(r.fd(), text.data(), text.size()) != ssize_t(text.size())) return false;
        return r.commit();
    }

    std::string dir_;
};

TEST_F(FileReplacement, TheNewFileKeepsTheOldModeOrTakesTheUmasks) {
    // 0444 has no write bit: the old file need not be writable, since a rename depends on the
    // rights of the folder.
    const mode_t modes[] = {0600, 0444, 0640, 0755, 0604};
    for (mode_t mode : modes) {
        // to_string writes the mode in decimal, so 0600 gives the name "old384"; it only has to
        // differ from row to row.
        const std::string p = path("old" + std::to_string(mode));
        write_text(p, "old");
        ASSERT_EQ(chmod(p.c_str(), mode), 0);
        ASSERT_TRUE(replace(p, "new")) << std::oct << mode;
        EXPECT_EQ(read_text(p), "new");
        EXPECT_EQ(mode_of(p), mode) << std::oct << mode;
    }
    // A file that did not exist gets what the umask leaves of 0666.
    const mode_t umasks[] = {022, 027, 077};
    for (mode_t mask : umasks) {
        const std::string p = path("fresh" + std::to_string(mask));
        const mode_t before = umask(mask);
        const bool ok = replace(p, "new");
        // The umask belongs to the whole process. It is put back before the result is asserted,
        // because a failed ASSERT leaves the function and would hand the changed mask to later
        // tests.
        umask(before);
        ASSERT_TRUE(ok);
        // With mask 027, 0666 & ~027 is 0640; with 077 it is 0600.
        EXPECT_EQ(mode_of(p), 0666 & ~mask) << std::oct << mask;
    }
    EXPECT_EQ(names_in(dir_).size(), std::size(modes) + std::size(umasks)) << "no temporary file stays";
}

TEST_F(FileReplacement, TheNewFileKeepsTheOldOwnerWhereAllowed) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a file of another owner to replace";
    const std::string p = path("theirs");
    write_text(p, "old");
    ASSERT_EQ(chown(p.c_str(), 4321, 4322), 0);
    ASSERT_EQ(chmod(p.c_str(), 0640), 0);
    ASSERT_TRUE(replace(p, "new"));
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    // A file made by root belongs to root at first, so these IDs show that the owner and group
    // were handed over on purpose.
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileReplacement, ALinkIsSavedThroughToItsTarget) {
    fs::create_directory(path("real"));
    fs::create_directory(path("links"));
    // Row order matters: "chain" points at the link "absolute", which the first row makes.
    // Relative link texts start from links/, where the link lies, not from the working directory.
    struct row {
        const char* name;
        std::string link_text; // what the link in links/ holds
        const char* target;    // the file in real/ that must get the data
        bool target_exists;
    } cases[] = {
        {"absolute", path("real/a.rif"), "a.rif", true},
        {"relative", "../real/b.rif", "b.rif", true},
        {"dangling", "../real/c.rif", "c.rif", false},
        {"chain", "absolute", "a.rif", true}, // a link to the link above
    };
    for (const row& r : cases) {
        const std::string target = path(std::string("real/") + r.target);
        // The "chain" row finds a.rif already there from the first row, so its mode of 0600 has to
        // survive two replacements.
        if (r.target_exists && !fs::exists(target)) {
            write_text(target, "old");
            ASSERT_EQ(chmod(target.c_str(), 0600), 0);
        }
        const std::string link = path(std::string("links/") + r.name);
        ASSERT_EQ(symlink(r.link_text.c_str(), link.c_str()), 0) << r.name;
        file_replacement rep;
        ASSERT_TRUE(rep.begin(link)) << r.name;
        // A rename cannot cross file systems, so the temporary file must lie in the target's
        // folder and not in the link's.
        EXPECT_EQ(fs::canonical(fs::path(rep.temporary()).parent_path()), fs::canonical(path("real")))
            << r.name << ": the temporary file lies beside the target";
        const std::string text = std::string("new ") + r.name;
        ASSERT_EQ(write(rep.fd(), text.data(), text.size()), ssize_t(text.size()));
        ASSERT_TRUE(rep.commit()) << r.name;
        // equivalent asks whether both paths lead to the same file, so the target may be spelled
        // differently from the path built here.
        EXPECT_TRUE(fs::equivalent(rep.target(), target)) << r.name;
        EXPECT_TRUE(fs::is_symlink(link)) << r.name << ": the link stays a link";
        EXPECT_EQ(read_text(target), text) << r.name;
        EXPECT_EQ(read_text(link), text) << r.name;
        // The dangling row's file is new and its mode follows the umask of the process, so it is
        // not checked.
        if (r.target_exists) {
            EXPECT_EQ(mode_of(target), 0600u) << r.name;
        }
    }
    EXPECT_EQ(names_in(path("real")), (std::vector<std::string>{"a.rif", "b.rif", "c.rif"}));
    EXPECT_EQ(names_in(path("links")),
              (std::vector<std::string>{"absolute", "chain", "dangling", "relative"}));

    // A loop of links is refused, and nothing is made.
    ASSERT_EQ(symlink("loop2", path("links/loop1").c_str()), 0);
    // A link may name something that does not exist yet, which is how the two can point at each
    // other.
    ASSERT_EQ(symlink("loop1", path("links/loop2").c_str()), 0);
    file_replacement looped;
    EXPECT_FALSE(looped.begin(path("links/loop1")));
    EXPECT_EQ(looped.system_error(), ELOOP);
}

TEST_F(FileReplacement, ATemporaryFileLeftByAKilledSaveGoesWithTheNext) {
    const std::string p = path("Doc.rif");
    write_text(p, "old");
    // The temporary name depends only on the file's name, so the test can plant a leftover exactly
    // where the next save will want its own file.
    const std::string stale = path(replacement_temporary_name("Doc.rif"));
    write_text(stale, std::string(4096, 'x')); // what a save killed midway leaves
    // With mode 0444 an ordinary user could not reopen the leftover for writing; it has to be
    // removed. Its 4096 bytes would also show behind the three of "new" if it were reused without
    // being cut.
    ASSERT_EQ(chmod(stale.c_str(), 0444), 0);
    ASSERT_TRUE(replace(p, "new"));
    EXPECT_EQ(read_text(p), "new");
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"Doc.rif"});

    // Abandoned, or dropped with its owner, a replacement leaves nothing either.
    {
        file_replacement r;
        ASSERT_TRUE(r.begin(p));
        // While a replacement is open the folder holds two names, the document and the temporary
        // file.
        EXPECT_EQ(names_in(dir_).size(), 2u);
    }
    file_replacement r;
    ASSERT_TRUE(r.begin(p));
    // The same object is begun again below, so abandon has to leave it fit for another start.
    r.abandon();
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"Doc.rif"});
    EXPECT_EQ(read_text(p), "new");

    // A folder of the temporary file's name is nobody's leftover: it is kept and the save refused.
    fs::create_directory(stale);
    EXPECT_FALSE(r.begin(p));
    EXPECT_TRUE(fs::is_directory(stale));
}

TEST_F(FileReplacement, TheFileIsSyncedBeforeTheRenameAndTheFolderAfter) {
    const std::string p = path("Doc.rif");
    write_text(p, "old");
    std::vector<std::string> seen_in_target;
    // The callback runs at each sync and reads the target at that moment, so the text it sees
    // tells on which side of the rename the sync fell.
    fsync_log::reset([&](const std::string&) { seen_in_target.push_back(read_text(p)); });
    file_replacement r;
    ASSERT_TRUE(r.begin(p));
    // The path is taken before commit, since the rename removes that name. For the same reason it
    // is later resolved with weakly_canonical, which accepts a path whose last part is missing.
    const std::string temporary = r.temporary();
    ASSERT_EQ(write(r.fd(), "new", 3), 3);
    ASSERT_TRUE(r.commit());
    const std::string real_dir = fs::canonical(dir_).string();
    EXPECT_EQ(
        fsync_log::entries(),
        (std::vector<std::string>{"file " + fs::weakly_canonical(temporary).string(), "folder " + real_dir}));
    EXPECT_EQ(seen_in_target, (std::vector<std::string>{"old", "new"}))
        << "the file is synced while the old one is in place, the folder once the new one is";
}

TEST_F(FileReplacement, AnotherSavesTemporaryFileIsNeverPutInPlace) {
    const std::string p = path("Doc.rif");
    write_text(p, "old");
    file_replacement first, second;
    ASSERT_TRUE(first.begin(p));
    ASSERT_EQ(write(first.fd(), "first", 5), 5);
    // A second save of the same file takes the first one's temporary file for a leftover.
    ASSERT_TRUE(second.begin(p));
    ASSERT_EQ(write(second.fd(), "sec", 3), 3);
    // The temporary path now leads to the second save's file, while the first save's descriptor
    // still refers to its own removed one. Commit has to notice this, or "sec" would be renamed
    // over the document.
    EXPECT_FALSE(first.commit());
    EXPECT_EQ(read_text(p), "old");
    EXPECT_EQ(read_text(second.temporary()), "sec") << "the second save's file is not touched";
    // The second save writes in two halves around the failed commit, so "second" is complete only
    // if its descriptor and file both outlived it.
    ASSERT_EQ(write(second.fd(), "ond", 3), 3);
    EXPECT_TRUE(second.commit());
    EXPECT_EQ(read_text(p), "second");
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"Doc.rif"});
}

TEST_F(FileReplacement, ANewFileRefusesAnyExistingName) {
    write_text(path("taken"), "old");
    // The link leads nowhere, yet its name is taken. A check that follows links would report it as
    // free.
    ASSERT_EQ(symlink("nowhere", path("dangling").c_str()), 0);
    for (const char* name : {"taken", "dangling"}) {
        file_replacement r;
        EXPECT_FALSE(r.begin(path(name), file_replacement::kind::create_new)) << name;
        EXPECT_EQ(r.system_error(), EEXIST) << name;
    }
    // A name taken between begin and commit is not replaced either.
    file_replacement r;
    ASSERT_TRUE(r.begin(path("late"), file_replacement::kind::create_new));
    write_text(path("late"), "someone else's");
    // The name was free at begin, so that check is not enough: the step that puts the file in
    // place must itself refuse an existing name.
    EXPECT_FALSE(r.commit());
    EXPECT_EQ(read_text(path("late")), "someone else's");
    // r is still alive here, so the failed commit must have removed the temporary file itself,
    // without waiting for the destructor.
    EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"dangling", "late", "taken"}));
    EXPECT_EQ(read_text(path("taken")), "old");

    // A folder is never replaced by a file.
    fs::create_directory(path("folder"));
    file_replacement over_folder;
    EXPECT_FALSE(over_folder.begin(path("folder")));
    EXPECT_EQ(over_folder.system_error(), EISDIR);
}

TEST(FileReplacementNames, FixedPerFileAndOneNameLong) {
    EXPECT_EQ(replacement_temporary_name("Rose.rif"), replacement_temporary_name("Rose.rif"));
    EXPECT_NE(replacement_temporary_name("Rose.rif"), replacement_temporary_name("Rose.tif"));
    // The names are 255 bytes long, the usual limit for one name, and differ only in the last
    // byte. Adding a suffix would make them too long, and cutting the end off would make them
    // equal.
    const std::string a(255, 'a');
    std::string b = a;
    b.back() = 'b';
    const std::string ta = replacement_temporary_name(a), tb = replacement_temporary_name(b);
    EXPECT_LE(ta.size(), 255u);
    EXPECT_LE(tb.size(), 255u);
    EXPECT_NE(ta, tb) << "names cut to fit still differ";
    EXPECT_TRUE(is_single_component_name(ta));
    // If the two names were equal, the save would write into the very file it is meant to replace.
    EXPECT_NE(ta, a);
}

} // namespace
