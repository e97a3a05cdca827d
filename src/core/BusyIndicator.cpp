#include "core/BusyIndicator.h"

#include <atomic>
#include <thread>

namespace {
BusyIndicator* current = nullptr;
int depth = 0;
// Work shared out to other threads pulses from whichever thread runs it; only the busy thread's pulses
// reach the window.
std::atomic<std::thread::id> busyThread;
}  // namespace

void SetBusyIndicator(BusyIndicator* indicator) { current = indicator; }

void BusyPulse() {
    if (current != nullptr && std::this_thread::get_id() == busyThread.load()) current->Pulse();
}

BusyScope::BusyScope() {
    if (depth++ == 0) busyThread = std::this_thread::get_id();
    if (current != nullptr) current->Begin();
}

BusyScope::~BusyScope() {
    if (current != nullptr) current->End();
    if (--depth == 0) busyThread = std::thread::id();
}
