// A file handed to the XML parser: read once into one buffer and parsed once, however long its one
// attribute (pieces of a fixed size made the parser scan the attribute again at every piece, a time
// growing with the square of its length); read and parse failures are told apart.
#include <gtest/gtest.h>

#include <expat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "AppShell/xml_file_feed.h"
#include "Platform/Tollix/tollix_file.h"

namespace {

// A file of the given text whose reads are counted, and which can be made to fail from one read on.
class counted_file : public TQXFile {
  public:
    explicit counted_file(const std::string& text) : path_("/tmp/xml_feed_test_" + std::to_string(getpid())) {
        std::ofstream(path_, std::ios::binary) << text;
        EXPECT_EQ(SetPath(path_.c_str()), 0);
        SetPermission(1);
        EXPECT_EQ(Open(), 0);
    }
    ~counted_file() override {
        Close();
        std::remove(path_.c_str());
    }
    int32_t Read(int32_t count, void* buffer) override {
        ++reads;
        if (fail_from_read && reads >= fail_from_read) return 5;
        return TQXFile::Read(count, buffer);
    }
    int reads = 0;
    int fail_from_read = 0;

  private:
    std::string path_;
};

struct parse_result {
    XmlFeedResult fed;
    size_t value_length = 0;
    XmlFeedProgress progress;
};

parse_result parse(counted_file& file, uint64_t size) {
    parse_result r{};
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &r.value_length);
    XML_SetStartElementHandler(parser, [](void* data, const XML_Char*, const XML_Char** attributes) {
        if (attributes[0]) *static_cast<size_t*>(data) = std::string(attributes[1]).size();
    });
    r.fed = feed_xml_file(parser, &file, size, &r.progress);
    XML_ParserFree(parser);
    return r;
}

std::string document_with_attribute(size_t length) {
    return "<a v=\"" + std::string(length, 'x') + "\"/>";
}

TEST(XmlFileFeed, AFileIsReadOnceAndParsedOnce) {
    for (size_t attribute : {size_t(0), size_t(1000), size_t(1020), size_t(100000), size_t(4) << 20}) {
        SCOPED_TRACE(attribute);
        const std::string text = document_with_attribute(attribute);
        counted_file file(text);
        const parse_result got = parse(file, text.size());
        EXPECT_EQ(got.fed, XmlFeedResult::parsed);
        EXPECT_EQ(got.value_length, attribute);
        EXPECT_EQ(got.progress.bytes_fed, text.size());
        EXPECT_EQ(got.progress.last_chunk, text.size());
        EXPECT_EQ(file.reads, 1);
    }
}

TEST(XmlFileFeed, AnEmptyFileIsOneFinalEmptyChunk) {
    counted_file file("");
    EXPECT_EQ(parse(file, 0).fed, XmlFeedResult::parse_failed) << "no root element";
    EXPECT_EQ(file.reads, 0);
}

TEST(XmlFileFeed, ReadAndParseFailuresAreToldApart) {
    const std::string text = document_with_attribute(10000);
    counted_file unreadable(text);
    unreadable.fail_from_read = 1;
    EXPECT_EQ(parse(unreadable, text.size()).fed, XmlFeedResult::read_failed);

    const std::string cut = text.substr(0, text.size() - 2);
    counted_file unfinished(cut);
    EXPECT_EQ(parse(unfinished, cut.size()).fed, XmlFeedResult::parse_failed);
}

} // namespace
