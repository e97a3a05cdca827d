/*
 * Checks the picture grid shared by the star and beat libraries: where it places items, how it
 * frames them, and what clicks, scrolling and the move menu do. Most tests fill a StarLibrary in
 * memory, show it in a grid through StarGrid, and then read pixels, labels and the library's
 * SelIndex. Grid and library share state: a click or move changes the library, while a test that
 * sets SelIndex itself must ask for a refresh before the grid shows it. The last two tests also
 * work with library folders, for loading a beat and for the saved sort order.
 */
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "LibraryFolders.h"
#include "NamedControls.h"
#include "ScriptedDialogs.h"
#include "TestFolder.h"
#include "core/Startup.h"
#include "kit/ClassicScrollBar.h"
#include "kit/PictureBox.h"
#include "kit/SkinLabel.h"
#include "library/GridKinds.h"
#include "library/PictureGrid.h"
#include "librarymodel/BeatLibrary.h"
#include "librarymodel/StarLibrary.h"

namespace {
// These colours have the blue byte first, as Point returns them, so 0xFF0000 is blue here and
// 0x0000FF is red.
constexpr uint32_t GRID_BACK = 0xE0E0E0;
constexpr uint32_t BLUE = 0xFF0000;
constexpr uint32_t DARK_RED = 0x0000C0;
constexpr uint32_t RED = 0x0000FF;
constexpr int LEFT = 1;
constexpr int RIGHT = 2;

// A distinct colour per item (blue byte first, as the grid reports pixels).
uint32_t ItemColour(int32_t index) { return 0x102030u + static_cast<uint32_t>(index); }

void FillStars(StarLibrary& stars, int32_t count, int32_t factoryIndex = 0) {
    stars.ItemCount = count;
    // Items are numbered from 1, so slot 0 is only a filler. For the same reason a factoryIndex of
    // 0 matches no item and leaves every star as the user's own.
    stars.StarItems.assign(static_cast<size_t>(count) + 1, StarInfo{});
    for (int32_t i = 1; i <= count; ++i) {
        StarInfo& star = stars.StarItems[i];
        star.Name = "star" + std::to_string(i);
        star.CreatedBy = i == factoryIndex ? "Quorvel" : "Ann";
        // Converted to red-first order for the picture, so that the grid later reports exactly
        // ItemColour(i). The picture is 16 pixels wide, half the size of a grid place, which makes
        // it visible whether it was stretched.
        star.Picture = Picture::Filled(16, 16, RgbFromBgr(ItemColour(i)));
    }
}

std::vector<std::string> Names(const LibraryModel& library) {
    std::vector<std::string> names;
    for (int32_t i = 1; i <= library.ItemCount; ++i) names.push_back(library.ItemName(i));
    return names;
}

}  // namespace

class PictureGridTest : public QObject {
    Q_OBJECT

private:
    struct StarGrid {
        // The order of these members matters: they are destroyed in reverse, so the grid goes
        // before the library and the window it was built on.
        QWidget window;
        StarLibrary stars;
        std::unique_ptr<PictureGrid> grid;

        explicit StarGrid(int32_t count, int32_t selIndex = 0, int32_t factoryIndex = 0) {
            FillStars(stars, count, factoryIndex);
            // Set before ShowNewList so that the first drawing already shows the selection. 0
            // means nothing is selected.
            stars.SelIndex = selIndex;
            grid = std::make_unique<PictureGrid>(&window, stars, StarGridKind(stars));
            grid->ShowNewList();
        }
        int64_t Pixel(int x, int y) const { return grid->ShowAllPic->Point(x, y); }
    };

private slots:
    void everyControlOfTheGridIsNamed() {
        StarGrid g(3);
        g.window.setWindowTitle("Stars");
        QVERIFY2(ui::UnnamedWidgets(g.window).empty(), qPrintable(UnnamedControls(g.window)));
    }

    void gridIs237PixelsHighInside() {
        StarGrid g(1);
        // 237 is just enough for six rows: the sixth starts at y 5 + 5 * 40 = 205, and its 32
        // pixels end at 236.
        QCOMPARE(g.grid->ShowAllPic->ScaleHeight(), 237);
        QCOMPARE(g.grid->ShowAllPic->ScaleWidth(), 482);
    }

