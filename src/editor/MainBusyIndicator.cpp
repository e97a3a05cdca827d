#include "editor/MainBusyIndicator.h"

#include "editor/MainFrm.h"
#include "platform/ui/Pointers.h"

void MainBusyIndicator::Begin() {
    ui::BeginHourglass();
    if (depth++ > 0) return;
    window.ProgressPic->show();
    // The work runs on this thread, so the panel must reach the screen before it starts.
    window.ProgressPic->repaint();
}

void MainBusyIndicator::End() {
    ui::EndHourglass();
    if (depth == 0 || --depth > 0) return;
    window.ProgressPic->hide();
}
