// Draws the main window with a small painted song, and again with the busy panel up, and saves both as
// PNG files, for looking at the window without starting the whole program. Runs off screen.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "core/BusyIndicator.h"
#include "core/SongModel.h"
#include "editor/MainFrm.h"
#include "platform/System.h"

namespace {

struct Stroke {
    int Track;
    int First;
    int Last;
    int32_t Value;
};

void PaintDemoSong() {
    NewSong();
    constexpr int TRACKS = 4;
    CurrentSong.NumTracks = TRACKS;
    CurrentSong.NumCells = 640;
    CurrentSong.Tracks.assign(TRACKS + 1, TrackInfo{});
    for (int t = 1; t <= TRACKS; ++t) InitTrack(t);
    CurrentSong.Tracks[3].Kind = TRACK_RECORDED;
    CurrentSong.Title = "Sunny Morning";
    const Stroke strokes[] = {{1, 1, 40, CELL_BRUSH},  {1, 60, 140, CELL_BRUSH},  {2, 17, 96, CELL_BRUSH},
                              {3, 30, 70, CELL_BRUSH}, {4, 100, 230, CELL_BRUSH}, {2, 50, 58, CELL_ERASER}};
    for (const Stroke& s : strokes) {
        for (int c = s.First; c <= s.Last; ++c) CurrentSong.Tracks[s.Track].Cells[c] = s.Value;
    }
}

bool Save(MainFrm& window, const QString& folder, const char* name) {
    const QString path = folder + "/" + name;
    if (window.grab().save(path)) return true;
    std::fprintf(stderr, "window-shot: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-shot <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // Settings and library lookups go to a scratch folder, so a real installation is never touched.
    QTemporaryDir scratch;
    platform::SetProgramFolder(scratch.path().toStdString());
    platform::SetTempPath(scratch.path().toStdString() + "/");

    PaintDemoSong();
    MainFrm::SetBackgroundSeed(7);
    MainFrm window;
    window.resize(1000, 600);
    window.show();
    window.UpdateSongTitle();
    window.DrawTracksAll();
    bool saved = Save(window, folder, "main.png");
    {
        BusyScope busy;
        saved = Save(window, folder, "busy.png") && saved;
    }
    return saved ? 0 : 1;
}
