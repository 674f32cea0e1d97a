/*
 * Exercises file objects and folder iterators against a real temporary folder. Each test sets a
 * path on an object first, then calls operations that act on that path, and checks the outcome
 * with plain stream and lstat helpers instead of the code under test. Results are errno values,
 * with 0 for success. The cases run from path handling through reading, copying and deleting to
 * listing, where a loop calls Next before it asks for each name.
 */
#include "Platform/Tollix/tollix_file.h"

#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_files.h"

#include <climits>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Owns one created file object and gives it back through Release, also when a failed ASSERT leaves
// the test early. The pointer stays reachable as f because CopyTo and the iterator take the object
// itself.
struct FileHolder {
    TQXFile* f = TQXFile::Create();
    ~FileHolder() { f->Release(); }
    TQXFile* operator->() { return f; }
};

class TollixFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tollix_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        char buffer[PATH_MAX];
        // Resolving the path removes any symbolic link above the folder. The tests build their
        // expected strings from root, which has no separator at its end.
        root = realpath(pattern, buffer);
    }
    // Write permission is restored first because the copy test takes it from a folder, and entries
    // in a read-only folder cannot be removed.
    void TearDown() override { std::system(("chmod -R u+w '" + root + "'; rm -rf '" + root + "'").c_str()); }
    // The stream is a temporary, so the data is flushed and the file closed by the end of the
    // statement.
    static void write(const std::string& path, const std::string& data) { std::ofstream(path) << data; }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // lstat looks at the link itself, so a link whose target is gone still counts as existing.
    static bool exists(const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
    std::string root;
};

TEST_F(TollixFiles, PathsNamesAndExtensions) {
    FileHolder file;
    EXPECT_EQ(file->SetPath(""), EINVAL);
    EXPECT_EQ(file->SetPath("relative/x"), EINVAL);
    EXPECT_EQ(file->SetPath("/a/../b"), EINVAL);
    EXPECT_EQ(file->SetPath(("/" + std::string(1100, 'x')).c_str()), ENAMETOOLONG);
    ASSERT_EQ(file->SetPath((root + "/pic.final.TIF").c_str()), 0);
    TQXString255 text;
    file->GetName(text);
    EXPECT_STREQ(text.StrGet(), "pic.final.TIF");
    file->GetExtension(text);
    EXPECT_STREQ(text.StrGet(), "TIF");
    // Only the part after the last dot is replaced: "pic.final.TIF" becomes "pic.final.jpg".
    ASSERT_EQ(file->SetExtension("jpg"), 0);
    file->GetFullPath(text);
    EXPECT_EQ(std::string(text.StrGet()), root + "/pic.final.jpg");
    ASSERT_EQ(file->SetPath((root + "/.hidden").c_str()), 0);
    file->GetExtension(text);
    EXPECT_STREQ(text.StrGet(), ""); // a leading dot starts no extension
    ASSERT_EQ(file->SetPath(root.c_str(), true), 0);
    TQXString1023 path;
    file->GetPath(path);
    EXPECT_EQ(std::string(path.StrGet()), root + "/"); // a folder's path ends with the separator
    EXPECT_TRUE(file->IsFolder());
    EXPECT_TRUE(file->Exists());

    TQXString1023 app;
    TQXFile::GetAppPath(app);
    EXPECT_EQ(app.StrGet()[app.Length() - 1], TQXFile::fgSeparator);
    struct stat st;
    EXPECT_EQ(stat(app.StrGet(), &st), 0);
    TQXString1023 cut("/x/y/z.txt");
    TQXFile::JustPathFromPathName(cut);
    EXPECT_STREQ(cut.StrGet(), "/x/y/");
}

TEST_F(TollixFiles, CreateReadWriteAndLength) {
    FileHolder file;
    ASSERT_EQ(file->SetPath((root + "/data.bin").c_str()), 0);
    EXPECT_FALSE(file->Exists());
    ASSERT_EQ(file->CreateFile(), 0);
    EXPECT_EQ(file->CreateFile(), EEXIST);
    // The permission must be set before Open, which applies it. With 3 both the writes and the
    // reads below succeed, while 1 makes Write fail with EINVAL.
    file->SetPermission(3);
    ASSERT_EQ(file->Open(), 0);
    EXPECT_EQ(file->Write(6, "abcdef"), 0);
    EXPECT_EQ(file->GetLength(), 6);
    EXPECT_EQ(file->SetPosition(2), 0);
    char buffer[8] = {};
    EXPECT_EQ(file->Read(3, buffer), 0);
    EXPECT_STREQ(buffer, "cde");
    // Mode 1 counts from the current position: the seek to 2 and the read of 3 bytes ended at 5,
    // so -1 gives 4. Two of the six bytes remain there, too few for the next read.
    EXPECT_EQ(file->SetPosition(-1, 1), 0);
    EXPECT_EQ(file->GetPosition(), 4);
    EXPECT_NE(file->Read(5, buffer), 0); // fewer bytes than asked
    // Mode 0 counts from the start of the file, so a negative offset has no valid position.
    EXPECT_EQ(file->SetPosition(-1, 0), EINVAL);
    EXPECT_EQ(file->SetLength(2), 0);
    EXPECT_EQ(file->Flush(), 0);
    EXPECT_EQ(file->Close(), 0);
    EXPECT_EQ(read(root + "/data.bin"), "ab");
    file->SetPermission(1);
    ASSERT_EQ(file->Open(), 0);
    EXPECT_EQ(file->Write(1, "x"), EINVAL); // opened for reading
    file->Close();
    EXPECT_EQ(file->Read(1, buffer), EINVAL); // closed
}

