/*
 * Formats whole amounts with thousands commas and steps a counter towards its goal, without any
 * shared state.
 */
#include "core/Amounts.h"

std::string FormatAmount(int amount) {
    const std::string text = std::to_string(amount);  // the lowest int too: no negation to overflow
    const size_t sign = amount < 0 ? 1 : 0;
    const size_t digits = text.size() - sign;
    std::string out = text.substr(0, sign);
    for (size_t i = 0; i < digits; ++i) {
        // For "12000" only i = 2 leaves a multiple of three digits, giving "12,000"; i > 0
        // prevents a leading comma.
        if (i > 0 && (digits - i) % 3 == 0) out += ',';
        out += text[sign + i];
    }
    return out;
}

int CountTowards(int current, int target, int jump) {
    // The last step is cut short: 95 towards 100 by 10 gives 100.
    if (current < target) return target - current > jump ? current + jump : target;
    if (current > target) return current - target > jump ? current - jump : target;
    return current;
}
