// The document's lighting in a native file: three lights saved and reopened give the same stored
// record; a stored record with a light count out of range leaves the default lighting.
#include <algorithm>
#include <cstring>

#include "Controls/alerts.h"
#include "FileFormats/document_resources.h"
#include "FileFormats/native_format.h"
#include "native_test_support.h"
#include "Strokes/impasto_depth.h"
#include "Strokes/lighting_block.h"

using namespace nativetest;

namespace {

// Saves documents with lighting and reads them back with the document resource hooks installed.
// The hooks are global, so SetUp keeps the old ones and TearDown puts them back for other tests.
class ImpastoDocuments : public StreamFixture {
  protected:
    void SetUp() override {
        StreamFixture::SetUp();
        nativetest::ensure_library();
        set_alerts_silenced(true);
        saved_hooks_ = native_document_hooks;
        install_document_resource_hooks();
    }
    void TearDown() override {
        native_document_hooks = saved_hooks_;
        set_alerts_silenced(false);
        StreamFixture::TearDown();
    }
    // Reads the named document into a new canvas, which the callers hand to a document_holder.
    // Gives null if the file cannot be opened.
    canvas* reopen(const std::string& name) {
        Bytes n = pstr(name);
        file_param_block* block = open_file_block(n.data(), volume_, folder_, fsRdPerm);
        if (block == nullptr) return nullptr;
        // Saving used the same global stream, so it is reset before the opened file's block is
        // copied in. Deleting the block frees the structure alone; the file stays open through the
        // copy until close_file_pb.
        file_stream = buffered_stream{};
        file_stream.pb = *block;
        delete block;
        file_spec_record spec{};
        spec.volume = volume_;
        spec.folder = folder_;
        std::memcpy(spec.name, n.data(), n.size());
        canvas* c = read_native_document_with(spec, {.document_resources = true});
        close_file_pb(&file_stream.pb);
        return c;
    }
    native_resource_hooks saved_hooks_{};
};

void three_lights(SurfaceLighting* l) {
    // Dropping the count to 0 first leaves exactly three lights, whatever was there before. The
    // count of 3 and the amount of 60 differ from the default's 1 and 100, so the tests can tell
    // the two records apart.
    l->light_count = 0;
    lighting_add_light(l, 0.9f, 1, 0.5f, 1, 1.0f, 0.25f, 0.125f, 2);
    lighting_add_light(l, 0.5f, 0, -1, 2, 0.5f, 0.75f, 1.0f, 0);
    lighting_add_light(l, 1.75f, -1, -1, 0.25f, 0.0f, 1.0f, 0.5f, 7);
    l->exposure = 1.25f;
    l->amount = 60;
    l->refl = 300;
}

TEST_F(ImpastoDocuments, ThreeLightsSavedAndReopenedGiveTheSameRecord) {
    document_holder doc(make_document(volume_, folder_, "lit.riff", 6, 8));
    ASSERT_TRUE(ensure_lighting(doc.c));
    three_lights(doc.c->lighting);
    ASSERT_TRUE(lighting_build_table(doc.c->lighting));
    uint8_t written[kLightingRecordSize];
    lighting_write_record(doc.c->lighting, written);
    ASSERT_EQ(write_native_document(doc.c, true), 0);

    Bytes file = read_file_bytes("lit.riff");
    EXPECT_NE(std::search(file.begin(), file.end(), written, written + kLightingRecordSize), file.end())
        << "the file holds the record as written";

    document_holder copy(reopen("lit.riff"));
    ASSERT_NE(copy.c, nullptr);
    ASSERT_NE(copy.c->lighting, nullptr);
    EXPECT_EQ(copy.c->impasto_shown, 1);
    EXPECT_TRUE(lighting_ready(copy.c->lighting));
    uint8_t read_back[kLightingRecordSize];
    // Writing the record again compares the stored form byte by byte, which avoids comparing
    // floats field by field.
    lighting_write_record(copy.c->lighting, read_back);
    EXPECT_EQ(std::memcmp(read_back, written, kLightingRecordSize), 0);
}

TEST_F(ImpastoDocuments, StoredCountsOutOfRangeKeepTheDefaultLighting) {
    for (int16_t count : {int16_t{21}, int16_t{-1}, int16_t{0x7FFF}}) {
        document_holder doc(make_document(volume_, folder_, "bad.riff", 4, 4));
        ASSERT_TRUE(ensure_lighting(doc.c));
        three_lights(doc.c->lighting);
        uint8_t written[kLightingRecordSize];
        lighting_write_record(doc.c->lighting, written);
        ASSERT_EQ(write_native_document(doc.c, true), 0);
        Bytes file = read_file_bytes("bad.riff");
        // The record is found by its content, so the test needs no knowledge of where the file
        // keeps it.
        auto at = std::search(file.begin(), file.end(), written, written + kLightingRecordSize);
        ASSERT_NE(at, file.end());
        // The light count is big-endian at bytes 4 and 5 of the record: 21 becomes 00 15 and -1
        // becomes FF FF. The rest stays valid, so the count alone must cause the refusal.
        at[4] = static_cast<uint8_t>(uint16_t(count) >> 8);
        at[5] = static_cast<uint8_t>(count);
        std::filesystem::remove(path("bad.riff"));
        write_file_bytes("bad.riff", file);

        document_holder copy(reopen("bad.riff"));
        ASSERT_NE(copy.c, nullptr) << "the rest of the document reads" << count;
        EXPECT_EQ(copy.c->impasto_shown, 0) << count;
        // Either no lighting or the default one is accepted, but not the three lights of the file.
        if (copy.c->lighting != nullptr) {
            // Made by the depth plane's reading: the default record.
            EXPECT_EQ(copy.c->lighting->light_count, 1) << count;
            EXPECT_EQ(copy.c->lighting->amount, 100) << count;
        }
    }
}

} // namespace
