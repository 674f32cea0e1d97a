// Every declared effect, in one table: its default token compiles, prints and compiles back; Cancel in
// its dialog changes nothing; a run matches its reference on a small document and undo gives the document
// back exactly; a stop part-way leaves no step and no token; Last Effect runs it again to the same result.
// A new effect adds its row here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Base/effect_declaration.h"
#include "Base/random_generator.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Brushes/engine_handoff.h"
#include "Effects/stroke_services.h"
#include "Color/current_colors.h"
#include "ColorManagement/gradient_record.h"
#include "Commands/effect_catalogue.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/last_effect.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "DocumentWindows/document_window_open.h"
#include "EditOps/fill_command.h"
#include "EditOps/fill_tool_settings.h"
#include "EditOps/mask_generation.h"
#include "EditOps/resize_dialog.h"
#include "Effects/drop_shadow.h"
#include "Effects/effect_runner.h"
#include "Effects/express_texture.h"
#include "Effects/focus_effects.h"
#include "Effects/fractal_texture_dialog.h"
#include "Effects/image_processor.h"
#include "PixelPasses/equalize.h"
#include "PixelPasses/fade.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_gather.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "effect_document_hash.h"
#include "effect_run_fixture.h"
#include "support/dialog_answers.h"
#include "support/dialog_layer.h"
#include "support/dialog_input.h"
#include "support/print_resources.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"

