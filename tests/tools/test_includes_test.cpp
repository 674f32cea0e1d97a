// The test include check run on small trees of its own: a test file may include the program's headers,
// tests/support/ and its own folder's helpers; a helper of another test folder, reached by its path, by a
// path beside the file or from tests/support/, fails with the file and line.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "script_tree.h"

namespace {

const std::string kTestIncludes = script_tree::project_script("test-includes.sh");

using test_include_tree = script_tree::tree_test;

// Every tree holds the program's header, a shared helper and a helper of the Low test folder.
const std::map<std::string, std::string> kIncludeTree = {
    {"Source/Low/base.h", "int base;\n"},
    {"tests/support/shared.h", "#include \"Low/base.h\"\n"},
    {"tests/Low/low_helper.h", "int low_helper;\n"},
};

const script_tree::tree_case kIncludeCases[] = {
    {"own_shared_and_program",
     {{"tests/Low/a_test.cpp",
       "#include \"low_helper.h\"\n#include \"Low/low_helper.h\"\n"
       "#include \"support/shared.h\"\n#include \"Low/base.h\"\n#include <vector>\n"}},
     true,
     "no test includes another test folder's helpers"},
    {"another_folders_helper",
     {{"tests/High/b_test.cpp", "int x;\n#include \"Low/low_helper.h\"\n"}},
     false,
     "tests/High/b_test.cpp:2 includes \"Low/low_helper.h\", a helper of another test folder"},
    {"beside_the_file_upward",
     {{"tests/High/b_test.cpp", "#include \"../Low/low_helper.h\"\n"}},
     false,
     "tests/High/b_test.cpp:1 includes \"../Low/low_helper.h\""},
    {"shared_helper_of_a_folder",
     {{"tests/support/other.h", "#include \"Low/low_helper.h\"\n"}},
     false,
     "tests/support/other.h:1 includes \"Low/low_helper.h\""},
    {"platform_layers_are_folders",
     {{"tests/Platform/One/one_helper.h", "int one;\n"},
      {"tests/Platform/One/a_test.cpp", "#include \"Platform/One/one_helper.h\"\n"},
      {"tests/Platform/Two/b_test.cpp", "#include \"Platform/One/one_helper.h\"\n"}},
     false,
     "1 include(s) of another test folder's helpers"},
};

TEST_P(test_include_tree, checks) {
    for (const auto& [path, text] : kIncludeTree)
        write(path, text);
    check(kTestIncludes);
}

INSTANTIATE_TEST_SUITE_P(cases, test_include_tree, ::testing::ValuesIn(kIncludeCases),
                         script_tree::case_name);

} // namespace
