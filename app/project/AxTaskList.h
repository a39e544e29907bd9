#pragma once

#include "project/AxTask.h"

#include <memory>
#include <vector>

namespace loopconv {

// The project's tasks in list order. Owns them: deleting or removing a task frees it.
class TAxTaskList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TAxTask* Items(int index) const;        // throws std::out_of_range
    int IndexOf(const TAxTask* task) const; // -1 when absent

    TAxTask& Add(std::unique_ptr<TAxTask> task);
    void Delete(int index);
    void Remove(const TAxTask* task); // nothing when absent
    void Clear();

    // Swaps two tasks found by identity; nothing when either is absent.
    void Exchange(const TAxTask* a, const TAxTask* b);
    TAxTask* NextTask(const TAxTask* task) const; // none when last or absent
    TAxTask* PrevTask(const TAxTask* task) const; // none when first or absent

    void ClearMarks();
    // Refills SelectedTasks with every task whose Selected is set, in list order.
    void CollectSelected();
    const std::vector<TAxTask*>& SelectedTasks() const { return FSelectedTasks; }
    // A contiguous selected block moves one place; at the list end it moves towards, it stays.
    void MoveSelectedUp();
    void MoveSelectedDown();

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<std::unique_ptr<TAxTask>> FItems;
    std::vector<TAxTask*> FSelectedTasks; // not owned
};

} // namespace loopconv