namespace effect_table_test {

constexpr int16_t kHeight = 28, kWidth = 36;
constexpr Rect kLayerRect{6, 4, 22, 24};

// What a run of each effect's default parameters gives on the fixture (the hash of every plane, the
// layers' places and the document's size), and whether its run can be stopped part-way.
struct effect_row {
    const char* script_name;
    const char* line; // the run's token as its line; null: the default parameters'
    uint64_t after_run;
    bool stops_part_way; // the fixture is large enough for its rows to see Escape before they end
    // A line played first, whose undo step the effect changes in place (it opens none of its own).
    const char* before = nullptr;
    // The values its token describes to the script list's outline; -1: one for each field.
    int described = -1;
    // The effect makes a document of its own and leaves the fixture as it was: the rows that run it on the
    // fixture pass it by (its own tests, fractal_texture_test.cpp, run it); its recorded menu run is
    // replayed into a second new document.
    bool new_document = false;
    // Its menu runs start from the row's parameters, for an effect whose menu run otherwise reads part of
    // them afresh from the picture (the woodcut's colour table).
    bool menu_from_row = false;
    // The effect's own conditions made on the fixture before it runs (a clone source, the canvas
    // current); put back by the table's tear-down.
    void (*arrange)(canvas* c) = nullptr;
};

// Auto Brushwork paints the canvas itself with dabs of a cloning brush, from a fixed generator state.
void arrange_brushwork(canvas* c) {
    static bool started = false;
    if (!started) {
        build_engine_context();
        started = start_brush_engine();
    }
    static picture* source = [] {
        picture* p = new_picture(kHeight, kWidth, 0);
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = (x - 18) * (x - 18) + (y - 14) * (y - 14) < 64 ? 0x00203080u : 0x00E0C040u;
            slot_database(p->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
        return p;
    }();
    // The shipped stroke positions are big-endian in the file, as the program's start-up reads them.
    set_resource_converter(swap_resource_by_type, resource_type_table);
    clone_source = source;
    c->current_layer = nullptr;
    make_round_brush(2.0f, 0.1f);
    current_variant.clone_sample = 1;
    hand_variant_to_engine();
    random_state = 4242;
    random_seeded = 1;
}

// The gradient of two fixed colours, whatever the colours are when the row runs.
void arrange_gradient(canvas*) {
    std::vector<uint8_t> r(40, 0);
    const int16_t kind = 2, count = 2;
    const uint32_t colours[2] = {0x00102080u, 0x00F0C020u};
    std::memcpy(r.data(), &kind, 2);
    std::memcpy(r.data() + 4, &count, 2);
    std::memcpy(r.data() + 32, colours, 8);
    current_gradient.record = r;
    current_gradient.changed = true;
}

// Enforce printable colours loads the standard separation set from the shipped print resources; the
// hooks to them stay for the rest of the tests, which load no other set.
void arrange_print_resources(canvas*) {
    static print_resources::scope* shipped = new print_resources::scope(print_resources::shipped_path());
    (void)shipped;
}

constexpr effect_row kRows[] = {
    {"create_drop_shadow",
     "create_drop_shadow dx 3 dy 2 collapse 0 opacity 0.5 radius 2 angle 0 thinness 1\n",
     0xfd5b994b1d22657cull, true},
    {"opac_fill_3", "opac_fill_3 with 0 opacity 0.5\n", 0x05fb8d1bb1fed0c6ull, true},
    {"flip_horizontal", nullptr, 0x417a0391477a45bcull, true},
    {"flip_vertical", nullptr, 0xfe009aa6013e927cull, true},
    {"generate_mask", "generate_mask 4\n", 0xb977b6dfd51eb664ull, true},
    {"canvas_size", "canvas_size add_top 2 add_left 0 add_bottom 0 add_right 3\n", 0x66e7c42c8a6826baull,
     false},
    {"resize_image", "resize_image scale 0.5\n", 0x470e0fb3b58d4200ull, false},
    {"soften", "soften radius 2.5\n", 0xb3a608e596f5957cull, true},
    {"highpass", "highpass radius 4\n", 0xa4c475cf86a3d744ull, true},
    {"sharpen", "sharpen radius 2 highlight 0.5 shadow 0.25\n", 0x20ebf663b7d78f80ull, true},
    // Soften, Sharpen and Highpass are one token: each row of the three plays it.
    {"image_processor",
     "image_processor operation 1 aperture_type 0 amount 2.5 highlight 0.5 shadow 0.25 sharpen_red 1 "
     "sharpen_green 0 sharpen_blue 1\n",
     0x21d134dfeb7f80fcull, true},
    {"equalize", "equalize black_point 20 white_point 200 gamma 89 gamma_width 178\n", 0x765e72b431f6aeecull,
     true},
    {"brightness_contrast", "brightness_contrast brightness 0.5 contrast 0.25\n", 0x53535b33ac7ff0ccull,
     true},
    // Its tables are no fields: the table's record holds them all 0, which maps every colour to black.
    {"correct_colors", nullptr, 0x4ae07e6356d5f9fcull, true},
    {"adjust_colors", "adjust_colors using 1 h 0.25 s 0.5 v -0.25\n", 0x642cfeed13797508ull, true},
    {"fade", "fade 50\n", 0x2d93e5f11e57d7ceull, false, "opac_fill_3 with 0 opacity 0.5\n"},
    {"distort",
     "distort top 6 left 4 bottom 22 right 24\n"
     "quad1 p0X 6 p0Y 6 p1X 26 p1Y 6 p2X 24 p2Y 22 p3X 4 p3Y 22\n"
     "quad2 p01X 16 p01Y 6 p12X 25 p12Y 14 p23X 14 p23Y 22 p30X 5 p30Y 14\n",
     0x25c0cd2d0222904eull, false, nullptr,
     // The corners, the rectangle and the oversampling flag; the other reals are the engine's own.
     13},
    {"express_texture", "express_texture using 2 thresh1 1.1 thresh2 0.8 contrast 3\n", 0x4ae07e6356d5f9fcull,
     true},
    // Small, so that its menu run and replay are quick.
    {"make_fractal_texture",
     "make_fractal_texture edge 64 power -1.5 feature_size 1 softness 0 angle 0 thinness 1\n", 0, false,
     nullptr, -1, true},
    // The table reads the header's values; lit tokens are the lighting tests' own.
    {"apply_lighting",
     "apply_lighting exposure 1.20 ambient red 0.50 green 0.60 blue 0.70 lights 0\nend_lighting\n",
     0xe11dac022cc941dcull, true},
    // Played with its recorded tables (colour source 2), as a live run records it.
    {"woodcut",
     "woodcut black_edge 12 erosion_time 2 erosion_edge 2 heaviness 0.5 color_source 2 n_colors 2 color_edge "
     "3 "
     "output_black 1 output_color 1\n  match_color red 224 green 128 blue 128\n  match_color red 32 green 64 "
     "blue "
     "96\n  fill_color red 255 green 0 blue 0\n  fill_color red 0 green 255 blue 0\nend_woodcut\n",
     0x2bb7a73cf40eeeb6ull, true, nullptr, 9 + 2 * 16, false, true},
    {"sketch",
     "sketch sensitivity 2.00000 smoothing 1.50000 grain 0.00000 threshold_high 0.40000 threshold_low "
     "0.10000\n",
     0xdec93bc2dbca4bfcull, true},
    {"auto_brushwork", nullptr, 0x7583b83919750835ull, true, nullptr, -1, false, false, arrange_brushwork},
    // Luminance relief under one light; zscale and nlights are read without a description.
    {"new_apply_surface_texture",
     "new_apply_surface_texture using 2 amount 120 picture 1638 shine 2457 zscale  0.00000 exposure  1.000 "
     "nlights 1 refl 0 soften  0.0 inv 0\n"
     "light brightness  1.200 conc 5 dir_x -0.577 dir_y  0.577 dir_z  0.577 "
     "red  1.000 green  0.900 blue  0.800\n"
     "end_apply_surface_texture\n",
     0x787378da8c396593ull, true, nullptr, 8 + 8},
    // A new mask of the layer's colours near a red; its transparent half stays outside.
    {"color_mask",
     "color_mask hf    0.30000 he    0.50000 sf    1.00000 se    1.00000 vf    1.00000 ve    1.00000 red 200 "
     "green 40 blue 20 inv 0\n",
     0xc62c7eab1f965530ull, true},
    // The luminance through the gradient of the current colours, shifted a quarter along it.
    {"new_express_in_image", "new_express_in_image bias 0.25\n", 0x72669c7b672f8593ull, true, nullptr, -1,
     false, false, arrange_gradient},
    {"express_in_image", nullptr, 0x114fdab54efcaf53ull, true, nullptr, -1, false, false, arrange_gradient},
    // Every pixel to the standard separation set's inks and back.
    {"enforce_printables", nullptr, 0x1c561b836a4c1c11ull, true, nullptr, -1, false, false,
     arrange_print_resources},
};

uint64_t document_hash(canvas* c) {
    return effect_hash::hash_of(c);
}

class EffectTable : public effect_run_fixture {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("effect_table")); }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_effects("effect_table"));
        c_ = make_fixture(&pixel_layer_);
        ASSERT_NE(c_, nullptr);
        ASSERT_NE(pixel_layer_, nullptr);
        fixture_hash_ = document_hash(c_);
    }
    // The fixture's document, made current with its pixel layer: a gradient canvas under a layer half
    // transparent. Null when it could not be made.
    static canvas* make_fixture(picture** layer) {
        canvas* c = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        if (c == nullptr) return nullptr;
        current_canvas = c;
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = uint32_t(x * 7) << 16 | uint32_t(y * 9) << 8 | uint32_t((x + y) * 3);
            slot_database(c->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
        // A pixel layer, current, half of it transparent: the effects work on it.
        picture* p =
            create_layer_in_rect(c, kLayerRect.left, kLayerRect.top, kLayerRect.right - kLayerRect.left,
                                 kLayerRect.bottom - kLayerRect.top, false, false, 0xFF000000u);
        if (p == nullptr) return c;
        const int16_t lw = int16_t(kLayerRect.right - kLayerRect.left);
        std::vector<uint32_t> lrow(static_cast<size_t>(lw));
        for (int16_t y = 0; y < kLayerRect.bottom - kLayerRect.top; ++y) {
            for (int x = 0; x < lw; ++x)
                lrow[size_t(x)] =
                    (x < lw / 2 ? 0u : 0x80000000u) | uint32_t(200 - y * 5) << 16 | uint32_t(x * 11);
            slot_database(p->image_plane)
                ->pb_put(int16_t(kLayerRect.top + y - p->origin_v), int16_t(kLayerRect.left - p->origin_h),
                         lw, lrow.data());
        }
        p->selected = 1;
        c->current_layer = p;
        sync_channel_list();
        set_current_channel(c, get_channel_entry_at(c, 0));
        *layer = p;
        return c;
    }
    void TearDown() override {
        clear_stroke_target();
        clone_source = nullptr;
        current_variant = variant_;
        set_resource_converter(nullptr, nullptr);
        dialog_answers::clear();
        dispose_test_canvas(c_);
        stop_effects();
    }

    // The effect's kept parameters as bytes, and put back.
    static std::vector<unsigned char> kept_bytes(const effect_declaration& effect) {
        const auto* p = static_cast<const unsigned char*>(effect.kept);
        return p ? std::vector<unsigned char>(p, p + effect.params_size) : std::vector<unsigned char>{};
    }
    static void put_kept(const effect_declaration& effect, const std::vector<unsigned char>& bytes) {
        if (effect.kept && !bytes.empty()) std::memcpy(effect.kept, bytes.data(), bytes.size());
    }
    // The stored script holding the token of the record, as a run of the effect records it.
    // The effect's own token of the record: the fields' token, or its own where it writes a header of its
    // own.
    int16_t token_script(const effect_declaration& effect, const void* record) {
        return scripts_.recorded([&] {
            if (effect.own_script_command)
                effect.record(record);
            else
                write_token_fields(nullptr, token_form{effect.opcode, effect.script_name, effect.fields},
                                   record);
        });
    }
    // The row's run as a stored script, and the parameters it holds read back.
    int16_t run_script(const effect_declaration& effect, const effect_row& row,
                       std::vector<unsigned char>* record) {
        // Canvas Size with a layer current sizes that layer (its menu item is greyed then): the table's
        // reference is the canvas's own change, made with the canvas current.
        c_->current_layer = std::string(effect.script_name) == "canvas_size" ? nullptr : pixel_layer_;
        if (row.arrange) row.arrange(c_);
        *record = default_record(effect);
        if (row.line == nullptr) return token_script(effect, record->data());
        const int16_t id = scripts_.compile(row.line);
        EXPECT_GE(id, 0) << row.line;
        const std::vector<uint8_t> bytes = scripts_.bytes_of(id);
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) return id;
        script_token t{};
        EXPECT_EQ(session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token), session_read_ok);
        EXPECT_TRUE(read_token_fields(s, effect.fields, record->data(), false));
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return id;
    }
    std::vector<unsigned char> default_record(const effect_declaration& effect) {
        std::vector<unsigned char> record(effect.params_size + 1);
        set_initial_fields(effect.fields, record.data());
        return record;
    }
    // Plays the stored script while a recorder takes what it records; the recorded bytes.
    std::vector<uint8_t> play_recorded(int16_t id, bool* played) {
        const int16_t recorded = scripts_.recorded([&] { *played = scripts_.play(id); });
        return scripts_.bytes_of(recorded);
    }
    // The row's line played first, for an effect that changes the step that line opens; the document's
    // hash afterwards (the fixture's when there is none).
    uint64_t play_before(const effect_row& row) {
        if (row.before == nullptr) return fixture_hash_;
        c_->current_layer = pixel_layer_;
        const int16_t id = scripts_.compile(row.before);
        EXPECT_GE(id, 0) << row.before;
        EXPECT_TRUE(scripts_.play(id)) << row.before;
        return document_hash(c_);
    }
    // Runs the effect's menu command, its dialog (when it has one) answered by answer.
    void run_menu(const effect_declaration& effect, void (*answer)(WindowPtr)) {
        if (effect.dialog != 0) dialog_answers::when_shown(effect.dialog, answer);
        menu_item_record record{1, 0, 0, 0};
        command_handler handler = command_handler_of_guid(effect.guid);
        ASSERT_NE(handler, nullptr);
        handler(&record);
        EXPECT_EQ(dialog_answers::unanswered(), 0u) << "the dialog was shown";
        dialog_answers::clear();
    }

    // The documents an effect made of its own, kept without windows; the newest is current.
    static std::vector<canvas*>& made_documents() {
        static std::vector<canvas*> made;
        return made;
    }
    static bool keep_made_document(canvas* c) {
        made_documents().push_back(c);
        current_canvas = c;
        return true;
    }
    // An effect that makes a document of its own from the generator: the menu's run with the row's
    // parameters kept, recorded, and its token played with the kept parameters back at their initial
    // values, from the generator state the menu run's engine started at (the dialog's previews draw from
    // the generator first, the document one step a pixel last), make documents of the same pixels and
    // leave the fixture as it was.
    void replay_new_document(const effect_declaration& effect, const effect_row& row) {
        const int16_t counter = fractal_document_counter;
        set_fractal_window_opener(keep_made_document);
        std::vector<unsigned char> record;
        (void)run_script(effect, row, &record);
        record.resize(effect.params_size);
        put_kept(effect, record);
        constexpr int32_t kStart = 4242;
        random_state = kStart;
        random_seeded = 1;
        const int16_t recorded =
            scripts_.recorded([&] { run_menu(effect, [](WindowPtr) { dialog_input::press_return(); }); });
        const int32_t end = random_state;
        std::vector<unsigned char> initial = default_record(effect);
        initial.resize(effect.params_size);
        put_kept(effect, initial);
        EXPECT_FALSE(scripts_.bytes_of(recorded).empty()) << "the menu's run recorded its token";
        EXPECT_EQ(document_hash(c_), fixture_hash_);
        if (made_documents().size() == 1) {
            const canvas* by_menu = made_documents()[0];
            EXPECT_NE(by_menu, c_);
            // The states from the start to where the run left the generator; the engine began one step a
            // pixel before the end.
            std::vector<int32_t> states{kStart};
            while (states.back() != end && states.size() < 4'000'000)
                states.push_back(random_step(states.back()));
            const size_t drawn = size_t(by_menu->width) * size_t(by_menu->height);
            ASSERT_EQ(states.back(), end);
            ASSERT_GE(states.size(), drawn + 1);
            random_state = states[states.size() - 1 - drawn];
            EXPECT_TRUE(scripts_.play(recorded)) << scripts_.printed(recorded);
            EXPECT_EQ(random_state, end);
            ASSERT_EQ(made_documents().size(), 2u);
            EXPECT_EQ(made_documents()[1]->width, by_menu->width);
            EXPECT_EQ(document_hash(made_documents()[1]), document_hash(made_documents()[0]))
                << scripts_.printed(recorded);
        } else {
            ADD_FAILURE() << "the menu's run made " << made_documents().size() << " documents";
        }
        for (canvas* made : made_documents())
            dispose_test_canvas(made);
        made_documents().clear();
        set_fractal_window_opener(open_document_window);
        fractal_document_counter = counter;
        current_canvas = c_;
        EXPECT_EQ(document_hash(c_), fixture_hash_);
    }

    canvas* c_ = nullptr;
    picture* pixel_layer_ = nullptr;
    uint64_t fixture_hash_ = 0;
    BrushVariant variant_ = current_variant;
};