TEST_F(TollixFiles, CreateFolderAndCopy) {
    write(root + "/source.txt", "support data");
    FileHolder folder, source, target;
    ASSERT_EQ(folder->SetPath((root + "/User").c_str(), true), 0);
    EXPECT_FALSE(folder->Exists());
    ASSERT_EQ(folder->CreateFolder(), 0);
    EXPECT_TRUE(folder->Exists());
    EXPECT_EQ(folder->CreateFolder(), EEXIST);

    ASSERT_EQ(source->SetPath((root + "/source.txt").c_str()), 0);
    ASSERT_EQ(source->CopyTo(*folder.f), 0); // into the folder under the same name
    EXPECT_EQ(read(root + "/User/source.txt"), "support data");
    ASSERT_EQ(target->SetPath((root + "/User/renamed.txt").c_str()), 0);
    // The old text has 28 characters and the new one 12, so a copy that failed to drop the old
    // tail would show in the comparison.
    write(root + "/User/renamed.txt", "old contents that are longer");
    ASSERT_EQ(source->CopyTo(*target.f), 0); // over an existing file
    EXPECT_EQ(read(root + "/User/renamed.txt"), "support data");

    // A copy that cannot be written leaves the old target whole and no temporary file behind.
    ASSERT_EQ(source->SetPath((root + "/missing.txt").c_str()), 0);
    EXPECT_EQ(source->CopyTo(*target.f), ENOENT);
    EXPECT_EQ(read(root + "/User/renamed.txt"), "support data");
    // The superuser is not bound by permission bits, so the copy would not fail for it.
    if (geteuid() != 0) {
        ASSERT_EQ(source->SetPath((root + "/source.txt").c_str()), 0);
        // Without write permission on the folder no entry can be created or renamed in it.
        chmod((root + "/User").c_str(), 0555);
        EXPECT_NE(source->CopyTo(*target.f), 0);
        chmod((root + "/User").c_str(), 0755);
        EXPECT_EQ(read(root + "/User/renamed.txt"), "support data");
    }
    std::vector<std::string> names;
    // A type of 0 filters nothing, so a leftover temporary file would appear as an extra name in
    // this list.
    TQXFileIterator* it = TQXFileIterator::Create(*folder.f, 0, false);
    ASSERT_NE(it, nullptr);
    TQXString255 name;
    while (it->Next()) {
        it->GetName(name);
        names.push_back(name.StrGet());
    }
    it->Release();
    EXPECT_EQ(names, (std::vector<std::string>{"renamed.txt", "source.txt"}));
}

