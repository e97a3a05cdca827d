/*
 * Simulates child programs on a clock that no real time moves. Start turns the next plan into a
 * Child with an end time; Wait and Sleep both go through AdvanceTo, which ends due children in
 * time order and runs their AtEnd.
 */
#include "ManualProcesses.h"

#include <algorithm>

class ManualProcesses::Running : public platform::RunningProgram {
public:
    Running(ManualProcesses& processes, std::shared_ptr<Child> child)
        : processes(processes), child(std::move(child)) {}

    platform::WaitResult Wait(int timeoutMs) override {
        // Stops at whichever comes first: at 100 ms, a child ending at 130 is seen to end with a
        // timeout of 50, while a timeout of 20 leaves the clock at 120 and gives TimedOut.
        processes.AdvanceTo(std::min(child->EndsAtMs, processes.now + timeoutMs));
        if (!child->Ended) return platform::WaitResult::TimedOut;
        return child->WaitError == 0 ? platform::WaitResult::Ended : platform::WaitResult::Failed;
    }
    platform::ExitStatus Status() const override { return {}; }
    int WaitError() const override { return child->WaitError; }

private:
    ManualProcesses& processes;
    std::shared_ptr<Child> child;
};

void ManualProcesses::Expect(Plan plan) { plans.push_back(std::move(plan)); }

std::unique_ptr<platform::RunningProgram> ManualProcesses::Start(const std::string& program,
                                                                 const std::vector<std::string>& arguments,
                                                                 int& error) {
    Started.push_back({program, arguments});
    Plan plan;
    // A plan is used up even when it makes the start fail.
    if (!plans.empty()) {
        plan = std::move(plans.front());
        plans.erase(plans.begin());
    }
    error = plan.StartError;
    if (error != 0) return nullptr;
    auto child = std::make_shared<Child>(Child{now + plan.RunsForMs, std::move(plan.AtEnd), plan.WaitError});
    children.push_back(child);
    // A program with no running time ends here, its AtEnd done before Start returns.
    AdvanceTo(now);
    return std::make_unique<Running>(*this, child);
}

void ManualProcesses::Sleep(int ms) { AdvanceTo(now + ms); }

void ManualProcesses::AdvanceTo(long long ms) {
    for (;;) {
        std::shared_ptr<Child> next;
        // Searched afresh each round, since AtEnd may start more programs; of equal end times, the
        // earlier start goes first.
        for (const std::shared_ptr<Child>& child : children) {
            if (!child->Ended && child->EndsAtMs <= ms && (!next || child->EndsAtMs < next->EndsAtMs))
                next = child;
        }
        if (!next) break;
        now = std::max(now, next->EndsAtMs);
        // Set before AtEnd runs, so that a nested advance cannot end the same child twice.
        next->Ended = true;
        if (next->AtEnd) next->AtEnd();
    }
    now = std::max(now, ms);
}
