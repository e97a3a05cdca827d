/*
 * Measures programs by forking a pinned child for each run, catching its standard output through a
 * pipe and its resource usage through wait4. RunOn yields the text and usage of one run, Note
 * turns them into one sample per figure, and the samples gather in a table indexed by core choice
 * and program until PrintMedians reduces them after the last round.
 */
#include "RenderRounds.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "RunFigures.h"

namespace {

struct Measures {
    std::vector<double> RenderMs;
    std::vector<double> ProcessorMs;
    std::vector<double> Faults;
    std::vector<double> ResidentMiB;
};

struct Cores {
    const char* Name;
    cpu_set_t Set;
};

// The cores this tool may use, and the last of them alone.
std::vector<Cores> CoreChoices() {
    cpu_set_t all;
    CPU_ZERO(&all);
    // Starting from the process's own mask keeps any limit set on this tool: with cores 0, 1 and 5
    // allowed, the single core is 5.
    sched_getaffinity(0, sizeof all, &all);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int core = CPU_SETSIZE - 1; core >= 0; --core) {
        if (CPU_ISSET(core, &all)) {
            CPU_SET(core, &one);
            break;
        }
    }
    return {{"one core", one}, {"all cores", all}};
}

[[noreturn]] void StartChild(const std::string& program, const std::vector<std::string>& arguments,
                             const cpu_set_t& cores, int output) {
    // The mask survives execv and passes to the threads the program starts, so setting it here
    // covers the whole run.
    sched_setaffinity(0, sizeof cores, &cores);
    dup2(output, STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves the output buffer copied by fork unflushed,
    // which would otherwise put the parent's pending text into the pipe.
    _exit(127);
}

// What the program printed; its processor time and page faults go to usage.
std::string RunOn(const std::string& program, const std::vector<std::string>& arguments,
                  const cpu_set_t& cores, rusage& usage) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        StartChild(program, arguments, cores, pipeEnds[1]);
    }
    // While the parent holds a write end open, read never reports the end of the output.
    close(pipeEnds[1]);
    std::string output;
    char buffer[512];
    // Draining the pipe before waiting keeps a child with much output from blocking on a full
    // pipe.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    // Gives the usage of this child alone, not a sum over earlier runs. After a failed fork, usage
    // stays as the caller set it.
    if (child > 0) wait4(child, &status, 0, &usage);
    return output;
}

double Milliseconds(const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; }

void Note(Measures& measures, const std::string& output, const rusage& usage) {
    // A label missing from the output is recorded as -1.
    measures.RenderMs.push_back(Figure(output, "render time"));
    // User and system time are summed over the child's threads, so on several cores this can
    // exceed the render time.
    measures.ProcessorMs.push_back(Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime));
    measures.Faults.push_back(static_cast<double>(usage.ru_minflt));
    measures.ResidentMiB.push_back(Figure(output, "resident after render"));
}

// Ratios divide the first program's median by this one's: 200 ms against 100 ms prints x2.00, so
// above 1 means this program needs less.
void PrintMedians(const char* label, const Measures& m, const Measures& first) {
    std::printf("  %-10s render %7.1f ms (x%.2f)  processor %7.1f ms (x%.2f)  faults %6.0f (x%.2f)", label,
                Median(m.RenderMs), Median(first.RenderMs) / Median(m.RenderMs), Median(m.ProcessorMs),
                Median(first.ProcessorMs) / Median(m.ProcessorMs), Median(m.Faults),
                Median(first.Faults) / Median(m.Faults));
    if (Median(m.ResidentMiB) >= 0) std::printf("  resident after render %.1f MiB", Median(m.ResidentMiB));
    std::printf("\n");
}

}  // namespace

int CompareRenderRounds(int rounds, const std::vector<std::string>& programs,
                        const std::vector<std::string>& arguments) {
    const std::vector<Cores> choices = CoreChoices();
    // measures[choice][program]
    std::vector<std::vector<Measures>> measures(choices.size(), std::vector<Measures>(programs.size()));
    for (size_t p = 0; p < programs.size(); ++p) std::printf("program %zu: %s\n", p + 1, programs[p].c_str());
    for (int r = 0; r < rounds; ++r) {
        std::printf("round %2d:", r + 1);
        for (size_t c = 0; c < choices.size(); ++c) {
            std::printf("  %s", choices[c].Name);
            // Each round starts with another program, so none always runs right after the same one.
            for (size_t i = 0; i < programs.size(); ++i) {
                // With three programs, the second round (r = 1) runs them in the order 2, 3, 1.
                const size_t p = (i + static_cast<size_t>(r)) % programs.size();
                rusage usage{};
                // RunOn finishes before Note's body starts, so the usage Note reads by reference
                // is already filled.
                Note(measures[c][p], RunOn(programs[p], arguments, choices[c].Set, usage), usage);
                std::printf(" [%zu] %.1f ms", p + 1, measures[c][p].RenderMs.back());
            }
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("medians of %d rounds (x: program 1's median over this one's):\n", rounds);
    for (size_t c = 0; c < choices.size(); ++c) {
        std::printf("%s:\n", choices[c].Name);
        for (size_t p = 0; p < programs.size(); ++p)
            PrintMedians(("[" + std::to_string(p + 1) + "]").c_str(), measures[c][p], measures[c][0]);
    }
    return 0;
}
