#include "core/BusyIndicator.h"

namespace {
BusyIndicator* current = nullptr;
}

void SetBusyIndicator(BusyIndicator* indicator) { current = indicator; }

void BusyPulse() {
    if (current != nullptr) current->Pulse();
}

BusyScope::BusyScope() {
    if (current != nullptr) current->Begin();
}

BusyScope::~BusyScope() {
    if (current != nullptr) current->End();
}