const effect_row* row_of(const effect_declaration& effect) {
    for (const effect_row& r : kRows)
        if (effect.script_name && std::strcmp(r.script_name, effect.script_name) == 0) return &r;
    return nullptr;
}

TEST_F(EffectTable, EveryDeclaredEffectHasItsRow) {
    ASSERT_FALSE(declared_effects().empty());
    ASSERT_LE(declared_effects().size(), kMostDeclaredEffects) << "the catalogue has a handler for each";
    for (const effect_declaration* effect : declared_effects()) {
        SCOPED_TRACE(effect->script_name ? effect->script_name : "(no token)");
        EXPECT_NE(row_of(*effect), nullptr) << "add the effect to kRows";
        EXPECT_TRUE(effect->form == effect_engine_form::apply ? effect->apply != nullptr
                                                              : effect->rows != nullptr);
        // Kept parameters are the effect's own record, or another owner's through gather and keep.
        if (effect->kept != nullptr) {
            EXPECT_NE(effect->params_size, 0u);
        }
        if (effect->gather != nullptr) {
            EXPECT_NE(effect->params_size, 0u);
        }
    }
}

void press_ok(WindowPtr) {
    dialog_input::press_return();
}

void press_cancel(WindowPtr) {
    dialog_input::press_escape();
}

