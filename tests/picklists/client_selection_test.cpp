/*
 * Checks ClientSelection's limits. add refuses a duplicate code, an empty code and a sixteenth
 * code, filling in the reason text when one is asked for. selected_clients gives the codes in the
 * order they were added, with an empty slot after the fifteenth, and clear empties every slot.
 */
#include "common/picklists/client_selection.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvex::picklists {
namespace {

TEST(ClientSelection, HoldsAtMostFifteenDistinctCodesInTheirOrder) {
    ClientSelection sel;
    std::string why;
    EXPECT_TRUE(sel.add("C01"));
    EXPECT_FALSE(sel.add("C01", &why));
    EXPECT_EQ(why, "This client is already in the list.");
    EXPECT_FALSE(sel.add("", &why));
    for (int i = 2; i <= 15; ++i) EXPECT_TRUE(sel.add("C" + std::to_string(100 + i)));
    EXPECT_FALSE(sel.add("C999", &why));
    EXPECT_EQ(why, "At most 15 clients can be chosen.");

    auto slots = sel.selected_clients();
    EXPECT_EQ(slots[0], "C01");
    EXPECT_EQ(slots[14], "C115");
    EXPECT_EQ(slots[15], "");

    sel.clear();
    for (const auto& s : sel.selected_clients()) EXPECT_EQ(s, "");
    EXPECT_TRUE(sel.add("C01"));
}

}  // namespace
}  // namespace tarvex::picklists
