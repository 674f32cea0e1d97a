/*
 * Checks how a document is saved through a temporary file that takes the document's name only when
 * the save ends. create_output_file prepares the file, the shared file_stream carries the bytes,
 * and finish_output_file is told whether they were written and puts the new file in place. The
 * tests look at the folder before, during and after a save: contents, permissions, links,
 * leftovers of a killed process and the order of syncs. Since file_stream is shared, one save has
 * to end before the next begins.
 */
#include "FileFormats/document_output_file.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>

#include "Controls/alerts.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "stream_fixture.h"
#include "support/fsync_log.h"

namespace {

class DocumentOutputFile : public StreamFixture {
  protected:
    std::unique_ptr<canvas> document_named(const std::string& name, int32_t folder) {
        auto doc = std::make_unique<canvas>();
        doc->file_volume = volume_;
        doc->file_directory = folder;
        // pstr gives the length byte and the text together, so one copy fills the whole name
        // field.
        Bytes n = pstr(name);
        std::memcpy(doc->file_name, n.data(), n.size());
        return doc;
    }
    // A writer's whole road: create the file, stream the bytes, close, finish.
    static bool save(const canvas* doc, const Bytes& bytes) {
        if (!create_output_file(doc, int32_t(bytes.size()), four_cc("RIFF"), four_cc("RUVI"))) return false;
        if (!alloc_stream_buffer(0)) return false;
        open_write_stream(&file_stream, 0, 1);
        stream_write(&file_stream, bytes.data(), int32_t(bytes.size()));
        // The flush comes before the error is read, because bytes still in the buffer have not yet
        // met the disk. The result of the close counts too, and finish_output_file is called even
        // after a failure so that it can end the save.
        stream_flush(&file_stream);
        const bool written = file_stream.error == 0;
        const bool closed = close_file_pb(&file_stream.pb) == noErr;
        free_stream_buffer();
        return finish_output_file(written && closed);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            out.push_back(e.path().filename().string());
        // Directory entries come in no fixed order, so they are sorted to be compared with a
        // written list.
        std::sort(out.begin(), out.end());
        return out;
    }
    mode_t mode_of(const std::string& name) const {
        struct stat st {};
        stat(path(name).c_str(), &st);
        // The mask drops the file type and keeps the permission bits. stat follows links, so a
        // link would give its target's mode.
        return st.st_mode & 07777;
    }
};

TEST_F(DocumentOutputFile, ReplacesTheFileAndStreamsIntoIt) {
    write_file_bytes("picture.riff", Bytes(5000, 7));
    auto doc = document_named("picture.riff", folder_);
    // The size passed is 100, yet only three bytes are streamed and the finished file has exactly
    // three: the argument does not set the final length.
    ASSERT_TRUE(create_output_file(doc.get(), 100, four_cc("RIFF"), four_cc("RUVI")));
    ASSERT_TRUE(alloc_stream_buffer(0));
    open_write_stream(&file_stream, 0, 1);
    stream_write(&file_stream, "abc", 3);
    stream_flush(&file_stream);
    EXPECT_EQ(file_stream.error, 0);
    close_file_pb(&file_stream.pb);
    EXPECT_EQ(read_file_bytes("picture.riff"), Bytes(5000, 7)) << "the old file stays until the save ends";
    ASSERT_TRUE(finish_output_file(true));
    EXPECT_EQ(read_file_bytes("picture.riff"), (Bytes{'a', 'b', 'c'}));
    FileInfo info{};
    ASSERT_EQ(get_file_info_pb(volume_, folder_, doc->file_name, &info), noErr);
    EXPECT_EQ(info.type, four_cc("RIFF"));
    EXPECT_EQ(info.creator, four_cc("RUVI"));
}

TEST_F(DocumentOutputFile, RefusesWhatCannotBeWritten) {
    set_alerts_silenced(true);
    // No folder has this id, so creation has to fail. The alerts are silenced around it and turned
    // on again, because that setting outlives the test.
    auto missing_folder = document_named("x.riff", 987654);
    EXPECT_FALSE(create_output_file(missing_folder.get(), 10, four_cc("RIFF"), four_cc("RUVI")));
    set_alerts_silenced(false);
}

// A private painting stays private, a read-only one stays read-only (the save replaces it, as a save
// replaces any file it may write beside), and a new one gets the umask's mode.
TEST_F(DocumentOutputFile, TheSavedFileKeepsTheOldOnesMode) {
    for (mode_t mode : {0600, 0444, 0640, 0664}) {
        // to_string writes the mode in decimal, so 0600 gives "mode384.rif".
        const std::string name = "mode" + std::to_string(mode) + ".rif";
        write_file_bytes(name, Bytes(10, 1));
        ASSERT_EQ(chmod(path(name).c_str(), mode), 0);
        auto doc = document_named(name, folder_);
        ASSERT_TRUE(save(doc.get(), Bytes(20, 2))) << std::oct << mode;
        EXPECT_EQ(read_file_bytes(name), Bytes(20, 2));
        EXPECT_EQ(mode_of(name), mode) << std::oct << mode;
    }
    // With this umask a new file gets 0666 less 027, which is 0640. The umask belongs to the whole
    // process, so it is put back before the assertion, which could leave the test early.
    const mode_t before = umask(027);
    auto fresh = document_named("fresh.rif", folder_);
    const bool saved = save(fresh.get(), Bytes(3, 3));
    umask(before);
    ASSERT_TRUE(saved);
    EXPECT_EQ(mode_of("fresh.rif"), 0640u);
    // Only root may give a file to another user, so the owner is checked only then.
    if (geteuid() == 0) {
        write_file_bytes("theirs.rif", Bytes(10, 1));
        ASSERT_EQ(chown(path("theirs.rif").c_str(), 4321, 4322), 0);
        auto doc = document_named("theirs.rif", folder_);
        ASSERT_TRUE(save(doc.get(), Bytes(5, 5)));
        struct stat st {};
        ASSERT_EQ(stat(path("theirs.rif").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u) << "the owner is kept where the system allows";
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(names().size(), 6u) << "no temporary file stays";
}

TEST_F(DocumentOutputFile, ASaveThroughALinkWritesItsTarget) {
    std::filesystem::create_directory(path("work"));
    write_file_bytes("work/Real.rif", Bytes(10, 1));
    ASSERT_EQ(chmod(path("work/Real.rif").c_str(), 0600), 0);
    // The link's text is relative and is resolved from the folder that holds the link, not from
    // the current directory.
    ASSERT_EQ(symlink("work/Real.rif", path("Linked.rif").c_str()), 0);
    auto doc = document_named("Linked.rif", folder_);
    ASSERT_TRUE(save(doc.get(), Bytes(30, 9)));
    EXPECT_TRUE(std::filesystem::is_symlink(path("Linked.rif"))) << "the link is not replaced by a file";
    EXPECT_EQ(read_file_bytes("work/Real.rif"), Bytes(30, 9)) << "the link's target has the new work";
    EXPECT_EQ(mode_of("work/Real.rif"), 0600u);
    EXPECT_EQ(names(), (std::vector<std::string>{"Linked.rif", "work"}));
    // The target's folder holds just the one file: no temporary file was left there either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("work")), {}), 1);
}

TEST_F(DocumentOutputFile, TheTemporaryFileOfAKilledSaveGoesWithTheNextSave) {
    write_file_bytes("Doc.rif", Bytes(100, 1));
    auto doc = document_named("Doc.rif", folder_);
    // The save runs in a child process so that it can die without ending the test. SIGKILL cannot
    // be caught, so no destructor or exit handler gets to remove the temporary file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A save killed midway, after some of its bytes reached the temporary file.
        if (create_output_file(doc.get(), 65536, four_cc("RIFF"), four_cc("RUVI")) &&
            alloc_stream_buffer(0)) {
            open_write_stream(&file_stream, 0, 1);
            // 40000 of the announced 65536 bytes are written and flushed, leaving a file that is
            // truly partial.
            Bytes half(40000, 4);
            stream_write(&file_stream, half.data(), int32_t(half.size()));
            stream_flush(&file_stream);
        }
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The temporary name is worked out from the document's name, so a later save can find what an
    // earlier one left. The list is sorted, so that name has to come after "Doc.rif".
    EXPECT_EQ(names(), (std::vector<std::string>{"Doc.rif", replacement_temporary_name("Doc.rif")}));
    EXPECT_EQ(read_file_bytes("Doc.rif"), Bytes(100, 1)) << "the killed save left the old file whole";

    ASSERT_TRUE(save(doc.get(), Bytes(50, 2)));
    EXPECT_EQ(read_file_bytes("Doc.rif"), Bytes(50, 2));
    EXPECT_EQ(names(), std::vector<std::string>{"Doc.rif"}) << "the leftover went with the next save";
}

TEST_F(DocumentOutputFile, TheFileAndThenItsFolderAreSynced) {
    write_file_bytes("Doc.rif", Bytes(4, 1));
    auto doc = document_named("Doc.rif", folder_);
    std::vector<Bytes> seen;
    std::vector<std::string> kinds;
    // At each sync the callback notes the entry's first word and what "Doc.rif" holds at that
    // moment. The first sync must still see the 4 old bytes and the second the 8 new ones, which
    // places the renaming between them.
    fsync_log::reset([&](const std::string& entry) {
        kinds.push_back(entry.substr(0, entry.find(' ')));
        seen.push_back(read_file_bytes("Doc.rif"));
    });
    const bool saved = save(doc.get(), Bytes(8, 2));
    // The callback refers to this test's local vectors, so the log is reset before the assertion
    // can leave the test.
    fsync_log::reset();
    ASSERT_TRUE(saved);
    EXPECT_EQ(kinds, (std::vector<std::string>{"file", "folder"}));
    EXPECT_EQ(seen, (std::vector<Bytes>{Bytes(4, 1), Bytes(8, 2)}))
        << "the new file is synced before it takes the name, the folder after";
}

} // namespace