    void itemsFillRowsOfTwelve() {
        StarGrid g(13);
        // Places are 40 pixels apart and start at 5. Item 12 is at x 5 + 11 * 40 = 445, and item
        // 13 starts the second row at y 45.
        const struct { int32_t index, x, y; } cases[] = {{1, 5, 5}, {2, 45, 5}, {12, 445, 5}, {13, 5, 45}};
        for (const auto& c : cases) {
            QCOMPARE(g.grid->PosX[c.index], c.x);
            QCOMPARE(g.grid->PosY[c.index], c.y);
            QCOMPARE(g.Pixel(c.x, c.y), int64_t{ItemColour(c.index)});
            // The far corner of the 32-pixel place has the item's colour too, so the 16-pixel
            // picture is stretched to fill it.
            QCOMPARE(g.Pixel(c.x + 31, c.y + 31), int64_t{ItemColour(c.index)});
        }
        // This would be the place of item 15, which a list of 13 does not have.
        QCOMPARE(g.Pixel(85, 45), int64_t{GRID_BACK});
    }

    void framesShowFactoryItemsAndTheSelection() {
        // Item 2 is selected and item 3 is the factory item. Item 1's picture covers 5 to 36, so
        // its outline lies at 4 and 37, and 3 is background again.
        StarGrid g(3, 2, 3);
        // An own item: a one-pixel dark red outline.
        QCOMPARE(g.Pixel(4, 4), int64_t{DARK_RED});
        QCOMPARE(g.Pixel(37, 37), int64_t{DARK_RED});
        QCOMPARE(g.Pixel(3, 3), int64_t{GRID_BACK});
        // A factory item: blue.
        QCOMPARE(g.Pixel(84, 4), int64_t{BLUE});
        // The selected item: a ring five pixels wide around the picture.
        for (auto [x, y] : {std::pair{40, 0}, std::pair{44, 4}, std::pair{77, 37}, std::pair{60, 2}})
            QCOMPARE(g.Pixel(x, y), int64_t{DARK_RED});
        QCOMPARE(g.Pixel(45, 5), int64_t{ItemColour(2)});
        QCOMPARE(g.Pixel(76, 36), int64_t{ItemColour(2)});
    }

    void panelShowsTheSelectedItem() {
        StarGrid g(3, 2);
        QCOMPARE(g.grid->NmLbl->text(), QString("star2"));
        QCOMPARE(g.grid->DetailLbl->text(), QString("By: Ann"));
        QCOMPARE(g.grid->ChoosenPic->Point(0, 0), int64_t{ItemColour(2)});
        // Unlike the grid, the panel shows the picture at its own size: (20, 20) lies outside the
        // 16 pixels and keeps the grey background.
        QCOMPARE(g.grid->ChoosenPic->Point(20, 20), int64_t{0xC0C0C0});

        // Changing the library directly does not notify the grid, so it has to be refreshed by
        // hand.
        g.stars.SelIndex = 0;
        g.grid->RefreshShowAllPic();
        QCOMPARE(g.grid->NmLbl->text(), QString("No star is selected, Please select one"));
        QCOMPARE(g.grid->DetailLbl->text(), QString(""));
        QCOMPARE(g.grid->ChoosenPic->Point(0, 0), int64_t{0xC0C0C0});
    }

    void scrollBarRangeFollowsTheRowsOutOfView() {
        // The expected maximum is the number of rows minus 4, but at least 1: 61 items make 6 rows
        // and so 2. The bar is enabled from the fifth row on, which 49 items are the first to
        // need.
        const struct {
            int32_t count;
            bool enabled;
            int max;
        } cases[] = {{1, false, 1}, {48, false, 1}, {49, true, 1},
                     {60, true, 1}, {61, true, 2},  {72, true, 2}};
        for (const auto& c : cases) {
            StarGrid g(c.count);
            QCOMPARE(g.grid->VScroll1->isEnabled(), c.enabled);
            QCOMPARE(g.grid->VScroll1->Max(), c.max);
        }
    }

    void scrollingMovesTheRowsUp() {
        StarGrid g(72);
        QCOMPARE(g.Pixel(5, 205), int64_t{ItemColour(61)});
        g.grid->VScroll1->SetValue(2);
        QCOMPARE(g.grid->TopRow, 2);
        // Positions shift by 40 for each row scrolled, so a row above the view has negative ones:
        // 5 - 40 = -35. Item 13 takes the place item 1 had, 45 - 40 = 5.
        QCOMPARE(g.grid->PosY[1], -35);
        QCOMPARE(g.grid->PosY[13], 5);
        QCOMPARE(g.Pixel(5, 5), int64_t{ItemColour(13)});
        // Nothing of the first row is left at the top.
        QCOMPARE(g.Pixel(5, 0), int64_t{GRID_BACK});
        // Showing a list anew goes back to the first row, and the scroll bar has to follow.
        g.grid->ShowNewList();
        QCOMPARE(g.grid->TopRow, 1);
        QCOMPARE(g.grid->VScroll1->Value(), 1);
        QCOMPARE(g.Pixel(5, 5), int64_t{ItemColour(1)});
    }

