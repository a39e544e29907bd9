/*
 * Tests the task list's row operations: moving selected rows up or down as blocks, finding
 * neighbours and swapping tasks by pointer, clearing selection and focus marks, collecting
 * selected tasks, and removing or deleting tasks. Each test builds a fresh five-task list with
 * MakeList and reads the order back as a string of titles with Order, so an expected order such as
 * "BADCE" can be compared directly.
 */
#include "project/AxTaskList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace loopconv;

namespace {

// Five tasks "A".."E"; the rows named in `selected` are selected.
TAxTaskList MakeList(const std::string& selected) {
    TAxTaskList list;
    for (const char name : std::string("ABCDE")) {
        auto task = std::make_unique<TAxTask>();
        task->Title = std::string(1, name);
        // Each title is one letter, so a task is selected when its letter appears anywhere in
        // `selected`; an empty string selects none.
        task->Selected = selected.find(name) != std::string::npos;
        list.Add(std::move(task));
    }
    return list;
}

// With one-letter titles the joined string is the row order, "ABCDE" before any move.
std::string Order(const TAxTaskList& list) {
    std::string order;
    for (const auto& task : list)
        order += task->Title;
    return order;
}

} // namespace

TEST(AxProjTaskList, MovingSelectedRows) {
    struct TCase {
        const char* Selected;
        bool Up;
        const char* Expected;
    };
    // For "BD" up, B swaps with A and D with C, giving "BADCE"; for "ACE" up, A is already at the
    // top and stays, while C and E each pass the unselected row above them.
    const TCase cases[] = {
        {"BD", true, "BADCE"},  // rows 2 and 4 of five up
        {"BD", false, "ACBED"}, // and down
        {"BC", true, "BCADE"},  // a block moves as one
        {"AB", true, "ABCDE"},  // a block at the top stays
        {"DE", false, "ABCDE"}, // a block at the bottom stays
        {"ACE", true, "ACBED"}, // the first stays, the others pass their neighbour
        {"", true, "ABCDE"},
    };
    for (const TCase& c : cases) {
        TAxTaskList list = MakeList(c.Selected);
        if (c.Up)
            list.MoveSelectedUp();
        else
            list.MoveSelectedDown();
        EXPECT_EQ(Order(list), c.Expected) << c.Selected << (c.Up ? " up" : " down");
    }
}

TEST(AxProjTaskList, NeighboursAndExchangeByIdentity) {
    TAxTaskList list = MakeList("");
    TAxTask* a = list.Items(0);
    TAxTask* e = list.Items(4);
    TAxTask outsider;
    EXPECT_EQ(list.NextTask(a), list.Items(1));
    EXPECT_EQ(list.NextTask(e), nullptr);
    EXPECT_EQ(list.PrevTask(a), nullptr);
    EXPECT_EQ(list.PrevTask(e), list.Items(3));
    // A task that the list does not hold has no neighbours, so both lookups give null.
    EXPECT_EQ(list.NextTask(&outsider), nullptr);
    EXPECT_EQ(list.PrevTask(&outsider), nullptr);

    list.Exchange(a, e);
    EXPECT_EQ(Order(list), "EBCDA");
    // Exchanging with a task that is not in the list leaves the order unchanged.
    list.Exchange(a, &outsider);
    EXPECT_EQ(Order(list), "EBCDA");
}

TEST(AxProjTaskList, MarksAndSelectionCollection) {
    TAxTaskList list = MakeList("BE");
    // Focus is set on an unselected task so that CollectSelected must skip it and ClearMarks must
    // reset both flags.
    list.Items(2)->Focused = true;
    list.CollectSelected();
    // Selected tasks are collected in row order, B before E.
    ASSERT_EQ(list.SelectedTasks().size(), 2u);
    EXPECT_EQ(list.SelectedTasks()[0]->Title, "B");
    EXPECT_EQ(list.SelectedTasks()[1]->Title, "E");

    list.ClearMarks();
    for (const auto& task : list) {
        EXPECT_FALSE(task->Selected);
        EXPECT_FALSE(task->Focused);
    }
    list.CollectSelected();
    EXPECT_TRUE(list.SelectedTasks().empty());
}

TEST(AxProjTaskList, DeletingFreesAndForgetsTheTask) {
    TAxTaskList list = MakeList("C");
    list.CollectSelected();
    // The removed task is freed, so Remove must also drop it from the collected selection.
    list.Remove(list.Items(2));
    EXPECT_EQ(Order(list), "ABDE");
    EXPECT_TRUE(list.SelectedTasks().empty()) << "no pointer to a freed task stays";
    list.Delete(0);
    EXPECT_EQ(Order(list), "BDE");
    // Three tasks remain after the two removals, so index 3 is past the end.
    EXPECT_THROW(list.Delete(3), std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}
