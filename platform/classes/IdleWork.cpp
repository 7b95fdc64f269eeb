// The idle task registry: Add → (the application's Idle) RunSlices → each task's slice → Remove.
#include "platform/classes/IdleWork.h"

#include <algorithm>
#include <vector>

namespace vesk {

namespace {
struct TEntry {
    uint64_t Id;
    TIdleTask Task;
};
std::vector<TEntry>& Tasks() {
    static std::vector<TEntry> tasks;
    return tasks;
}
uint64_t NextId = 0;
}  // namespace

uint64_t TIdleWork::Add(TIdleTask Task) {
    Tasks().push_back({++NextId, std::move(Task)});
    return NextId;
}

void TIdleWork::Remove(uint64_t Id) {
    auto& tasks = Tasks();
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [Id](const TEntry& e) { return e.Id == Id; }), tasks.end());
}

bool TIdleWork::Pending() { return !Tasks().empty(); }

void TIdleWork::RunSlices() {
    // A slice may add or remove tasks (its own included): run by id, over a copy of the ids.
    std::vector<uint64_t> ids;
    for (const TEntry& e : Tasks()) ids.push_back(e.Id);
    for (uint64_t id : ids) {
        auto& tasks = Tasks();
        auto it = std::find_if(tasks.begin(), tasks.end(), [id](const TEntry& e) { return e.Id == id; });
        if (it == tasks.end()) continue;
        TIdleTask task = it->Task;  // the slice may remove its entry while it runs
        bool more = false;
        try {
            more = task();
        } catch (...) {
            Remove(id);
            throw;
        }
        if (!more) Remove(id);
    }
}

}  // namespace vesk
