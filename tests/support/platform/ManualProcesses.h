#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StandIn.h"
#include "platform/Process.h"

// Stands in for child programs and sleeping: records every start and keeps a clock that moves only when
// the code under test waits or sleeps. Each started program runs as the next plan says, else ends at
// once; every one ends with exit status 0. While alive it is the installed process service.
class ManualProcesses : public platform::ProcessService {
public:
    struct Plan {
        // errno the start fails with; 0 starts the program.
        int StartError = 0;
        // Clock time the program runs for.
        long long RunsForMs = 0;
        // What the program leaves behind; done when the clock reaches its end, waited for or not.
        std::function<void()> AtEnd;
        // errno the wait fails with once the program has ended; 0 lets the wait see it end.
        int WaitError = 0;
    };
    struct Launch {
        std::string Program;
        std::vector<std::string> Arguments;
        bool operator==(const Launch&) const = default;
    };

    ManualProcesses() = default;
    ManualProcesses(const ManualProcesses&) = delete;
    ManualProcesses& operator=(const ManualProcesses&) = delete;

    void Expect(Plan plan);
    std::unique_ptr<platform::RunningProgram> Start(const std::string& program,
                                                    const std::vector<std::string>& arguments,
                                                    int& error) override;
    void Sleep(int ms) override;

    long long NowMs() const { return now; }
    std::vector<Launch> Started;

private:
    struct Child {
        long long EndsAtMs;
        std::function<void()> AtEnd;
        int WaitError = 0;
        bool Ended = false;
    };
    class Running;

    // Moves the clock on, ending every program whose time has come on the way.
    void AdvanceTo(long long ms);

    std::vector<Plan> plans;
    std::vector<std::shared_ptr<Child>> children;
    long long now = 0;
    StandIn<platform::ProcessService> standIn{this, [] { return &platform::Processes(); },
                                              platform::SetProcesses};
};
