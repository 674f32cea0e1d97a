// Saving never harms the old file: a save that fails part-way (a full disk, a folder that is not there)
// leaves the old file whole and no temporary file beside it; a save that succeeds replaces it.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "Controls/alerts.h"
#include "native_test_support.h"

using namespace nativetest;

namespace {

class NativeSaving : public StreamFixture {
  protected:
    void SetUp() override {
        StreamFixture::SetUp();
        ensure_library();
        set_alerts_silenced(true);
    }
    void TearDown() override {
        set_alerts_silenced(false);
        StreamFixture::TearDown();
    }
    std::vector<std::string> folder_names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(NativeSaving, ASuccessfulSaveReplacesTheOldFileAndLeavesNothingElse) {
    write_file_bytes("doc.riff", Bytes(100, 0xAB));
    document_holder doc(make_rich_document(volume_, folder_, "doc.riff"));
    ASSERT_EQ(write_native_document(doc.c, false), 0);
    EXPECT_EQ(folder_names(), std::vector<std::string>{"doc.riff"});
    document_holder copy(read_document(volume_, folder_, "doc.riff"));
    expect_same_document(doc.c, copy.c);
}

TEST_F(NativeSaving, AFullDiskLeavesTheOldFileWhole) {
    document_holder old_doc(make_document(volume_, folder_, "doc.riff", 5, 5));
    ASSERT_EQ(write_native_document(old_doc.c, false), 0);
    const Bytes old_bytes = read_file_bytes("doc.riff");
    // A larger document that cannot fit under the limit, raw so that its size is certain.
    document_holder doc(make_rich_document(volume_, folder_, "doc.riff"));
    doc.c->header_byte = 1;
    {
        file_size_limit limit(old_bytes.size() + 2048);
        EXPECT_EQ(write_native_document(doc.c, false), 1);
    }
    EXPECT_EQ(read_file_bytes("doc.riff"), old_bytes);
    EXPECT_EQ(folder_names(), std::vector<std::string>{"doc.riff"});
    document_holder copy(read_document(volume_, folder_, "doc.riff"));
    expect_same_document(old_doc.c, copy.c);
}

TEST_F(NativeSaving, AFolderThatIsNotThereFailsWithoutAFile) {
    document_holder doc(make_document(volume_, 987654, "doc.riff", 5, 5));
    EXPECT_EQ(write_native_document(doc.c, false), 1);
    EXPECT_TRUE(folder_names().empty());
}

TEST_F(NativeSaving, LayerKindsThatCannotBeStoredFailTheSave) {
    write_file_bytes("doc.riff", Bytes(10, 1));
    document_holder doc(make_document(volume_, folder_, "doc.riff", 5, 5));
    // A kind that no layer of the file format has.
    picture* odd = add_group(doc.c, "G");
    odd->kind = 42;
    EXPECT_EQ(write_native_document(doc.c, false), 1);
    odd->kind = picture_kind_group;
    EXPECT_EQ(read_file_bytes("doc.riff"), Bytes(10, 1));
    EXPECT_EQ(folder_names(), std::vector<std::string>{"doc.riff"});
}

} // namespace
