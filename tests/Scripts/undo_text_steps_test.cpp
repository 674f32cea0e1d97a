// Text notes inside undo steps: typed and deleted characters undone and redone leave the text as it was
// before and after (two-byte characters of a Japanese system counting once), the parameter and curve
// snapshots exchange both ways, a note whose character copy failed replays as nothing, and released
// steps free what their notes hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Tollix/tollix_string.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Scripts/undo_text_steps.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "undo_test_support.h"
#include "support/named_test_fonts.h"

using namespace undotest;

namespace {

// Sets the locale so that the system counts as Japanese for one scope.
class japanese_locale {
  public:
    japanese_locale() {
        const char* v = std::getenv("LC_ALL");
        had = v != nullptr;
        if (had) saved = v;
        setenv("LC_ALL", "ja_JP.SJIS", 1);
        QXRereadSystemLanguage();
    }
    ~japanese_locale() {
        if (had) {
            setenv("LC_ALL", saved.c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
        QXRereadSystemLanguage();
    }
    japanese_locale(const japanese_locale&) = delete;
    japanese_locale& operator=(const japanese_locale&) = delete;

  private:
    bool had = false;
    std::string saved;
};

class UndoTextSteps : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        fonts = std::make_unique<testfonts::font_set>();
        fonts->add("Alpha Sans");
        fonts->add("Courier");
        doc = std::make_unique<document>(make_document(60, 60));
        ASSERT_NE(doc->c, nullptr);
        layer = create_text_layer(5 << 16, 6 << 16, doc->c);
        ASSERT_NE(layer, nullptr);
        list_insert_after(doc->c->children.prev, as_node(static_cast<layer_header*>(layer)));
        b = layer->block;
    }
    void TearDown() override {
        // The document disposes its text layer with its other layers.
        doc.reset();
        fonts.reset();
    }
    void type(const char* s) {
        for (; *s != 0; ++s)
            text_insert_char(b, static_cast<unsigned char>(*s), 1);
    }
    undo_step* newest_note() {
        undo_record* r = newest_undo_record();
        if (r == nullptr || r->steps.next == nullptr || list_is_empty(&r->steps)) return nullptr;
        return reinterpret_cast<undo_step*>(r->steps.prev);
    }

    std::unique_ptr<testfonts::font_set> fonts;
    std::unique_ptr<document> doc;
    text_layer* layer = nullptr;
    text_block* b = nullptr;
};

TEST_F(UndoTextSteps, TypedCharactersUndoAndRedoOneStepEach) {
    type("abc");
    EXPECT_STREQ(b->text, "abc");
    perform_undo(false);
    EXPECT_STREQ(b->text, "ab");
    perform_undo(false);
    EXPECT_STREQ(b->text, "a");
    perform_redo();
    EXPECT_STREQ(b->text, "ab");
    perform_redo();
    EXPECT_STREQ(b->text, "abc");
    EXPECT_EQ(text_character_count(b), 3u);
}

TEST_F(UndoTextSteps, TypingInTheMiddleComesOutAgainWhereItWent) {
    set_text(b, "abcd");
    text_set_caret(b, 2);
    text_insert_char(b, 'X', 1);
    EXPECT_STREQ(b->text, "abXcd");
    undo_step* note = newest_note();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->type, step_text_typed);
    EXPECT_EQ(note->text_start, 2);
    EXPECT_EQ(note->text_end, -1);
    EXPECT_STREQ(note->chars, "X");
    perform_undo(false);
    EXPECT_STREQ(b->text, "abcd");
    EXPECT_EQ(note->type, step_text_deleted);
    EXPECT_EQ(note->text_end, 3);
    perform_redo();
    EXPECT_STREQ(b->text, "abXcd");
    EXPECT_EQ(note->type, step_text_typed);
}

TEST_F(UndoTextSteps, TypingOverASelectionIsOneStepBothWays) {
    set_text(b, "abcd");
    text_set_selection(b, 1, 3);
    text_insert_char(b, 'X', 1);
    EXPECT_STREQ(b->text, "aXd");
    perform_undo(false);
    EXPECT_STREQ(b->text, "abcd");
    perform_redo();
    EXPECT_STREQ(b->text, "aXd");
}

