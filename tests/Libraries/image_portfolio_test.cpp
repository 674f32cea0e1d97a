// The image portfolio in its block file: a stored layer comes back over a restart with its pixels and its
// place, a name stored again replaces the item, names the file cannot hold are refused with the layer left
// to its caller, another held file shows only its own items, and a damaged file gives no layer and no
// crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Libraries/image_portfolio.h"
#include "Libraries/image_selector.h"
#include "Libraries/library_files.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/engine_test_setup.h"
#include "support/pstring.h"

namespace {

namespace fs = std::filesystem;

// A pixel layer at (left, top) whose every pixel tells its place and the seed.
picture* portfolio_layer(int16_t width, int16_t height, int16_t left, int16_t top, uint32_t seed) {
    picture* layer = new_picture(height, width, 0);
    if (!layer) return nullptr;
    layer->kind = picture_kind_pixel;
    layer->origin_h = left;
    layer->origin_v = top;
    layer->bounds = Rect{top, left, int16_t(top + height), int16_t(left + width)};
    std::vector<uint32_t> line(static_cast<size_t>(width));
    for (int16_t y = 0; y < height; ++y) {
        for (int16_t x = 0; x < width; ++x)
            line[size_t(x)] = seed << 24 ^ uint32_t(y) << 12 ^ uint32_t(x);
        slot_database(layer->image_plane)->pb_put(y, 0, width, line.data());
    }
    return layer;
}

std::vector<uint32_t> layer_pixels(picture* layer) {
    std::vector<uint32_t> px(size_t(layer->width) * size_t(layer->height));
    for (int16_t y = 0; y < layer->height; ++y)
        slot_database(layer->image_plane)->pb_get(y, 0, layer->width, px.data() + size_t(y) * layer->width);
    return px;
}

class ImagePortfolioFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("image_portfolio")); }
    void SetUp() override {
        set_alerts_silenced(true);
        clear_image_portfolio();
        dir_ = fs::temp_directory_path() / ("image_portfolio_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_EQ(path_to_folder(dir_.string(), &volume_, &folder_), noErr);
        ASSERT_TRUE(hold("Images.POR"));
    }
    void TearDown() override {
        clear_image_portfolio();
        held()->SetLibrary(nullptr);
        set_alerts_silenced(false);
        fs::remove_all(dir_);
    }
    static PortfolioDataFile* held() { return ContentsManager::Instance()->imagePortfolio; }
    // The file made when missing, then held as the portfolio's.
    bool hold(const std::string& name) { return open_image_portfolio_library(P(name), volume_, folder_); }
    // The program ends and starts again: the layers of the run go, the file is opened anew.
    void restart(const std::string& name) {
        clear_image_portfolio();
        held()->SetLibrary(nullptr);
        ASSERT_TRUE(hold(name));
    }
    fs::path dir_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
};