TEST_F(EffectTable, TheDefaultTokenPrintsAndCompilesBack) {
    for (const effect_declaration* effect : declared_effects()) {
        if (effect->opcode == 0) continue;
        SCOPED_TRACE(effect->script_name);
        const std::vector<unsigned char> record = default_record(*effect);
        const int16_t id = token_script(*effect, record.data());
        ASSERT_GE(id, 0);
        const std::vector<uint8_t> token = scripts_.bytes_of(id);
        // A command of its own may end its token past the fields (a pad): its header says how long it is.
        ASSERT_GE(token.size(), size_t(kScriptTokenHeaderSize + token_fields_payload(effect->fields)));
        if (effect->own_script_command) {
            ASSERT_EQ(token.size(), size_t(uint32_t(token[4]) << 24 | uint32_t(token[5]) << 16 |
                                           uint32_t(token[6]) << 8 | token[7]));
        } else {
            ASSERT_EQ(token.size(), size_t(kScriptTokenHeaderSize + token_fields_payload(effect->fields)));
        }
        const std::string line = scripts_.printed(id);
        EXPECT_EQ(line.rfind(effect->script_name, 0), 0u) << line;
        const int16_t again = scripts_.compile(line);
        ASSERT_GE(again, 0) << line;
        EXPECT_EQ(scripts_.bytes_of(again), token);
        EXPECT_EQ(scripts_.printed(again), line);
    }
}

