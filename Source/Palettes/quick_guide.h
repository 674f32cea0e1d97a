#pragma once
// The Quick Guide: a help panel in the browser area of card 7 that follows the user, showing the help
// topic of a card clicked or the page of a palette clicked outside the cards; links of its pages to
// "gessary://help/" open a help page of the same folder in the desktop's browser.
#include <cstdint>
#include <string>

class palette_obj;
class browser_object;
class score_card_object;

constexpr int16_t kHelpFolderList = 601;  // strings 7 and 12: the help folder under the program's folder
constexpr int16_t kHelpTopicList = 602;   // a card's topic page, by card number
constexpr int16_t kHelpPaletteList = 604; // a palette's page, by palette id
constexpr int16_t kQuickGuideCard = 7;    // the card holding the panel's browser area
constexpr int16_t kFullHelpDocument = 2;  // of list 601
extern const char kHelpRoutePrefix[];     // "gessary://help/"

class CQuickGuide {
  public:
    // Shows the current page at once (nothing while there is no browser area yet).
    CQuickGuide();
    virtual ~CQuickGuide() = default;
    CQuickGuide(const CQuickGuide&) = delete;
    CQuickGuide& operator=(const CQuickGuide&) = delete;

    // The page of the palette (list 604), else the topic (list 602), into the browser area of card 7.
    void show_page();
    void set_page(int16_t n);
    // Changes the topic only while following; following again afterwards in every case.
    void set_topic(int16_t n);
    // After a click in a palette window: the card's topic, or the page of a palette below id 6.
    void follow_click(const score_card_object* card, int16_t palette_id);
    void enable_browser(bool redraw);
    void disable_browser(bool hide);
    // Stops following and opens the full help document in the desktop's browser.
    void open_full_help();
    // The help folder as a "file:///" address with forward slashes, ending in "/"; empty when the
    // program's folder is not known.
    const std::string& base_url();
    // The help folder's path on disk, ending in "/".
    const std::string& folder();
    // The browser area found on card 7 (cached once found), or null.
    browser_object* browser();
    // A browser area going away is no longer kept.
    void forget_browser(const browser_object* area) {
        if (browser_ == area) browser_ = nullptr;
    }

    int16_t topic = 7;
    int16_t page = 0;
    uint8_t follow = 1;

  private:
    browser_object* browser_ = nullptr;
    std::string base_url_, folder_;
};

// The one panel, made at first use (which also adds its route to the web views').
CQuickGuide* get_quick_guide();
// The Help menu's command: the full help document.
void quick_guide_more_help(CQuickGuide* guide);
// Called by a browser area as it goes: the panel (when made) no longer keeps it.
void quick_guide_forget_browser(const browser_object* area);
// Forgets the panel and its cached browser area (the card palettes that held it were disposed of).
void reset_quick_guide();
// Adds the "gessary://help/" route to the web views' route table: once, and again for the first view made
// after the last one went (the table goes with it). Every browser area calls it as it makes its view.
void register_help_route();
// The route: a page name of the help folder ("gessary://help/" followed by it) opens that page's file
// address in the desktop's browser. Only a plain relative name of an ".htm" or ".html" file that exists
// in the help folder is taken: "..", absolute names, backslashes, ":" and "%" escapes are refused. Always
// answers 1, so the web view never loads the address itself.
int help_route_handler(const char* url);
// The file address the route would open for a URL, empty when it refuses it.
std::string help_route_target(const char* url);
