/*
 * Checks that FormatAmount groups digits in threes from the right and keeps the minus sign, down
 * to INT_MIN, whose positive value an int cannot hold.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/Amounts.h"

TEST(Amounts, GroupedInThreesWithTheSignKept) {
    struct Case {
        int amount;
        const char* text;
    };
    for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{12000, "12,000"},
                   Case{1234567, "1,234,567"}, Case{INT_MAX, "2,147,483,647"}, Case{-1500, "-1,500"},
                   Case{-999, "-999"}, Case{INT_MIN, "-2,147,483,648"}})
        EXPECT_EQ(FormatAmount(c.amount), c.text) << c.amount;
}
