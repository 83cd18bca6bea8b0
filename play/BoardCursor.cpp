/*
 * Picks the next slot by splitting the way to each other centre into a part along the direction
 * and a part across it, then taking the cheapest.
 */
#include "play/BoardCursor.h"

#include <cmath>
#include <limits>

int CursorStep(const std::vector<eng::Vec2>& centres, int from, eng::Vec2 dir) {
    if (from <= 0 || from >= static_cast<int>(centres.size())) return from;
    const eng::Vec2 here = centres[static_cast<size_t>(from)];
    int best = from;
    float bestCost = std::numeric_limits<float>::max();
    for (int s = 1; s < static_cast<int>(centres.size()); ++s) {
        if (s == from) continue;
        const eng::Vec2 d = centres[static_cast<size_t>(s)] - here;
        const float ahead = d.x * dir.x + d.y * dir.y;
        const float aside = std::fabs(d.x * dir.y - d.y * dir.x);
        // Ahead, and within 60 degrees of the direction (tan 60 = 1.732).
        if (ahead <= 1e-5f || aside > 1.732f * ahead) continue;
        // Moving right, a centre at (2, 0) costs 2 and one at (1, 1) costs 3, so the straight one
        // wins. On a tie the lower slot stays.
        const float cost = ahead + 2 * aside;
        if (cost < bestCost) {
            bestCost = cost;
            best = s;
        }
    }
    return best;
}