// A copy over a link writes to the link's target, the link stays; a copy that was killed midway leaves a
// temporary file that the next copy to the same place removes.
TEST_F(TollixFiles, CopyOverALinkWritesItsTargetAndDropsALeftover) {
    write(root + "/source.txt", "support data");
    ASSERT_EQ(mkdir((root + "/kept").c_str(), 0755), 0);
    write(root + "/kept/real.txt", "old");
    // A relative link target is resolved from the folder that holds the link, here root, and not
    // from the working directory.
    ASSERT_EQ(symlink("kept/real.txt", (root + "/link.txt").c_str()), 0);
    // The leftover lies beside the real file and carries a name derived from it, not from the
    // link. The same input gives the same name, which is how a later copy can find it.
    write(root + "/kept/" + replacement_temporary_name("real.txt"), "half a copy");
    FileHolder source, target;
    ASSERT_EQ(source->SetPath((root + "/source.txt").c_str()), 0);
    ASSERT_EQ(target->SetPath((root + "/link.txt").c_str()), 0);
    ASSERT_EQ(source->CopyTo(*target.f), 0);
    struct stat st;
    ASSERT_EQ(lstat((root + "/link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read(root + "/kept/real.txt"), "support data");
    EXPECT_FALSE(exists(root + "/kept/" + replacement_temporary_name("real.txt")));
}

TEST_F(TollixFiles, DeleteWithContentsNeverFollowsLinks) {
    // Outside the folder: a file and a folder that links inside it point at.
    std::string outside = root + "/outside";
    mkdir(outside.c_str(), 0755);
    write(outside + "/keep.txt", "keep");
    std::string doomed = root + "/doomed";
    mkdir(doomed.c_str(), 0755);
    mkdir((doomed + "/sub").c_str(), 0755);
    mkdir((doomed + "/sub/deeper").c_str(), 0755);
    write(doomed + "/a.txt", "a");
    write(doomed + "/sub/deeper/b.txt", "b");
    // This link sits one level down, so the deletion meets it while recursing and must remove the
    // link without entering the folder behind it.
    ASSERT_EQ(symlink(outside.c_str(), (doomed + "/sub/link_to_folder").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/keep.txt").c_str(), (doomed + "/link_to_file").c_str()), 0);

    FileHolder file;
    ASSERT_EQ(file->SetPath(doomed.c_str(), true), 0);
    ASSERT_EQ(file->Delete(), 0);
    EXPECT_FALSE(exists(doomed));
    EXPECT_EQ(read(outside + "/keep.txt"), "keep");

    // A link given as the path itself is removed as a link.
    ASSERT_EQ(symlink(outside.c_str(), (root + "/alias").c_str()), 0);
    // The path is marked as a folder and the link leads to one, yet only the link may go.
    ASSERT_EQ(file->SetPath((root + "/alias").c_str(), true), 0);
    ASSERT_EQ(file->Delete(), 0);
    EXPECT_FALSE(exists(root + "/alias"));
    EXPECT_EQ(read(outside + "/keep.txt"), "keep");

    ASSERT_EQ(file->SetPath((outside + "/keep.txt").c_str()), 0);
    ASSERT_EQ(file->Delete(), 0);
    EXPECT_FALSE(exists(outside + "/keep.txt"));
    EXPECT_EQ(file->Delete(), ENOENT);
    ASSERT_EQ(file->SetPath("/", true), 0);
    EXPECT_EQ(file->Delete(), EINVAL);
}

TEST_F(TollixFiles, IteratorOrderFoldersAndRecursion) {
    mkdir((root + "/b_folder").c_str(), 0755);
    write(root + "/b_folder/inner.txt", "1");
    write(root + "/a.txt", "1");
    write(root + "/c.txt", "1");
    ASSERT_EQ(symlink((root + "/b_folder").c_str(), (root + "/d_link").c_str()), 0);
    // Lists root as paths relative to it, with " F" added for folders. A folder's full path ends
    // in a separator, hence entries such as "/b_folder/ F".
    auto walk = [&](bool recursive) {
        std::vector<std::string> seen;
        TQXString1023 folder(root.c_str());
        TQXFileIterator* it = TQXFileIterator::Create(folder, 0, recursive);
        // ASSERT macros return without a value, which a lambda returning a vector cannot do, so
        // null is checked by hand.
        EXPECT_NE(it, nullptr);
        if (!it) return seen;
        TQXString1023 path;
        while (it->Next()) {
            it->GetFullPath(path);
            seen.push_back(std::string(path.StrGet()).substr(root.size()) + (it->IsFolder() ? " F" : ""));
        }
        // An iterator that has reached the end must stay there when asked again.
        EXPECT_FALSE(it->Next());
        it->Release();
        return seen;
    };
    // Files and folders are sorted together by name, and a link to a folder counts as a folder. In
    // the recursive walk a folder's contents follow it directly, before its next sibling.
    EXPECT_EQ(walk(false), (std::vector<std::string>{"/a.txt", "/b_folder/ F", "/c.txt", "/d_link/ F"}));
    // Recursion enters real folders, not linked ones.
    EXPECT_EQ(walk(true), (std::vector<std::string>{"/a.txt", "/b_folder/ F", "/b_folder/inner.txt", "/c.txt",
                                                    "/d_link/ F"}));
    TQXString1023 missing((root + "/none").c_str());
    EXPECT_EQ(TQXFileIterator::Create(missing, 0, false), nullptr);
}

TEST_F(TollixFiles, IteratorTypeFilterKeepsFolders) {
    // Only the first record is filled: the type code in its first four bytes, then the extension.
    // The zeroed array supplies the terminator that the three-byte copy leaves out.
    unsigned char table[2 * 72] = {};
    const uint32_t tiff = four_cc("TIFF");
    std::memcpy(table, &tiff, 4);
    std::memcpy(table + 4, "TIF", 3);
    // The iterator is not handed this table, so it is shared state. It is reset to null below,
    // before the local array goes out of scope.
    set_file_type_table(table, 0);
    write(root + "/a.tif", "1");
    write(root + "/b.txt", "1");
    mkdir((root + "/c").c_str(), 0755);
    TQXString1023 folder(root.c_str());
    TQXFileIterator* it = TQXFileIterator::Create(folder, tiff, false);
    ASSERT_NE(it, nullptr);
    std::vector<std::string> names;
    TQXString255 name;
    while (it->Next()) {
        it->GetName(name);
        names.push_back(name.StrGet());
    }
    it->Release();
    set_file_type_table(nullptr, 0);
    // "a.tif" matches the upper-case "TIF" entry by its name, since its content is just "1".
    // "b.txt" is dropped, and "c" stays because folders pass whatever the type.
    EXPECT_EQ(names, (std::vector<std::string>{"a.tif", "c"}));
}

} // namespace