// The default token opened in the script list describes each of its values under a name a person reads,
// as many as the command gives.
TEST_F(EffectTable, TheOpenedTokenDescribesEveryValueByName) {
    constexpr int16_t kOpenedId = 9300;
    for (const effect_declaration* effect : declared_effects()) {
        if (effect->opcode == 0) continue;
        SCOPED_TRACE(effect->script_name);
        const effect_row* row = row_of(*effect);
        ASSERT_NE(row, nullptr);
        const std::vector<unsigned char> record = default_record(*effect);
        std::vector<uint8_t> token = scripts_.bytes_of(token_script(*effect, record.data()));
        ASSERT_GE(token.size(), size_t(kScriptTokenHeaderSize));
        token[2] |= uint8_t(token_row_opened >> 8);
        stored_scripts::store_raw(scripts_.ref, kOpenedId, token);
        const std::vector<param_description> rows = stored_scripts::described_rows(kOpenedId);
        stored_scripts::remove_stored(scripts_.ref, kOpenedId);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].kind, param_kind_command);
        const int expected = row->described >= 0 ? row->described : int(effect->fields.size());
        EXPECT_EQ(int(rows.size()) - 1, expected);
        for (size_t i = 1; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].level, 2);
            EXPECT_FALSE(stored_scripts::described_name(rows[i]).empty())
                << stored_scripts::described_line(rows[i]);
        }
    }
}