TEST_F(ImagePortfolioFile, AStoredLayerComesBackOverARestart) {
    picture* sky = portfolio_layer(130, 20, 7, 9, 1); // two tiles across
    const std::vector<uint32_t> expected = layer_pixels(sky);
    int32_t result = 5;
    ASSERT_TRUE(add_to_portfolio(image_portfolio_data(), sky, P("Sky"), 1, 0, 0, &result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(portfolio_item(image_portfolio_data(), P("Sky")), sky) << "this run keeps the layer itself";
    ASSERT_NO_FATAL_FAILURE(restart("Images.POR"));
    EXPECT_TRUE(portfolio_has_item(image_portfolio_data(), P("Sky")));
    EXPECT_EQ(portfolio_item_count(image_portfolio_data()), 1);
    picture* back = portfolio_item(image_portfolio_data(), P("Sky"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 130);
    EXPECT_EQ(back->height, 20);
    EXPECT_EQ(back->origin_h, 7);
    EXPECT_EQ(back->origin_v, 9);
    EXPECT_EQ(back->kind, picture_kind_pixel);
    EXPECT_TRUE(layer_pixels(back) == expected);
    EXPECT_EQ(portfolio_item(image_portfolio_data(), P("Sky")), back) << "read once";
    EXPECT_EQ(portfolio_item(image_portfolio_data(), P("Cloud")), nullptr);
}

TEST_F(ImagePortfolioFile, ANameStoredAgainReplacesTheItem) {
    ASSERT_TRUE(
        add_to_portfolio(image_portfolio_data(), portfolio_layer(8, 8, 0, 0, 1), P("Sky"), 1, 0, 0, nullptr));
    picture* second = portfolio_layer(4, 6, 2, 3, 2);
    const std::vector<uint32_t> expected = layer_pixels(second);
    ASSERT_TRUE(add_to_portfolio(image_portfolio_data(), second, P("Sky"), 1, 0, 0, nullptr));
    EXPECT_EQ(portfolio_item_count(image_portfolio_data()), 1);
    ASSERT_NO_FATAL_FAILURE(restart("Images.POR"));
    picture* back = portfolio_item(image_portfolio_data(), P("Sky"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(layer_pixels(back) == expected);
}

// A refused store leaves the layer to its caller and the file as it was.
TEST_F(ImagePortfolioFile, NamesTheFileCannotHoldAreRefused) {
    for (const std::string& name : {std::string(), std::string(32, 'n')}) {
        picture* layer = portfolio_layer(4, 4, 0, 0, 3);
        int32_t result = 0;
        EXPECT_FALSE(add_to_portfolio(image_portfolio_data(), layer, P(name), 1, 0, 0, &result))
            << name.size();
        EXPECT_EQ(result, -1);
        dispose_layer(layer);
    }
    EXPECT_EQ(portfolio_item_count(image_portfolio_data()), 0);
    EXPECT_EQ(held()->GetLibrary()->item_count, 0);
}

TEST_F(ImagePortfolioFile, AnotherHeldFileShowsOnlyItsOwnItems) {
    ASSERT_TRUE(
        add_to_portfolio(image_portfolio_data(), portfolio_layer(8, 8, 0, 0, 1), P("Sky"), 1, 0, 0, nullptr));
    held()->SetLibrary(nullptr);
    ASSERT_TRUE(hold("Other.POR"));
    EXPECT_FALSE(portfolio_has_item(image_portfolio_data(), P("Sky")));
    EXPECT_EQ(portfolio_item(image_portfolio_data(), P("Sky")), nullptr);
    ASSERT_TRUE(
        add_to_portfolio(image_portfolio_data(), portfolio_layer(8, 8, 0, 0, 2), P("Sea"), 1, 0, 0, nullptr));
    held()->SetLibrary(nullptr);
    ASSERT_TRUE(hold("Images.POR"));
    EXPECT_NE(portfolio_item(image_portfolio_data(), P("Sky")), nullptr);
    EXPECT_FALSE(portfolio_has_item(image_portfolio_data(), P("Sea")));
    // A file that is no library is refused and the held one stays.
    std::ofstream(dir_ / "Broken.POR") << "no library";
    EXPECT_FALSE(hold("Broken.POR"));
    EXPECT_EQ(pstring_text(held()->GetLibrary()->name), "Images.POR");
}

// Seeded changes to a kept portfolio: a copy is refused when opened, or its items come back whole or not
// at all; nothing reads past the file (the sanitizers watch).
TEST_F(ImagePortfolioFile, DamagedFilesGiveNoLayerAndNoCrash) {
    ASSERT_TRUE(add_to_portfolio(image_portfolio_data(), portfolio_layer(130, 20, 0, 0, 1), P("Sky"), 1, 0, 0,
                                 nullptr));
    ASSERT_TRUE(
        add_to_portfolio(image_portfolio_data(), portfolio_layer(5, 5, 1, 1, 2), P("Dot"), 1, 0, 0, nullptr));
    clear_image_portfolio();
    held()->SetLibrary(nullptr);
    std::ifstream in(dir_ / "Images.POR", std::ios::binary);
    const std::vector<uint8_t> good{std::istreambuf_iterator<char>(in), {}};
    std::mt19937 random(6602);
    int opened = 0;
    for (int round = 0; round < 150; ++round) {
        std::vector<uint8_t> bytes = good;
        for (int k = 0, n = 1 + int(random() % 3); k < n; ++k) {
            const size_t at = random() % 2 ? random() % kLibraryHeaderSize
                                           : kLibraryHeaderSize + random() % size_t(kLibraryBlockSize);
            bytes[at] = uint8_t(bytes[at] ^ (1 + random() % 255));
        }
        std::ofstream(dir_ / "Bad.POR", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        library_file* library = open_library_file(P("Bad.POR"), volume_, folder_);
        if (!library) continue;
        ++opened;
        held()->SetLibrary(library);
        for (const char* name : {"Sky", "Dot"})
            if (picture* layer = portfolio_item(image_portfolio_data(), P(name)))
                EXPECT_EQ(size_t(layer->width) * size_t(layer->height), layer_pixels(layer).size());
        clear_image_portfolio();
        held()->SetLibrary(nullptr);
    }
    EXPECT_GT(opened, 0);
}

} // namespace

namespace {

// The Images palette's selector lists the held file's layers, then this run's own; a choice makes one the
// current image, fitted into the palette's square; a file held anew drops the names of the one before.
TEST_F(ImagePortfolioFile, TheSelectorListsTheLayersAndAChoiceIsTheCurrentImage) {
    int32_t result = 0;
    ASSERT_TRUE(add_to_portfolio(image_portfolio_data(), portfolio_layer(40, 20, 0, 0, 1), P("Wide"), 1, 0, 0,
                                 &result));
    ASSERT_TRUE(add_to_portfolio(image_portfolio_data(), portfolio_layer(10, 30, 0, 0, 2), P("Tall"), 1, 0, 0,
                                 &result));
    EXPECT_EQ(portfolio_item_names(image_portfolio_data()), (std::vector<std::string>{"Wide", "Tall"}));
    CImageSelector* selector = get_image_selector();
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->Count(), 2);
    EXPECT_NE(selector->GetItemData(0), nullptr) << "with its thumbnail";
    ASSERT_TRUE(selector->SetCurrentItem(1));
    selector->CommitChoice();
    EXPECT_EQ(pstring_text(current_image_name()), "Tall");

    // 10 x 30 fitted into 15: every second pixel across the first five columns, white beyond them.
    std::vector<uint32_t> row(15, 0);
    ASSERT_TRUE(current_image_row(3, 15, 15, row.data()));
    picture* tall = portfolio_item(image_portfolio_data(), P("Tall"));
    std::vector<uint32_t> line(10);
    slot_database(tall->image_plane)->pb_get(6, 0, 10, line.data());
    for (int x = 0; x < 15; ++x)
        EXPECT_EQ(row[size_t(x)], x < 5 ? (line[size_t(x * 2)] & 0x00FFFFFFu) : 0x00FFFFFFu) << x;

    ASSERT_NO_FATAL_FAILURE(restart("Other.POR"));
    EXPECT_TRUE(portfolio_item_names(image_portfolio_data()).empty());
    EXPECT_EQ(selector->Count(), 0) << "the selector follows the held file";
    set_current_image(P("Gone"));
    EXPECT_FALSE(current_image_row(0, 15, 15, row.data())) << "no layer of that name";
    set_current_image(nullptr);
    delete_image_selector();
}

} // namespace
