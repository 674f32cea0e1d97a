#include "FileFormats/document_output_file.h"

#include <cstring>
#include <memory>

#include "Controls/alerts.h"
#include "Pictures/picture.h"
#include "stream_fixture.h"

namespace {

class DocumentOutputFile : public StreamFixture {
  protected:
    std::unique_ptr<canvas> document_named(const std::string& name, int32_t folder) {
        auto doc = std::make_unique<canvas>();
        doc->file_volume = volume_;
        doc->file_directory = folder;
        Bytes n = pstr(name);
        std::memcpy(doc->file_name, n.data(), n.size());
        return doc;
    }
};

TEST_F(DocumentOutputFile, ReplacesTheFileAndStreamsIntoIt) {
    write_file_bytes("picture.riff", Bytes(5000, 7));
    auto doc = document_named("picture.riff", folder_);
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
    auto missing_folder = document_named("x.riff", 987654);
    EXPECT_FALSE(create_output_file(missing_folder.get(), 10, four_cc("RIFF"), four_cc("RUVI")));
    set_alerts_silenced(false);
}

} // namespace
