#include "app/ComposerProgram.h"

#include <malloc.h>

#include <QSemaphore>
#include <QThreadPool>
#include <cstdlib>
#include <iostream>

#include "app/ComposerMain.h"
#include "app/StartHeadroom.h"
#include "core/Helpers.h"
#include "core/SoundMemory.h"
#include "editor/MainFrm.h"
#include "kit/GuardedApplication.h"
#include "platform/RunTimeError.h"
#include "playback/PlayMod.h"
#include "qtdesktop/QtDialogs.h"
#include "qtdesktop/QtHelp.h"
#include "qtdesktop/QtPictureReader.h"
#include "qtdesktop/QtShell.h"
#include "services/Dialogs.h"
#include "sound/RenderWorkers.h"
#include "soundserver/ClientConfiguration.h"
#include "soundserver/ServerCaptureSystem.h"
#include "soundserver/ServerSoundSystem.h"

namespace {

// Each heap of the C library reserves 64 MB of address space, and by default every thread that allocates
// gets one of its own. The render workers share a few: their sounds live in the sound pages anyway.
constexpr int MALLOC_ARENAS = 2;
// Qt fills large areas on threads of its global pool and waits for them without a time limit.
constexpr int PAINT_THREADS = 2;
constexpr int PAINT_THREADS_WAIT_MS = 5000;

// Before any thread starts: both settings are read by threads made later.
void KeepProcessLean() {
    mallopt(M_ARENA_MAX, MALLOC_ARENAS);
    services::UseLeanClientConfiguration();
}

// A pool thread that cannot be made (no room for its stack) would leave the window waiting for a fill
// for ever: the pool's threads are made now, while that can still be told, and kept for good.
bool StartPaintThreads() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(PAINT_THREADS);
    pool->setExpiryTimeout(-1);
    QSemaphore started;
    QSemaphore go;
    for (int i = 0; i < PAINT_THREADS; ++i) {
        pool->start([&started, &go] {
            started.release();
            go.acquire();
        });
    }
    const bool all = started.tryAcquire(PAINT_THREADS, PAINT_THREADS_WAIT_MS);
    // Runs that never started are dropped; the ones that did end now.
    pool->clear();
    go.release(PAINT_THREADS);
    pool->waitForDone(PAINT_THREADS_WAIT_MS);
    return all;
}

std::unique_ptr<MainFrm> StartWindow() {
    if (StartPaintThreads()) return Main();
    EndStart(NO_MEMORY_TO_START);
    return nullptr;
}

int RunWithServices() {
    services::QtDialogs dialogs;
    services::SetDialogs(&dialogs);
    services::QtShell shell;
    services::SetShell(&shell);
    services::QtHelp help(OpenWithShell);
    services::SetHelp(&help);
    platform::QtPictureReader pictureReader;
    platform::SetPictureReader(&pictureReader);
    services::ServerSoundSystem soundSystem;
    services::SetSoundSystem(&soundSystem);
    services::ServerCaptureSystem captureSystem;
    services::SetCaptureSystem(&captureSystem);
    const std::unique_ptr<MainFrm> window = StartWindow();
    const int status = window != nullptr ? QApplication::exec() : EXIT_FAILURE;
    // The player and its sound buffers go before the sound system and the application object.
    ReleasePlayDll();
    services::SetCaptureSystem(nullptr);
    services::SetSoundSystem(nullptr);
    platform::SetPictureReader(nullptr);
    services::SetHelp(nullptr);
    services::SetShell(nullptr);
    services::SetDialogs(nullptr);
    return status;
}

}  // namespace

int RunComposer(int argc, char* argv[]) {
    KeepProcessLean();
    // Told now, on the terminal, rather than by a window system that cannot start or by a window that
    // stops half drawn.
    if (const std::string shortfall = StartShortfall(); !shortfall.empty()) {
        std::cerr << shortfall << std::endl;
        return EXIT_FAILURE;
    }
    try {
        StartRenderWorkers();
        KeepSoundPagesTrimmed();
    } catch (const std::exception& error) {
        // A thread or the memory for it could not be had: there is no window system yet to say so in.
        std::cerr << "The program cannot start: " << DescribeError(error) << std::endl;
        return EXIT_FAILURE;
    }
    GuardedApplication application(argc, argv);
    return RunWithServices();
}