// The default token played: the reference result, the same token recorded, and undo gives the fixture.
TEST_F(EffectTable, ARunMatchesItsReferenceAndUndoGivesTheDocumentBack) {
    for (const effect_declaration* effect : declared_effects()) {
        if (effect->opcode == 0) continue;
        SCOPED_TRACE(effect->script_name);
        const effect_row* row = row_of(*effect);
        ASSERT_NE(row, nullptr);
        if (row->new_document) continue;
        const std::vector<unsigned char> kept = kept_bytes(*effect);
        const uint64_t base = play_before(*row);
        std::vector<unsigned char> record;
        const int16_t id = run_script(*effect, *row, &record);
        const size_t steps = undo_step_count(c_);
        bool played = false;
        EXPECT_EQ(play_recorded(id, &played), scripts_.bytes_of(id));
        EXPECT_TRUE(played);
        EXPECT_EQ(undo_step_count(c_), steps + (row->before ? 0 : 1));
        const uint64_t after = document_hash(c_);
        EXPECT_NE(after, base);
        EXPECT_EQ(after, row->after_run) << std::hex << "0x" << after;
        // One undo gives the fixture back: for an effect that changed the step before it, the state before
        // that step.
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(document_hash(c_), fixture_hash_);
        put_kept(*effect, kept);
    }
}

