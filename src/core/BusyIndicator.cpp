#include "core/BusyIndicator.h"

namespace {
BusyIndicator* current = nullptr;
}

void SetBusyIndicator(BusyIndicator* indicator) { current = indicator; }

BusyScope::BusyScope() {
    if (current != nullptr) current->Begin();
}

BusyScope::~BusyScope() {
    if (current != nullptr) current->End();
}
