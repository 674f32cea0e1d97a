#include "AppShell/splash_screen.h"

#include "Controls/alerts.h"

namespace {

CSplashScreen* g_splash = nullptr;

constexpr int16_t kBoxSources = 2, kUnusedSource = 8, kNoticeSource = 1, kPictureSource = 3, kAlphaSource = 4;

} // namespace

bool CSplashScreen::Show(bool visible) {
    if (!window()) return CreateLayeredWindow(visible);
    ShowWindow(window(), visible ? SW_SHOWNA : SW_HIDE);
    return true;
}

int16_t CSplashScreen::SourceIndex(int kind) {
    switch (kind) {
    case 0:
        return kBoxSources;
    case 1:
        return kUnusedSource;
    case 2:
        return kNoticeSource;
    case 3:
        return kPictureSource;
    case 4:
        return kAlphaSource;
    default:
        show_text_alert("Unknown file type.");
        return -1;
    }
}

uint32_t CSplashScreen::ResourceType() {
    return four_cc("SPLA");
}

void splash_screen_status(ConstStringPtr text1, ConstStringPtr text2) {
    if (g_splash) (void)g_splash->SetStatus(text1, text2);
}

void show_splash_screen() {
    if (!g_splash) {
        g_splash = new CSplashScreen;
        g_splash->Load();
        set_before_alert_hook(close_splash_screen); // an alert must not show under it
    }
    // Without the branding file's picture no window can be made: start-up goes on without a splash screen.
    if (!g_splash->Show(true)) close_splash_screen();
}

void close_splash_screen() {
    delete g_splash;
    g_splash = nullptr;
    set_before_alert_hook(nullptr);
}

CSplashScreen* current_splash_screen() {
    return g_splash;
}