// A character or line break the placement cannot hold (its glyph array full and unable to grow) leaves
// the text, the selection it would have replaced and the undo list as they were.
TEST_F(UndoTextSteps, AnEditThatCannotBeHeldLeavesNoUndoStep) {
    struct row {
        const char* name;
        int32_t code;
        uint32_t sel_start, sel_end;
    } rows[] = {{"a character", 'X', 4, 4}, {"a character over a selection", 'X', 1, 3},
                {"a line break", 13, 4, 4}, {"a line break over a selection", 13, 1, 3}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        set_text(b, "abcd");
        text_set_selection(b, r.sel_start, r.sel_end);
        auto& glyphs = b->placement->glyph_array;
        ASSERT_TRUE(glyphs.array_set_capacity(glyphs.count));
        glyphs.flags |= growable_array_base::kFixedStorage;
        undo_record* newest = newest_undo_record();
        float_rect area{};
        EXPECT_EQ(b->placement->InsertCharacter(r.code, area, true), -1);
        EXPECT_EQ(newest_undo_record(), newest) << "no undo step for what was not inserted";
        mirror_text(b);
        EXPECT_STREQ(b->text, "abcd");
        EXPECT_EQ(b->placement->sel_start, r.sel_start);
        EXPECT_EQ(b->placement->sel_end, r.sel_end);
        glyphs.flags &= ~growable_array_base::kFixedStorage;
        set_text(b, "");
    }
}

TEST_F(UndoTextSteps, DeletedCharactersComeBack) {
    struct row {
        const char* name;
        uint32_t caret_start, caret_end;
        const char* after;
    } rows[] = {{"at the end", 4, 4, "abc"}, {"in the middle", 1, 1, "bcd"}, {"a selection", 1, 3, "ad"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        set_text(b, "abcd");
        text_set_selection(b, r.caret_start, r.caret_end);
        EXPECT_EQ(text_delete_back(b, 1), 1);
        EXPECT_STREQ(b->text, r.after);
        perform_undo(false);
        EXPECT_STREQ(b->text, "abcd");
        perform_redo();
        EXPECT_STREQ(b->text, r.after);
        set_text(b, "");
    }
}

TEST_F(UndoTextSteps, TwoByteCharactersCountOnceOnAJapaneseSystem) {
    japanese_locale ja;
    set_text(b, "ab");
    text_set_caret(b, 0);
    text_insert_char(b, 0x82A0, 1);
    ASSERT_EQ(text_character_count(b), 3u);
    undo_step* note = newest_note();
    ASSERT_NE(note, nullptr);
    EXPECT_STREQ(note->chars, "\x82\xA0");
    // Undo deletes one character, not one per byte.
    perform_undo(false);
    EXPECT_STREQ(b->text, "ab");
    EXPECT_EQ(text_character_count(b), 2u);
    EXPECT_EQ(note->text_end, 1);
    perform_redo();
    ASSERT_EQ(text_character_count(b), 3u);
    EXPECT_EQ(b->placement->Glyph(0)->code, 0x82A0u);

    // A deleted two-byte character comes back as one code.
    text_set_caret(b, 1);
    text_delete_back(b, 1);
    EXPECT_STREQ(b->text, "ab");
    perform_undo(false);
    ASSERT_EQ(text_character_count(b), 3u);
    EXPECT_EQ(b->placement->Glyph(0)->code, 0x82A0u);
}

TEST_F(UndoTextSteps, ANoteWithoutItsCharacterCopyReplaysAsNothing) {
    for (int16_t type : {step_text_typed, step_text_deleted}) {
        SCOPED_TRACE(type);
        set_text(b, "ab");
        ASSERT_EQ(begin_command_undo(310), doc->c);
        // The note is the first allocation, its copy the second.
        set_memory_fail_countdown(2);
        if (type == step_text_typed) {
            undo_note_text_typed(layer, 0, "ab");
        } else {
            undo_note_text_deleted(layer, 0, 2, "ab");
        }
        set_memory_fail_countdown(0);
        undo_step* note = newest_note();
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->chars, nullptr);
        commit_undo_record();
        perform_undo(false);
        EXPECT_STREQ(b->text, "ab");
        EXPECT_EQ(note->type, type);
        perform_redo();
        EXPECT_STREQ(b->text, "ab");
    }
}

