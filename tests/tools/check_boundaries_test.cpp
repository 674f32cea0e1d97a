// The boundary check run on a small tree of its own, with a copy of the project's check scripts in the
// tree's scripts/ folder (the check works on the tree its script lies in): the listed program records pass,
// and both a new upward include between Source folders and an unlisted crossing from Platform/ fail it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "script_tree.h"

namespace {

using check_boundaries_tree = script_tree::tree_test;

// The records check-boundaries.sh lists for the tile library and the brush engine, each included there
// (they include nothing of the program themselves), and a downward include between Source folders.
const std::map<std::string, std::string> kBoundaryTree = {
    {"ARCHITECTURE.md", "## Folder order\n1. `Base`\n2. `Strokes`\n3. `Brushes`\n"},
    {"Source/Base/random_generator.h", "int seed;\n"},
    {"Source/Strokes/stroke_records.h", "int stroke;\n"},
    {"Source/Brushes/brush_variant.h", "int variant;\n"},
    {"Source/Brushes/brush_dabs.cpp", "#include \"Strokes/stroke_records.h\"\n"},
    {"GessaryRIPLib/CMakeLists.txt", "add_library(tiles tiles.h)\n"},
    {"GessaryRIPLib/tiles.h", "#include \"Source/Base/random_generator.h\"\n"},
    {"Platform/Daubery/engine.h", "#include \"Source/Brushes/brush_variant.h\"\n"},
};

const script_tree::tree_case kBoundaryCases[] = {
    {"listed_records_only", {}, true, "include only their listed program records"},
    {"new_upward_include",
     {{"Source/Strokes/stroke_dabs.cpp", "#include \"Brushes/brush_variant.h\"\n"}},
     false,
     "Source/Strokes/stroke_dabs.cpp includes \"Brushes/brush_variant.h\", from Strokes up to Brushes"},
    {"platform_record_of_another_layer",
     {{"Platform/Display/screen.cpp", "#include \"Source/Brushes/brush_variant.h\"\n"}},
     false,
     "Platform/Display/screen.cpp:1 includes \"Source/Brushes/brush_variant.h\", which is not listed"},
};

TEST_P(check_boundaries_tree, checks) {
    std::filesystem::create_directories(root_ + "/scripts");
    for (const char* script : {"check-boundaries.sh", "include-order.sh", "test-includes.sh"})
        std::filesystem::copy_file(script_tree::project_script(script), root_ + "/scripts/" + script);
    for (const auto& [path, text] : kBoundaryTree)
        write(path, text);
    check(root_ + "/scripts/check-boundaries.sh");
}

INSTANTIATE_TEST_SUITE_P(cases, check_boundaries_tree, ::testing::ValuesIn(kBoundaryCases),
                         script_tree::case_name);

} // namespace