    void onlyWhollyVisiblePicturesAreDrawnAndHit() {
        StarGrid g(72);
        // At 230 pixels the box is shorter than the 237 that the sixth row needs. Item 61 keeps
        // its calculated position but is neither drawn nor selectable, even though the click at
        // (10, 210) lies within its place.
        g.grid->ShowAllPic->SetSize(486, 230);
        g.grid->RefreshShowAllPic();
        QCOMPARE(g.grid->PosY[61], 205);
        QCOMPARE(g.Pixel(5, 205), int64_t{GRID_BACK});
        g.grid->ShowAllPic_MouseDown(LEFT, 0, 10, 210);
        QCOMPARE(g.stars.SelIndex, 0);
    }

    void clicksSelectAndPlayOrOpenTheMenu() {
        StarGrid g(5);
        QSignalSpy plays(g.grid.get(), &PictureGrid::PlaySelected);
        // The cases run in turn on one grid, so selection and play count carry over from case to
        // case. Item 3 accepts clicks from (85, 5) to (117, 37), one pixel past its picture. Only
        // the left button plays and only the right one opens the menu. Button 4 just selects, and
        // a click in a gap such as x 40 or 160 does none of these.
        const struct {
            int button;
            float x, y;
            int32_t selIndex;
            int playsAfter;
            bool menu;
        } cases[] = {
            {LEFT, 85, 5, 3, 1, false},   {LEFT, 117, 37, 3, 2, false}, {LEFT, 40, 20, 3, 2, false},
            {RIGHT, 40, 20, 3, 2, false}, {RIGHT, 125, 10, 4, 2, true}, {4, 5, 5, 1, 2, false},
            {LEFT, 160, 5, 1, 2, false},  {LEFT, 165, 5, 5, 3, false},
        };
        for (const auto& c : cases) {
            g.grid->ShowAllPic_MouseDown(c.button, 0, c.x, c.y);
            QCOMPARE(g.stars.SelIndex, c.selIndex);
            QCOMPARE(plays.count(), c.playsAfter);
            QCOMPARE(g.grid->PopPosiMnu->isVisible(), c.menu);
            // Closed again so that the next case does not find a menu left open by this one.
            g.grid->PopPosiMnu->hide();
        }
    }

    void clickBetweenPicturesStillRedraws() {
        StarGrid g(2, 1);
        // A black patch painted straight onto the grid serves as a probe: it disappears only if
        // the click, which hits no picture, makes the grid draw itself again.
        g.grid->ShowAllPic->FillBox(100, 100, 110, 110, 0);
        g.grid->ShowAllPic_MouseDown(LEFT, 0, 40, 20);
        QCOMPARE(g.Pixel(105, 105), int64_t{GRID_BACK});
    }

    void moveMenuExchangesWithTheNeighbour() {
        // Moves 0 to 3 exchange the item with the one at index - 12, + 12, - 1 and + 1, that is
        // up, down, left and right. Left and right cross row ends, as 12 to 13 shows. A partner
        // outside 1 to 25 leaves the list as it was: 5 - 12 is below 1 and 14 + 12 = 26 is too
        // high.
        const struct {
            int32_t selIndex;
            int move;
            int32_t after;
        } cases[] = {
            {12, 3, 13}, {13, 2, 12}, {5, 0, 5},   {17, 0, 5}, {13, 1, 25},
            {14, 1, 14}, {1, 2, 1},   {25, 3, 25}, {0, 3, 0},
        };
        for (const auto& c : cases) {
            StarGrid g(25, c.selIndex);
            // Both names are taken before the move. If no move is possible the two indexes are
            // equal, and the checks below then confirm that the item stayed where it was.
            const std::string moved = c.selIndex >= 1 ? g.stars.ItemName(c.selIndex) : "";
            const std::string displaced = c.after >= 1 ? g.stars.ItemName(c.after) : "";
            g.grid->MoveMnu_Click(c.move);
            QCOMPARE(g.stars.SelIndex, c.after);
            if (c.after >= 1) QCOMPARE(g.stars.ItemName(c.after), moved);
            if (c.selIndex >= 1) QCOMPARE(g.stars.ItemName(c.selIndex), displaced);
        }
    }

    void movedItemIsRedrawnAndSelected() {
        StarGrid g(13, 12);
        // Triggers the menu entry itself instead of calling MoveMnu_Click, so the connection
        // between them is tested as well.
        g.grid->MoveMnu[3]->trigger();
        QCOMPARE(g.stars.SelIndex, 13);
        QCOMPARE(g.Pixel(5, 45), int64_t{ItemColour(12)});
        QCOMPARE(g.Pixel(0, 40), int64_t{DARK_RED});
        QCOMPARE(g.Pixel(445, 5), int64_t{ItemColour(13)});
        QCOMPARE(g.grid->NmLbl->text(), QString("star12"));
    }

