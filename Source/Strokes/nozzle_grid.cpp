/*
 * Searches upward from count for a total that factors into a nearly square grid: 7 gives 2 by 4.
 */
#include "Strokes/nozzle_grid.h"

#include "Palettes/integer_sqrt.h"

void nozzle_grid(int32_t count, int32_t* rows, int32_t* columns) {
    int32_t m = count < 1 ? 1 : count;
    int32_t d = 1;
    for (;;) {
        d = isqrt(m);
        if (d < 1) d = 1;
        while (m % d != 0)
            --d;
        if (m / (d * d) < 3) break;
        ++m;
    }
    *rows = d;
    *columns = m / d;
}
