/*
 * Checks TNotifyList, a list of item pointers that calls OnNotify whenever an item enters or
 * leaves it. The fixture records every callback as an item and action pair, so each test can
 * compare the full event sequence in order. Reordering calls are expected to report nothing.
 * Out-of-range indices are expected to throw.
 */
#include "project/BaseProjNotifyList.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace loopconv;

namespace {

using TEvent = std::pair<int*, TListNotification>;

struct TNotifyListTest : testing::Test {
    TNotifyListTest() {
        List.OnNotify = [this](int* item, TListNotification action) {
            Events.emplace_back(item, action);
        };
    }
    int A = 1, B = 2, C = 3;
    std::vector<TEvent> Events; // outlives List, whose destruction still reports
    TNotifyList<int> List;
};

TEST_F(TNotifyListTest, EveryItemEnteringOrLeavingIsReported) {
    List.Add(&A);
    List.Insert(0, &B);
    List.Add(&C);
    // Extract hands the pointer back and reports lnExtracted rather than lnDeleted; extracting an
    // item no longer present returns nullptr and reports nothing.
    EXPECT_EQ(List.Extract(&A), &A);
    List.Delete(0);
    EXPECT_EQ(List.Extract(&A), nullptr);
    // Trace: [B,A,C] loses A to Extract, Delete(0) removes B, so Clear reports only C.
    List.Clear();
    const std::vector<TEvent> expected = {
        {&A, TListNotification::lnAdded},   {&B, TListNotification::lnAdded},
        {&C, TListNotification::lnAdded},   {&A, TListNotification::lnExtracted},
        {&B, TListNotification::lnDeleted}, {&C, TListNotification::lnDeleted},
    };
    EXPECT_EQ(Events, expected);
    EXPECT_EQ(List.Count(), 0);
}

TEST_F(TNotifyListTest, MoveAndExchangeReorderWithoutReports) {
    for (int* item : {&A, &B, &C})
        List.Add(item);
    Events.clear();
    // Move(0, 2) takes the first item out and puts it at index 2, so [A,B,C] becomes [B,C,A];
    // Exchange(0, 2) then swaps the two ends.
    List.Move(0, 2);
    EXPECT_EQ(std::vector<int*>(List.begin(), List.end()), (std::vector<int*>{&B, &C, &A}));
    List.Exchange(0, 2);
    EXPECT_EQ(std::vector<int*>(List.begin(), List.end()), (std::vector<int*>{&A, &C, &B}));
    EXPECT_TRUE(Events.empty());
}

TEST_F(TNotifyListTest, IndexOutOfBoundsThrowsAndChangesNothing) {
    List.Add(&A);
    // Each index-taking call, including one with a negative index, throws std::out_of_range and
    // leaves the one item in place.
    EXPECT_THROW(List.Items(1), std::out_of_range);
    EXPECT_THROW(List.Insert(2, &B), std::out_of_range);
    EXPECT_THROW(List.Delete(-1), std::out_of_range);
    EXPECT_THROW(List.Move(0, 1), std::out_of_range);
    EXPECT_THROW(List.Exchange(0, 1), std::out_of_range);
    EXPECT_EQ(List.Count(), 1);
    EXPECT_EQ(List.Items(0), &A);
}

TEST_F(TNotifyListTest, DestructionReportsTheRemainingItemsAsDeleted) {
    std::vector<TEvent> events;
    {
        TNotifyList<int> list;
        list.OnNotify = [&events](int* item, TListNotification action) {
            events.emplace_back(item, action);
        };
        list.Add(&A);
    }
    EXPECT_EQ(events.back(), TEvent(&A, TListNotification::lnDeleted));
}

} // namespace