TEST_F(UndoTextSteps, AttributeSnapshotsExchangeBothWays) {
    set_text(b, "abc");
    float before_origin[2];
    get_text_origin(b, before_origin);
    const uint32_t before_color = b->color;
    ASSERT_EQ(begin_command_undo(314), doc->c);
    undo_save_text_layer(layer);
    set_point_size(b, 30.0f);
    set_opacity(b, 0.5f);
    set_shadow_method(b, 1);
    set_text_color(b, 0x00FF0000);
    set_justification(b, 2);
    set_shadow_blur(b, 7.0f);
    const float moved[2] = {before_origin[0] + 12.0f, before_origin[1] - 3.0f};
    set_text_origin_floats(b, moved);
    const float shadow[2] = {9.0f, -2.0f};
    set_text_shadow_offset_floats(b, shadow);
    commit_undo_record();

    perform_undo(false);
    EXPECT_EQ(b->point_size, 24.0f);
    EXPECT_EQ(b->opacity, 1.0f);
    EXPECT_EQ(b->shadow_method, 0);
    EXPECT_EQ(b->color, before_color);
    EXPECT_EQ(b->placement->fill_color, before_color);
    EXPECT_EQ(b->justification, 0);
    EXPECT_EQ(b->shadow_blur, 0.0f);
    EXPECT_EQ(b->placement->shadow_soft_radius, 0.0f);
    float origin[2], offset[2];
    get_text_origin(b, origin);
    get_text_shadow_offset(b, offset);
    EXPECT_EQ(origin[0], before_origin[0]);
    EXPECT_EQ(origin[1], before_origin[1]);
    EXPECT_EQ(offset[0], 4.0f);
    EXPECT_EQ(offset[1], 4.0f);
    EXPECT_STREQ(b->text, "abc");

    perform_redo();
    EXPECT_EQ(b->point_size, 30.0f);
    EXPECT_EQ(b->opacity, 0.5f);
    EXPECT_EQ(b->placement->fill_opacity, 0.5f);
    EXPECT_EQ(b->shadow_method, 1);
    EXPECT_EQ(b->placement->shadow_active, 1);
    EXPECT_EQ(b->color, 0x00FF0000u);
    EXPECT_EQ(b->justification, 2);
    EXPECT_EQ(b->shadow_blur, 7.0f);
    get_text_origin(b, origin);
    get_text_shadow_offset(b, offset);
    EXPECT_EQ(origin[0], moved[0]);
    EXPECT_EQ(origin[1], moved[1]);
    EXPECT_EQ(offset[0], 9.0f);
    EXPECT_EQ(offset[1], -2.0f);
}

TEST_F(UndoTextSteps, ContentSnapshotsExchangeTheCurveBothWays) {
    float before_origin[2];
    get_text_origin(b, before_origin);
    ASSERT_EQ(begin_command_undo(315), doc->c);
    undo_save_text_content(layer);
    undo_step* note = newest_note();
    ASSERT_NE(note, nullptr);
    ASSERT_NE(note->text_curve.curve_block, nullptr);
    // The default arch has one segment.
    EXPECT_EQ(get_ptr_size(reinterpret_cast<Ptr>(note->text_curve.curve_block)), 12 + 28);
    b->frame.rotate_curve_by(1.0);
    b->frame.template_curve.segments.array_append({{1.0f, 2.0f}, {3.0f, 4.0f}, {5.0f, 6.0f}, 0, 1});
    b->frame.rebuild_from_template();
    const float moved[2] = {40.0f, 50.0f};
    set_text_origin_floats(b, moved);
    commit_undo_record();

    perform_undo(false);
    EXPECT_EQ(b->frame.rotation, 0.0f);
    EXPECT_EQ(b->frame.template_curve.segments.count, 1u);
    float origin[2];
    get_text_origin(b, origin);
    EXPECT_EQ(origin[0], before_origin[0]);
    EXPECT_EQ(origin[1], before_origin[1]);

    perform_redo();
    EXPECT_EQ(b->frame.rotation, 1.0f);
    ASSERT_EQ(b->frame.template_curve.segments.count, 2u);
    EXPECT_EQ(b->frame.template_curve.segments[1].kind, 1);
    get_text_origin(b, origin);
    EXPECT_EQ(origin[0], 40.0f);
    EXPECT_EQ(origin[1], 50.0f);
}

TEST_F(UndoTextSteps, AContentSnapshotWithoutItsCurveLeavesTheFrameAlone) {
    ASSERT_EQ(begin_command_undo(315), doc->c);
    set_memory_fail_countdown(2);
    undo_save_text_content(layer);
    set_memory_fail_countdown(0);
    undo_step* note = newest_note();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text_curve.curve_block, nullptr);
    b->frame.rotate_curve_by(0.5);
    commit_undo_record();
    perform_undo(false);
    EXPECT_EQ(b->frame.rotation, 0.5f);
}

TEST_F(UndoTextSteps, ReleasedStepsFreeWhatTheirNotesHold) {
    // More steps than the pool holds: steps are released on the way to make room, and the rest with
    // the document; the sanitizer reports any character copy or curve block left behind.
    for (int i = 0; i < 4; ++i) {
        type("xy");
        text_delete_back(b, 1);
        ASSERT_EQ(begin_command_undo(315), doc->c);
        undo_save_text_content(layer);
        undo_save_text_layer(layer);
        commit_undo_record();
    }
    EXPECT_STREQ(b->text, "xxxx");
}

} // namespace