TEST_F(EffectTable, CancelInTheDialogLeavesEverythingAsItWas) {
    for (const effect_declaration* effect : declared_effects()) {
        if (effect->dialog == 0 || effect->guid == nullptr) continue;
        SCOPED_TRACE(effect->script_name);
        const effect_row* row = row_of(*effect);
        ASSERT_NE(row, nullptr);
        const std::vector<unsigned char> kept = kept_bytes(*effect);
        const uint64_t base = play_before(*row);
        const size_t steps = undo_step_count(c_);
        const int16_t recorded = scripts_.recorded([&] { run_menu(*effect, press_cancel); });
        EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(document_hash(c_), base);
        EXPECT_EQ(kept_bytes(*effect), kept);
        if (row->before != nullptr) {
            ASSERT_TRUE(perform_undo(false));
        }
    }
}

// Escape waiting in the queue: a run that sees it stops part-way and the rows written go back with the
// step, leaving no step and no token; one too short to see it ends whole. Never half of either.
TEST_F(EffectTable, AStopPartWayLeavesNoStepAndNoToken) {
    for (const effect_declaration* effect : declared_effects()) {
        if (effect->opcode == 0) continue;
        SCOPED_TRACE(effect->script_name);
        const effect_row* row = row_of(*effect);
        ASSERT_NE(row, nullptr);
        if (row->new_document) continue;
        const std::vector<unsigned char> kept = kept_bytes(*effect);
        const uint64_t base = play_before(*row);
        std::vector<unsigned char> record;
        (void)run_script(*effect, *row, &record);
        const size_t steps = undo_step_count(c_);
        dialog_input::press_escape();
        bool ran = false;
        const int16_t recorded =
            scripts_.recorded([&] { ran = run_effect(*effect, effect_run::script, record.data()); });
        // A key the run did not take is taken now, so that it stops nothing after it.
        (void)check_user_abort();
        set_user_abort_latched(false);
        EXPECT_EQ(ran, !row->stops_part_way);
        if (ran) {
            EXPECT_EQ(undo_step_count(c_), steps + (row->before ? 0 : 1));
            EXPECT_EQ(document_hash(c_), row->after_run) << std::hex << "0x" << document_hash(c_);
            EXPECT_FALSE(scripts_.bytes_of(recorded).empty());
            ASSERT_TRUE(perform_undo(false));
            put_kept(*effect, kept);
            continue;
        }
        EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(document_hash(c_), base);
        EXPECT_EQ(kept_bytes(*effect), kept);
        if (row->before != nullptr) {
            ASSERT_TRUE(perform_undo(false));
        }
    }
}

// From the menu and then from Last Effect: the effect is remembered and runs again with what it kept, as
// its token played twice does.
TEST_F(EffectTable, LastEffectRunsItAgainToTheSameResult) {
    for (const effect_declaration* effect : declared_effects()) {
        if (!effect->last_effect || effect->guid == nullptr) continue;
        SCOPED_TRACE(effect->script_name);
        const std::vector<unsigned char> kept = kept_bytes(*effect);
        if (const effect_row* row = row_of(*effect); row != nullptr && row->menu_from_row) {
            std::vector<unsigned char> record;
            (void)run_script(*effect, *row, &record);
            record.resize(effect->params_size);
            put_kept(*effect, record);
        }
        const effect_row* arranged = row_of(*effect);
        if (arranged != nullptr && arranged->arrange) arranged->arrange(c_);
        const size_t steps = undo_step_count(c_);
        run_menu(*effect, press_ok);
        EXPECT_EQ(undo_step_count(c_), steps + 1) << "the menu's run";
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        EXPECT_EQ(last_effect_guid(), effect->guid);
        if (effect->dialog != 0) dialog_answers::when_shown(effect->dialog, press_ok);
        menu_item_record record{1, 0, 0, 0};
        run_last_effect(&record);
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        dialog_answers::clear();
        EXPECT_EQ(undo_step_count(c_), steps + 2) << "Last Effect's run";
        const uint64_t twice = document_hash(c_);
        std::vector<unsigned char> used = kept_bytes(*effect);
        ASSERT_TRUE(perform_undo(false));
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(document_hash(c_), fixture_hash_);
        if (arranged != nullptr && arranged->arrange) arranged->arrange(c_);
        const int16_t id = token_script(*effect, used.empty() ? nullptr : used.data());
        bool played = false;
        (void)play_recorded(id, &played);
        (void)play_recorded(id, &played);
        EXPECT_EQ(document_hash(c_), twice);
        ASSERT_TRUE(perform_undo(false));
        ASSERT_TRUE(perform_undo(false));
        put_kept(*effect, kept);
    }
}

