/*
 * Joins length-prefixed strings of chosen sizes and checks that the result is cut at 255
 * characters, the most its length byte can hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/DAR32_14/dar_pstring.h"

namespace {

TEST(AppendPString, StopsAt255Characters) {
    struct row {
        size_t have, add, length;
    };
    // With 250 + 9, only five of the nine added characters fit.
    const row rows[] = {{5, 9, 14},    {250, 5, 255}, {250, 9, 255},
                        {255, 1, 255}, {0, 255, 255}, {200, 0, 200}};
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.have) + " + " + std::to_string(r.add));
        unsigned char dst[256 + 16], src[256];
        // The 16 bytes beyond the string's 256 keep this filler unless the append overruns.
        std::fill(std::begin(dst), std::end(dst), 0xEE);
        set_pstring(dst, std::string(r.have, 'a').c_str());
        set_pstring(src, std::string(r.add, 'b').c_str());
        append_pstring(dst, src);
        EXPECT_EQ(dst[0], r.length);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(dst) + 1, dst[0]),
                  std::string(r.have, 'a') + std::string(r.length - r.have, 'b'));
        for (size_t i = 256; i < sizeof dst; ++i)
            EXPECT_EQ(dst[i], 0xEE) << "nothing written past the string";
    }
}

} // namespace
