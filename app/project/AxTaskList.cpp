/*
 * Owns the tasks in list order through unique_ptrs and offers bounds-checked access, removal,
 * swapping and neighbour lookup. Tasks are found by pointer identity, so two equal tasks are still
 * told apart. FSelectedTasks is a snapshot of the selected tasks that the move methods build and
 * walk. Delete and Clear empty it, so it keeps no pointer to a freed task. The move methods
 * reorder by swapping neighbours, and rows whose neighbour is also selected stay together.
 */
#include "project/AxTaskList.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace loopconv {

TAxTask* TAxTaskList::Items(int index) const {
    // A bad index throws std::out_of_range with the index in the message, instead of reading past
    // the vector.
    if (index < 0 || index >= Count())
        throw std::out_of_range("Task index out of bounds (" + std::to_string(index) + ")");
    return FItems[static_cast<size_t>(index)].get();
}

int TAxTaskList::IndexOf(const TAxTask* task) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == task)
            return static_cast<int>(i);
    return -1;
}

TAxTask& TAxTaskList::Add(std::unique_ptr<TAxTask> task) {
    FItems.push_back(std::move(task));
    return *FItems.back();
}

void TAxTaskList::Delete(int index) {
    // The index is checked before anything changes, so a bad index throws with the list untouched.
    Items(index); // range check
    FSelectedTasks.clear();
    FItems.erase(FItems.begin() + index);
}

void TAxTaskList::Remove(const TAxTask* task) {
    if (const int index = IndexOf(task); index >= 0)
        Delete(index);
}

void TAxTaskList::Clear() {
    FSelectedTasks.clear();
    FItems.clear();
}

void TAxTaskList::Exchange(const TAxTask* a, const TAxTask* b) {
    const int indexA = IndexOf(a);
    const int indexB = IndexOf(b);
    // If either task is not in the list, nothing happens.
    if (indexA < 0 || indexB < 0)
        return;
    std::swap(FItems[static_cast<size_t>(indexA)], FItems[static_cast<size_t>(indexB)]);
}

TAxTask* TAxTaskList::NextTask(const TAxTask* task) const {
    const int index = IndexOf(task);
    // The index >= 0 test stops an unknown task (index -1) from returning the first task as its
    // next one.
    return index >= 0 && index + 1 < Count() ? Items(index + 1) : nullptr;
}

TAxTask* TAxTaskList::PrevTask(const TAxTask* task) const {
    const int index = IndexOf(task);
    return index > 0 ? Items(index - 1) : nullptr;
}

void TAxTaskList::ClearMarks() {
    for (const auto& task : FItems) {
        task->Selected = false;
        task->Focused = false;
    }
}

void TAxTaskList::CollectSelected() {
    FSelectedTasks.clear();
    for (const auto& task : FItems)
        if (task->Selected)
            FSelectedTasks.push_back(task.get());
}

// Works top to bottom on a snapshot. With rows 2 and 3 selected, row 2 swaps with 1, then row 3
// finds the unselected old row 1 above it and swaps too, so the block moves up as one. A selected
// block already at rows 0 and 1 stays put.
void TAxTaskList::MoveSelectedUp() {
    CollectSelected();
    for (TAxTask* task : FSelectedTasks)
        if (TAxTask* prev = PrevTask(task); prev && !prev->Selected)
            Exchange(task, prev);
}

void TAxTaskList::MoveSelectedDown() {
    CollectSelected();
    // Works bottom to top, mirroring MoveSelectedUp, so a selected block moves down as one and a
    // block at the end stays.
    for (auto it = FSelectedTasks.rbegin(); it != FSelectedTasks.rend(); ++it)
        if (TAxTask* next = NextTask(*it); next && !next->Selected)
            Exchange(*it, next);
}

} // namespace loopconv