// The size dialogs start from the document's own size, not from kept parameters: a change is typed.
void add_three_columns_at_the_right(WindowPtr) {
    for (int i = 0; i < 3; ++i)
        dialog_input::press_tab();
    dialog_input::type_text("3");
    dialog_input::press_return();
}

void halve_the_width(WindowPtr dialog) {
    dialog_input::click_item(dialog, 10); // the width's label selects its field
    dialog_input::type_text("18");
    dialog_input::press_return();
}

void (*menu_answer_of(const effect_declaration& effect))(WindowPtr) {
    const std::string name = effect.script_name;
    return name == "canvas_size"    ? add_three_columns_at_the_right
           : name == "resize_image" ? halve_the_width
                                    : press_ok;
}

// A run from the menu with the row's parameters kept, recorded, then played on a copy of the document as it
// was before the run: the copy ends with the same pixels, though the kept parameters went back to their
// initial values in between (the token carries the run, not what the program kept). Runs drawing from the
// generator (Auto Brushwork) start from the same state both times; an effect making a document of its own
// compares the two new documents.
TEST_F(EffectTable, ARecordedMenuRunReplaysOnACopyToTheSamePixels) {
    for (const effect_declaration* effect : declared_effects()) {
        if (effect->guid == nullptr || effect->opcode == 0) continue;
        SCOPED_TRACE(effect->script_name);
        const effect_row* row = row_of(*effect);
        ASSERT_NE(row, nullptr);
        const std::vector<unsigned char> kept = kept_bytes(*effect);
        if (row->new_document) {
            replay_new_document(*effect, *row);
            put_kept(*effect, kept);
            continue;
        }
        const size_t steps = undo_step_count(c_);
        std::vector<unsigned char> record;
        (void)run_script(*effect, *row, &record);
        record.resize(effect->params_size);
        // Parameters another owner keeps come through the effect's gather, not its kept record.
        if (effect->gather == nullptr) put_kept(*effect, record);
        const bool layer_current = c_->current_layer != nullptr;
        const uint64_t base = play_before(*row);
        const int16_t recorded = scripts_.recorded([&] { run_menu(*effect, menu_answer_of(*effect)); });
        const bool empty = scripts_.bytes_of(recorded).empty();
        const uint64_t by_menu = document_hash(c_);
        EXPECT_FALSE(empty) << "the menu's run changed the document and recorded its token";
        EXPECT_NE(by_menu, base) << scripts_.printed(recorded);
        std::vector<unsigned char> initial = default_record(*effect);
        initial.resize(effect->params_size);
        put_kept(*effect, initial);

        picture* copy_layer = nullptr;
        canvas* copy = make_fixture(&copy_layer);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(document_hash(copy), fixture_hash_);
        (void)play_before(*row);
        copy->current_layer = layer_current ? copy_layer : nullptr;
        if (row->arrange) row->arrange(copy);
        if (!empty) {
            EXPECT_TRUE(scripts_.play(recorded)) << scripts_.printed(recorded);
        }
        EXPECT_EQ(document_hash(copy), by_menu) << scripts_.printed(recorded);
        dispose_test_canvas(copy);

        current_canvas = c_;
        c_->current_layer = pixel_layer_;
        sync_channel_list();
        set_current_channel(c_, get_channel_entry_at(c_, 0));
        while (undo_step_count(c_) > steps && perform_undo(false)) {
        }
        EXPECT_EQ(document_hash(c_), fixture_hash_);
        put_kept(*effect, kept);
    }
}

} // namespace effect_table_test
