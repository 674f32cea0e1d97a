// The folder order check run on small trees of its own: an include from a lower folder to a higher one
// fails unless the allow-list names it, a listed line that no longer occurs fails, every folder must be
// placed, and the figures it prints count the upward includes and the largest include circle; --place
// measures what each place of a folder would free and add.
#include <gtest/gtest.h>

#include <string>

#include "script_tree.h"

namespace {

const std::string kChecker = script_tree::project_script("include-order.sh");

const char* const kOrder =
    "# Architecture\n"
    "## Folder order\n"
    "1. `Low`: the bottom\n"
    "2. `Mid`\n"
    "3. `High`\n"
    "## Next section\n"
    "3. `NotAFolder`\n";

using include_order_tree = script_tree::tree_test;

const std::string kUpward = "#include \"High/top.h\"\n";

const script_tree::tree_case kCases[] = {
    {"downward_only",
     {{"Source/Low/base.h", "int base;\n"}, {"Source/High/top.h", "#include \"Low/base.h\"\n"}},
     true,
     "0 upward includes; largest include circle 1 of 2 header/source pairs"},
    {"upward_unlisted",
     {{"Source/Low/base.h", kUpward}, {"Source/High/top.h", "int top;\n"}},
     false,
     "Source/Low/base.h includes \"High/top.h\", from Low up to High"},
    {"upward_listed",
     {{"Source/Low/base.h", kUpward},
      {"Source/High/top.h", "int top;\n"},
      {"scripts/upward-includes.txt", "# still to cut\nSource/Low/base.h High/top.h\n"}},
     true,
     "1 upward includes"},
    {"listed_line_gone",
     {{"Source/Low/base.h", "int base;\n"},
      {"Source/High/top.h", "int top;\n"},
      {"scripts/upward-includes.txt", "Source/Low/base.h High/top.h\n"}},
     false,
     "\"Source/Low/base.h High/top.h\" no longer occurs"},
    {"folder_not_placed",
     {{"Source/Low/base.h", "int base;\n"}, {"Source/NotAFolder/x.h", "int x;\n"}},
     false,
     "Source/NotAFolder is not placed"},
    // A header and its source are one pair; the two pairs include each other round, two lines of four.
    {"circle_of_pairs",
     {{"Source/Low/base.h", kUpward},
      {"Source/Low/base.cpp", "#include \"Low/base.h\"\n"},
      {"Source/High/top.h", "#include \"Low/base.h\"\n"},
      {"Source/High/other.h", "int other;\n"},
      {"scripts/upward-includes.txt", "Source/Low/base.h High/top.h\n"}},
     true,
     "largest include circle 2 of 3 header/source pairs (75 % of the lines); 1 folder pairs include each "
     "other"},
    // Low below Mid keeps its listed include of High; on top it frees that one and makes Mid's go up.
    {"places_of_a_folder",
     {{"Source/Low/base.h", kUpward},
      {"Source/Mid/mid.h", "#include \"Low/base.h\"\n"},
      {"Source/High/top.h", "int top;\n"},
      {"scripts/upward-includes.txt", "Source/Low/base.h High/top.h\n"}},
     true,
     "1 Mid 1 0 0\n2 High 2 0 1\n3 top 1 1 1\n",
     "--place Low"},
    {"place_of_an_unknown_folder",
     {{"Source/Low/base.h", "int base;\n"}},
     false,
     "Nowhere is not in the folder order",
     "--place Nowhere"},
};

TEST_P(include_order_tree, checks_and_counts) {
    write("ARCHITECTURE.md", kOrder);
    check(kChecker);
}

INSTANTIATE_TEST_SUITE_P(cases, include_order_tree, ::testing::ValuesIn(kCases), script_tree::case_name);

}  // namespace
