// Pen-point tokens: batching into single points and packed runs, the packed encoding's edge cases, the
// text form both ways, and damaged tokens that must stop a script instead of being read past their end.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Effects/stroke_services.h"
#include "Scripts/script_text_args.h"
#include "Strokes/pen_point_tokens.h"
#include "driver_test_support.h"

namespace {

using namespace stroketest;

// Points on quarter pixels with expression values of whole hundredths, so that the text form is exact.
BrushSavePnt sample(int i) {
    // Positions and expressions are 16.16 fixed point, so 0x4000 is 0.25 and 0x10000 is 1.0.
    // sample(2) lies at x 10.5, y 21.5, time 104, with pressure 0.75.
    BrushSavePnt p{};
    p.x = (10 << 16) + i * 0x4000;
    p.y = (20 << 16) + i * 0xC000;
    p.time = 100 + 2 * i;
    // Pressure cycles through 0.25, 0.5 and 0.75 while tilt, bearing, wheel and rotation stay
    // constant, so a run of plain samples differs only in position, time and pressure.
    p.pressure = 0x4000 + (i % 3) * 0x4000;
    p.tilt = 0x4000;
    p.bearing = 0x8000;
    p.wheel = 0x10000;
    p.rotation = 0;
    return p;
}

std::vector<BrushSavePnt> samples(int n) {
    std::vector<BrushSavePnt> v;
    for (int i = 0; i < n; ++i)
        v.push_back(sample(i));
    return v;
}

// Whatever is still batched when record_stroke_end is called must come out before the closing
// token; the shapes expected below depend on that.
Bytes record_stroke(script_file& lib, const std::vector<BrushSavePnt>& pts) {
    return lib.record([&] {
        record_stroke_start();
        for (const BrushSavePnt& p : pts)
            batch_pen_point(&p);
        record_stroke_end();
    });
}

// Each token as (opcode, points it carries).
std::vector<std::pair<int, int>> token_shape(const Bytes& bytes) {
    std::vector<std::pair<int, int>> out;
    for (const token_info& t : split_tokens(bytes)) {
        int points = 0;
        // Opcodes other than these two count as 0 points, the short point forms included, so a
        // shape also shows if a point was written in an unexpected form.
        if (t.opcode == opcode_pnt9) points = 1;
        // The count is the big-endian word right after the 8-byte header and includes the run's
        // first point: bytes 0x00 0x14 mean 20 points.
        if (t.opcode == opcode_packed_points9) points = bytes[t.offset + 8] << 8 | bytes[t.offset + 9];
        out.emplace_back(t.opcode, points);
    }
    return out;
}

// Values as the text shows them: pixels for x and y, and fractions where 1.0 is fixed-point
// 0x10000.
struct printed_point {
    double x, y, prs, tlt, brg, whl, rot;
    long time;
};

std::vector<printed_point> printed_points(const std::string& text) {
    std::vector<printed_point> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line, '\n')) {
        printed_point p{};
        // Only lines that yield all eight numbers count as points, so stroke_start and stroke_end
        // lines drop out. A space in the format matches any run of blanks, which lets the padded
        // coordinates through.
        if (std::sscanf(line.c_str(), "pnt x %lf y %lf time %ld prs %lf tlt %lf brg %lf whl %lf rot %lf",
                        &p.x, &p.y, &p.time, &p.prs, &p.tlt, &p.brg, &p.whl, &p.rot) == 8)
            out.push_back(p);
    }
    return out;
}

// Most significant byte first, the order tokens use whatever the byte order of the machine.
void put32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<uint8_t>(v >> s));
}
void put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
// The length counts these 8 header bytes too: a point with six 32-bit values has length 8 + 24 =
// 32. It is written as given, so a caller can claim a length that the body does not have.
Bytes header(uint16_t opcode, uint16_t extra, int32_t length) {
    Bytes b;
    put16(b, opcode);
    put16(b, extra);
    put32(b, static_cast<uint32_t>(length));
    return b;
}

