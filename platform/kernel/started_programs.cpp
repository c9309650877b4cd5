/*
 * Keeps a mutex-guarded map from process id to show state, in which remembering replaces an
 * earlier entry and taking or forgetting removes it.
 */
#include "kernel/started_programs.h"

#include <mutex>
#include <unordered_map>

namespace {

struct ShowStates {
    std::mutex mutex;
    std::unordered_map<pid_t, int> states;
};

// Never deleted, so threads still running during static destruction can use it.
ShowStates& show_states()
{
    static ShowStates* states = new ShowStates;
    return *states;
}

} // namespace

void remember_show_state(pid_t pid, int state)
{
    ShowStates& table = show_states();
    std::lock_guard lock(table.mutex);
    table.states[pid] = state;
}

bool take_show_state(pid_t pid, int* state)
{
    ShowStates& table = show_states();
    std::lock_guard lock(table.mutex);
    auto it = table.states.find(pid);
    if (it == table.states.end())
        return false;
    // A null `state` still uses up the entry.
    if (state)
        *state = it->second;
    table.states.erase(it);
    return true;
}

void forget_show_state(pid_t pid)
{
    ShowStates& table = show_states();
    std::lock_guard lock(table.mutex);
    table.states.erase(pid);
}