    void emptyLibraryExplainsWhatIsMissing() {
        StarGrid g(0);
        QSignalSpy notes(g.grid.get(), &PictureGrid::NoteChanged);
        // The first drawing happened before the spy existed, so this refresh accounts for the
        // single note that is expected.
        g.grid->RefreshShowAllPic();
        QCOMPARE(notes.count(), 1);
        QCOMPARE(notes.at(0).at(0).toString(), QString("No star file found"));
        QCOMPARE(g.grid->NmLbl->text(), QString("[none]"));
        QCOMPARE(g.grid->DetailLbl->text(), QString("By: "));
        const QImage drawn = g.grid->ShowAllPic->Image();
        int redPixels = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) redPixels += g.Pixel(x, y) == RED;
        // Looks for the message painted in the grid by counting its pure red pixels, which does
        // not depend on the exact shape of the letters. The dark red of the frames is a different
        // value and is not counted.
        QVERIFY(redPixels > 100);
    }

    void beatGridShowsDurationAndProtection() {
        TestFolder folder;
        LibraryFolders libraryFolders;
        ScriptedDialogs dialogs;
        QWidget window;
        BeatLibrary beats;
        beats.ItemCount = 2;
        beats.BeatItems.assign(3, BeatInfo{});
        beats.BeatItems[1].Name = "drum";
        beats.BeatItems[1].Loaded = true;
        beats.BeatItems[1].Wave.Edit().SampleRate = 22050;
        // 55125 frames at 22050 per second last 2.5 seconds, the text expected in the panel.
        beats.BeatItems[1].Wave.Edit().Length = 55125;
        beats.BeatItems[2].Name = "missing";
        beats.IsProtected = {false, true, false};
        beats.SelIndex = 1;
        PictureGrid grid(&window, beats, BeatGridKind(beats));
        grid.ShowNewList();
        QCOMPARE(grid.DetailLbl->text(), QString("2.5 Sec"));
        QCOMPARE(grid.ShowAllPic->Point(4, 4), int64_t{BLUE});
        // 44 - 40 is 4, the corner of the outline around item 2, which stands beside item 1 in the
        // same row.
        QCOMPARE(grid.ShowAllPic->Point(44, 44 - 40), int64_t{DARK_RED});
        grid.ShowAllPic_MouseDown(LEFT, 0, 50, 10);
        // Selecting an item loads it on demand. The fresh library has no file called "missing",
        // yet the item still counts as loaded and shows a duration of zero.
        QVERIFY(beats.BeatItems[2].Loaded);
        QCOMPARE(grid.DetailLbl->text(), QString("0.0 Sec"));
        grid.MoveMnu_Click(2);
        // The protection flags have to travel with the beats: moving item 2 to the left puts the
        // protected drum at index 2.
        QCOMPARE(beats.IsProtected, (std::vector<bool>{false, false, true}));
        beats.SelIndex = 0;
        grid.RefreshShowAllPic();
        QCOMPARE(grid.NmLbl->text(), QString("[none]"));
        QCOMPARE(grid.DetailLbl->text(), QString(" "));
    }

    void movesReachTheOrderFileOnlyWhenSaved() {
        TestFolder folder;
        LibraryFolders libraryFolders;
        for (const char* name : {"a", "b", "c"}) {
            folder.Write(std::string("Zubi/Stars/") + name + ".QvSta", "[General]\r\nCreatedBy=Ann\r\n");
            folder.Write(std::string("Zubi/Stars/") + name + ".bmp", "");
        }
        QWidget window;
        StarLibrary stars;
        stars.SelIndex = -1;
        stars.SelectName = "A";
        stars.LoadStarFiles("");
        PictureGrid grid(&window, stars, StarGridKind(stars));
        grid.ShowNewList();
        grid.MoveMnu_Click(3);
        // The move was not saved, so loading again brings back the order a, b, c.
        stars.LoadStarFiles("");
        QCOMPARE(Names(stars), (std::vector<std::string>{"a", "b", "c"}));
        // The selection follows the moved item from 1 to 2, so the second click moves the same
        // star on: a, b, c becomes b, a, c and then b, c, a.
        stars.SelIndex = 1;
        grid.MoveMnu_Click(3);
        grid.MoveMnu_Click(3);
        stars.SaveSortOrder();
        stars.LoadStarFiles("");
        QCOMPARE(Names(stars), (std::vector<std::string>{"b", "c", "a"}));
    }
};

QTEST_MAIN(PictureGridTest)
#include "PictureGridTest.moc"