TEST(PenPointTokens, StrokesAreWrittenInBatchesOfTwenty) {
    script_file lib;
    using Shape = std::vector<std::pair<int, int>>;
    struct Case {
        int points;
        Shape tokens;
    };
    // The counts sit on the batch borders: one point becomes a single-point token, two make the
    // smallest run, 20 fill a run with no empty token after it, 21 leave one point over as a
    // single, and 45 split into 20, 20 and 5.
    const Case cases[] = {
        {1, {{1, 0}, {334, 1}, {3, 0}}},
        {2, {{1, 0}, {335, 2}, {3, 0}}},
        {20, {{1, 0}, {335, 20}, {3, 0}}},
        {21, {{1, 0}, {335, 20}, {334, 1}, {3, 0}}},
        {45, {{1, 0}, {335, 20}, {335, 20}, {335, 5}, {3, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(token_shape(record_stroke(lib, samples(c.points))), c.tokens) << c.points << " points";
}

TEST(PenPointTokens, RecordPrintCompileGivesTheSameTokens) {
    script_file lib;
    // One point gives a single token, 7 a partial run, 20 exactly one full run, and 23 a full run
    // followed by a run of 3.
    for (int n : {1, 7, 20, 23}) {
        Bytes recorded = record_stroke(lib, samples(n));
        bool complete = false;
        std::string text = lib.print(lib.store(recorded), &complete);
        ASSERT_TRUE(complete) << text;
        std::vector<printed_point> pts = printed_points(text);
        ASSERT_EQ(pts.size(), size_t(n));
        // Exact comparison works because samples survive two decimals: for 23 points the last one
        // has x 15.5 and pressure 0.5.
        EXPECT_DOUBLE_EQ(pts.back().x, sample(n - 1).x / 65536.0);
        EXPECT_DOUBLE_EQ(pts.back().prs, sample(n - 1).pressure / 65536.0);
        bool ok = false;
        Bytes compiled = lib.compile(text, &ok);
        ASSERT_TRUE(ok) << text;
        // Equal bytes mean that the compiler batches points exactly as recording does, not merely
        // that the points have the same values.
        EXPECT_EQ(compiled, recorded) << n << " points";
    }
}

TEST(PenPointTokens, PackedRunEdgeCases) {
    script_file lib;
    // flags is the extra word expected in the run's header. An empty xs or pressures list means
    // that the case does not check those values.
    struct Case {
        const char* what;
        std::vector<BrushSavePnt> pts;
        uint16_t flags;
        std::vector<long> times;
        std::vector<double> xs, pressures;
    };
    std::vector<Case> cases;
    {
        auto p = samples(3);
        p[2].x = p[1].x + 0x7FFFFF; // more than 0x7FFFFE: every x difference of the run is 32-bit
        cases.push_back(
            {"x jump", p, 0x01, {100, 102, 104}, {p[0].x / 65536.0, p[1].x / 65536.0, p[2].x / 65536.0}, {}});
    }
    {
        auto p = samples(3);
        // One differing tilt is enough to set flag 0x04 for the whole run; the check after the
        // loop over the points makes sure that the late value itself is kept.
        p[2].tilt = 0x8000; // tilt changes only at the last point
        cases.push_back({"late tilt", p, 0x04, {100, 102, 104}, {}, {}});
    }
    {
        auto p = samples(3);
        p[1].time = 99;  // one tick back reads as 255 forward
        p[2].time = 399; // 300 ticks later is cut to 255
        // Reading adds up the one-byte steps: 100 + 255 = 355, then 355 + 255 = 610. A clipped
        // step therefore also shifts the times of the points after it.
        cases.push_back({"times", p, 0x00, {100, 355, 610}, {}, {}});
    }
    {
        auto p = samples(3);
        // Full pressure is the upper end of the range and must come back as 1.0, not wrap to 0.
        // Pressure changes from point to point without setting a flag.
        p[1].pressure = 0x10000;
        p[2].pressure = 0x8000;
        cases.push_back({"pressure", p, 0x00, {100, 102, 104}, {}, {0.25, 1.0, 0.5}});
    }
    for (const Case& c : cases) {
        Bytes bytes = record_stroke(lib, c.pts);
        std::vector<token_info> tokens = split_tokens(bytes);
        // The tokens are start, run and end; stopping here on another count keeps tokens[1] below
        // within range.
        ASSERT_EQ(tokens.size(), 3u) << c.what;
        EXPECT_EQ(tokens[1].opcode, opcode_packed_points9) << c.what;
        EXPECT_EQ(tokens[1].extra, c.flags) << c.what;
        std::vector<printed_point> pts = printed_points(lib.print(lib.store(bytes)));
        ASSERT_EQ(pts.size(), 3u) << c.what;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(pts[i].time, c.times[i]) << c.what << " point " << i;
            if (!c.xs.empty()) {
                // The text has two decimals, so an x can be off by up to half a hundredth. The
                // last point of the x jump is 138.249985, which no two-decimal text can match
                // exactly.
                EXPECT_NEAR(pts[i].x, c.xs[i], 0.005) << c.what << " point " << i;
            }
            if (!c.pressures.empty()) {
                EXPECT_DOUBLE_EQ(pts[i].prs, c.pressures[i]) << c.what << " point " << i;
            }
        }
        if (c.flags & 0x04) {
            EXPECT_DOUBLE_EQ(pts[2].tlt, 0.5);
        }
    }
}

TEST(PenPointTokens, ShortPointFormsFillInWheelAndRotation) {
    script_file lib;
    // Six values only: x, y, time, pressure, tilt and bearing. The printed line must still show a
    // wheel, 1.00, and a rotation, 0.00.
    Bytes b = header(opcode_pnt, 0, 32);
    for (uint32_t v : {5u << 16, 6u << 16, 7u, 0x8000u, 0u, 0u})
        put32(b, v);
    // The length is header 8, count 2, a first point of seven 32-bit values (28) and one record of
    // 8 bytes: dx 2, dy 2, time 1, pressure 1 and, because of flag 0x10, wheel 2.
    Bytes run = header(opcode_packed_points6, 0x10, 8 + 2 + 28 + 8);
    put16(run, 2);
    for (uint32_t v : {5u << 16, 6u << 16, 7u, 0x8000u, 0u, 0u, 0x8000u})
        put32(run, v);
    put16(run, 0x100); // dx: one pixel
    put16(run, 0);
    // The time step and then the pressure, one byte each: time goes from 7 to 8, and 255 reads as
    // pressure 1.00. Unlike time, pressure is a value of its own, not a difference.
    run.push_back(1);
    run.push_back(255);
    put16(run, 0xFFFF); // wheel 1.0
    b.insert(b.end(), run.begin(), run.end());
    bool complete = false;
    std::string text = lib.print(lib.store(b), &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(text, "pnt x    5.00 y    6.00 time 7 prs 0.50 tlt 0.00 brg 0.00 whl 1.00 rot 0.00\n"
                    "pnt x    5.00 y    6.00 time 7 prs 0.50 tlt 0.00 brg 0.00 whl 0.50 rot 0.00\n"
                    "pnt x    6.00 y    6.00 time 8 prs 1.00 tlt 0.00 brg 0.00 whl 1.00 rot 0.00\n");
}

TEST(PenPointTokens, EveryPointNameCompilesToTheSameTokens) {
    script_file lib;
    const std::string values = " x 3.5 y 4.25 time 9 prs 0.5 tlt 0.25 brg 0.75 whl 1 rot 0.5\n";
    bool ok = false;
    Bytes pnt = lib.compile("stroke_start\npnt" + values + "stroke_end\n", &ok);
    ASSERT_TRUE(ok);
    for (const char* name : {"pnt6", "pnt9"}) {
        Bytes other = lib.compile("stroke_start\n" + std::string(name) + values + "stroke_end\n", &ok);
        ASSERT_TRUE(ok) << name;
        EXPECT_EQ(other, pnt) << name;
    }
    // Whichever name is used, the compiled point is the full single-point token 334; the older
    // forms are read but not written.
    EXPECT_EQ(token_shape(pnt), (std::vector<std::pair<int, int>>{{1, 0}, {334, 1}, {3, 0}}));
}

// Compiled pen points stay inside their stroke: each compile starts empty, a point outside a stroke and a
// stroke whose points have no stroke_end are refused at their line, and nothing of a refused or earlier
// text reaches a later stroke. Each case compiles its texts in order.
TEST(PenPointTokens, CompiledPointsStayInsideTheirStroke) {
    using Shape = std::vector<std::pair<int, int>>;
    struct Step {
        std::string text;
        uint16_t failure; // 0: compiles
        int32_t line;
        Shape tokens;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const std::string pnt1 = "pnt x 1 y 1 time 0\n", pnt2 = "pnt x 2 y 2 time 1\n";
    const std::string pnt50 = "pnt x 50 y 50 time 5\n";
    // A point outside a stroke is reported at its own line, an unended stroke at the line of its
    // stroke_start, which is 2 when an empty line comes first. A stroke_start with no points after
    // it may stay open, as the end of the last case's first text shows.
    const Case cases[] = {
        {"points before any stroke_start, then more points and a stroke_end",
         {{pnt1 + pnt2, kCompilePointOutsideStroke, 1, {}},
          {pnt50 + "stroke_end\n", kCompilePointOutsideStroke, 1, {}}}},
        {"points after a stroke_end",
         {{"stroke_start\n" + pnt1 + "stroke_end\n" + pnt2 + pnt50 + "stroke_end\n",
           kCompilePointOutsideStroke,
           4,
           {}}}},
        {"a stroke whose points have no stroke_end, then a whole stroke",
         {{"stroke_start\n" + pnt1 + pnt2, kCompileStrokeNotEnded, 1, {}},
          {"stroke_start\n" + pnt50 + "stroke_end\n", 0, 0, {{1, 0}, {334, 1}, {3, 0}}}}},
        {"a second stroke_start before the first stroke's stroke_end",
         {{"\nstroke_start\n" + pnt1 + "stroke_start\n" + pnt2 + "stroke_end\n",
           kCompileStrokeNotEnded,
           2,
           {}}}},
        {"a compile that stops inside a stroke, then points without a stroke_start",
         {{"stroke_start\n" + pnt1 + pnt2 + "pnt x oops\n", kCompileBadNumber, 4, {}},
          {pnt50 + "stroke_end\n", kCompilePointOutsideStroke, 1, {}}}},
        {"strokes with and without points",
         {{"stroke_start\nstroke_end\nstroke_start\n" + pnt1 + pnt2 + "stroke_end\nstroke_start\n",
           0,
           0,
           {{1, 0}, {3, 0}, {1, 0}, {335, 2}, {3, 0}, {1, 0}}},
          {"stroke_start\n" + pnt50 + "stroke_end\n", 0, 0, {{1, 0}, {334, 1}, {3, 0}}}}},
    };
    for (const Case& c : cases) {
        // One script_file serves all the steps of a case, so points left over from a refused text
        // would show up in the tokens or the failure of the next one.
        script_file lib;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            bool ok = false;
            Bytes bytes = lib.compile(step.text, &ok);
            EXPECT_EQ(ok, step.failure == 0) << c.what << ", text " << i;
            if (step.failure) {
                EXPECT_EQ(compile_error, step.failure) << c.what << ", text " << i;
                EXPECT_EQ(compile_line_number, step.line) << c.what << ", text " << i;
            } else {
                EXPECT_EQ(token_shape(bytes), step.tokens) << c.what << ", text " << i;
            }
        }
    }
}

TEST(PenPointTokens, PointLinesParse) {
    struct Case {
        const char* rest;
        bool ok;
        int32_t pressure, tilt, bearing, wheel;
    };
    // A line may stop after time, after prs, or after whl, but not between tlt and whl. Missing
    // pressure reads as 1.0 and a missing wheel as 0, unlike the short tokens, which print wheel
    // 1.00. Values are clamped to 0..1: prs 2 gives 0x10000 and tlt -1 gives 0.
    const Case cases[] = {
        {" x 1 y 2 time 3", true, 0x10000, 0, 0, 0},
        {" x 1 y 2 time 3 prs 0.5", true, 0x8000, 0, 0, 0},
        {" x 1 y 2 time 3 prs 2 tlt -1 brg 0.5 whl 0.25", true, 0x10000, 0, 0x8000, 0x4000},
        {" x 1 y 2 time 3 prs 0.5 tlt 0.25", false, 0, 0, 0, 0},
        {" x 1 y 2", false, 0, 0, 0, 0},
        {" x 1 y 2 time 3 prs 0.5 tlt 0 brg 0 whl 0 rot 0 extra", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::string line = c.rest;
        char* cursor = line.data();
        BrushSavePnt p{};
        // Without this, a failure left by an earlier case would satisfy the compile_error check of
        // a later one.
        clear_compile_failure();
        EXPECT_EQ(parse_pen_point_text(&cursor, &p), c.ok) << c.rest;
        if (!c.ok) {
            EXPECT_NE(compile_error, 0) << c.rest;
            continue;
        }
        EXPECT_EQ(p.x, 1 << 16);
        EXPECT_EQ(p.y, 2 << 16);
        EXPECT_EQ(p.time, 3);
        EXPECT_EQ(p.pressure, c.pressure) << c.rest;
        EXPECT_EQ(p.tilt, c.tilt) << c.rest;
        EXPECT_EQ(p.bearing, c.bearing) << c.rest;
        EXPECT_EQ(p.wheel, c.wheel) << c.rest;
    }
}

// A token whose count or length does not agree with its size is refused before any point is used.
TEST(PenPointTokens, DamagedTokensStopTheScript) {
    script_file lib;
    // The claimed length and count are independent of the records really written. A sound run has
    // length 42 + 6 * (count - 1), where 42 is header 8, count 2 and a first point of eight 32-bit
    // values.
    auto packed = [](int32_t length, int16_t count, int records, int record_size) {
        Bytes b = header(opcode_packed_points9, 0, length);
        put16(b, static_cast<uint16_t>(count));
        for (int i = 0; i < 8; ++i)
            put32(b, 0);
        for (int i = 0; i < records * record_size; ++i)
            b.push_back(0);
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Here and in long_pnt6 the length agrees with the body, 8 + 28 and 8 + 32 bytes; it is the
    // opcode that does not allow that size.
    Bytes short_single = header(opcode_pnt9, 0, 36);
    for (int i = 0; i < 7; ++i)
        put32(short_single, 0);
    Bytes long_pnt6 = header(opcode_pnt6, 0, 40);
    for (int i = 0; i < 8; ++i)
        put32(long_pnt6, 0);
    // Each packed case breaks one rule. Five points need four records but the length holds two; in
    // the case where the stream ends, length 78 and count 7 agree, yet only two of the six records
    // follow.
    const Case cases[] = {
        {"count above the records", packed(42 + 2 * 6, 5, 2, 6)},
        {"count of zero", packed(42, 0, 0, 6)},
        {"negative count", packed(42 + 6, -1, 1, 6)},
        {"length below the first point", packed(20, 2, 0, 6)},
        {"stream ends inside the run", packed(42 + 6 * 6, 7, 2, 6)},
        {"single point of the wrong size", short_single},
        {"pnt6 of the wrong size", long_pnt6},
    };
    for (const Case& c : cases) {
        Bytes bytes = c.bytes;
        // A valid stroke_end follows the damage. If its name appears in the text, the printer went
        // on past the bad token.
        Bytes end = header(3, 0, 8);
        bytes.insert(bytes.end(), end.begin(), end.end());
        // Starts as true, so the check passes only if print itself reports the script as
        // incomplete.
        bool complete = true;
        std::string text = lib.print(lib.store(bytes), &complete);
        EXPECT_FALSE(complete) << c.what;
        EXPECT_EQ(text.find("stroke_end"), std::string::npos) << c.what;
    }
}

} // namespace
