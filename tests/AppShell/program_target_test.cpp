// Building the program's target alone, as scripts/run.sh builds it, makes everything the program loads
// from beside itself at its first start: the resources and the command bars, the localisation library,
// the welcome and help pages, and the branding file with the splash and welcome pictures. The build
// graph is read from ninja, which the presets use.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string program_inputs() {
    const std::string command =
        std::string("ninja -C '") + GESSARY_BUILD_DIR + "' -t inputs GessarySparlite 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

TEST(ProgramTarget, BuildingTheProgramMakesWhatItLoadsBesideItself) {
    const std::string inputs = program_inputs();
    if (inputs.empty()) GTEST_SKIP() << "ninja cannot list the program's inputs in " << GESSARY_BUILD_DIR;
    for (const char* made_from :
         {"Resources/main.r", "Resources/command_bars.xml", "libGessaryIntl.so",
          "Resources/Welcome/welcome.css", "Resources/Help/help.css", "Resources/Branding/SplashBoxes.txt",
          "Resources/Branding/SplashNotice.txt"})
        EXPECT_NE(inputs.find(made_from), std::string::npos)
            << "building the program does not make what comes from " << made_from;
}

} // namespace
