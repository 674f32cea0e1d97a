#pragma once
// The fixture of the library tests that run the program's real dialogs: its resources open, a scratch
// folder of the test's own, and the file dialogs' replies and dialog answers forgotten afterwards.
#include <string>

#include "support/dialog_answers.h"
#include "support/dialog_fixture.h"
#include "support/file_dialog_input.h"
#include "library_test_support.h"

class LibraryDialogFixture : public DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        open_program_resources();
        ASSERT_TRUE(scratch_.make("library_dialogs"));
        dir_ = scratch_.path;
        volume_ = scratch_.volume;
        folder_ = scratch_.folder;
    }
    void TearDown() override {
        clear_file_dialog_replies();
        dialog_answers::clear();
        DialogFixture::TearDown();
    }
    scratch_folder scratch_;
    std::string dir_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
};
