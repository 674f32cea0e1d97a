#pragma once
// The splash screen: a branded window shown over the frame while start-up runs, with two status lines,
// the version and the notice.
#include "AppShell/branded_window.h"
#include "Platform/DAR32_14/dar_types.h"

class CSplashScreen : public CBrandedWindow {
  public:
    bool Show(bool visible) override;
    int16_t SourceIndex(int kind) override;
    uint32_t ResourceType() override;
};

// Passes both length-prefixed texts to the splash screen when one is shown (null or an empty text leaves
// its line unchanged, so a call with neither only redraws); without a splash screen nothing happens.
void splash_screen_status(ConstStringPtr text1, ConstStringPtr text2);
// Shows the splash screen over the frame while start-up runs (none when the branding file is missing or
// incomplete), and closes it.
void show_splash_screen();
void close_splash_screen();
// The splash screen shown now, or null.
CSplashScreen* current_splash_screen();
