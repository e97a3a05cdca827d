/*
 * Checks the pictures that ArtImage hands out by name and index: sizes, index ranges, flat
 * colours, transparency, pointer hot spots and seamless tiling. Many checks are Qt Test pairs: a
 * slot ending in _data fills a table, and the slot with the same name without that ending runs
 * once for each row and fetches the columns by name. A column name and type must therefore agree
 * in both halves. Other checks walk the list from ArtNames, so a picture added there is covered by
 * them without a change here.
 */
#include <QImage>
#include <QTest>
#include <algorithm>
#include <stdexcept>

#include "art/Artwork.h"

namespace {

// Compares the whole QRgb, alpha included, so a see-through pixel differs from an opaque one with
// the same red, green and blue. An image without pixels passes, so a caller that must rule out a
// null image has to check that separately.
bool IsOneColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

// Both columns must lie inside the image, because QImage::pixel gives no usable colour for a
// position outside it.
bool SameColumn(const QImage& image, int left, int right) {
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(left, y) != image.pixel(right, y)) {
            return false;
        }
    }
    return true;
}

// These two names are exempt from the rule that no picture is flat; blankPicturesAreOneExactColour
// holds them to the opposite rule.
bool IsBlankName(const QString& name) { return name == "BlankPic" || name == "BlankNewPic"; }

}  // namespace

class ArtworkTest : public QObject {
    Q_OBJECT

private slots:
    void picturesHaveTheirWindowSizes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("size");
        // A name appears once for each index checked, and its size may depend on the index:
        // RecdEditImage1 is 40 x 40 at index 0 and 80 x 80 at index 1.
        const struct {
            const char* Name;
            int Index;
            QSize Size;
        } rows[] = {
            {"ProgramIcon", 0, {32, 32}},
            {"CornerPCImg", 0, {32, 32}},
            {"MainTitleImb", 0, {447, 45}},
            {"CloseImg", 0, {32, 32}},
            {"ControlFramePic", 0, {1300, 112}},
            {"NewBtn", 0, {68, 32}},
            {"OpenBtn", 0, {68, 32}},
            {"SaveBtn", 0, {68, 32}},
            {"HelpBtn", 0, {68, 32}},
            {"SavWavBtn", 0, {32, 32}},
            {"AboutBtn", 0, {69, 32}},
            {"PlayAllBtn", 0, {32, 32}},
            {"PlayStopBtn", 0, {32, 32}},
            {"BrushBtn", 0, {32, 32}},
            {"EraserBtn", 0, {32, 32}},
            {"BrushPointer", 0, {32, 32}},
            {"EraserPointer", 0, {32, 32}},
            {"TrackBlankPic", 0, {250, 42}},
            {"TrackBlankPic", 1, {250, 42}},
            {"RecordButtonPic", 0, {72, 32}},
            {"DeletePic", 0, {16, 16}},
            {"PlayPic", 0, {32, 32}},
            {"WaitStatusBackPic", 0, {90, 45}},
            {"BlankPic", 0, {32, 32}},
            {"BlankNewPic", 0, {32, 32}},
            {"TrackAddRecBtn", 0, {68, 38}},
            {"TrackAddBtn", 0, {68, 38}},
            {"HelpFramClosImg", 0, {16, 16}},
            {"CutImg", 0, {32, 32}},
            {"VolUpDnBtn", 0, {25, 37}},
            {"VolUpDnBtn", 1, {25, 37}},
            {"TestPlayBtn", 0, {32, 32}},
            {"RecdEditImage1", 0, {40, 40}},
            {"RecdEditImage1", 1, {80, 80}},
            {"StpOnPic", 0, {30, 15}},
            {"StpOffPic", 0, {30, 15}},
            {"SourcePic", 0, {7, 7}},
        };
        for (const auto& row : rows) {
            // The tag is built in printf style, so a failure names the picture and index, such as
            // VolUpDnBtn(1).
            QTest::addRow("%s(%d)", row.Name, row.Index) << QString(row.Name) << row.Index << row.Size;
        }
        // The position in this array is the picture's index, so TrackDrawnPic(2) must be 160 x 32
        // and TrackDrawnPic(3) 110 x 32. The loop bound has to stay equal to the number of widths.
        const int runWidths[] = {8, 64, 160, 110, 64, 64, 64, 64, 64, 68, 68};
        for (int index = 0; index < 11; ++index) {
            QTest::addRow("TrackDrawnPic(%d)", index)
                << QString("TrackDrawnPic") << index << QSize(runWidths[index], 32);
        }
    }

    void picturesHaveTheirWindowSizes() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QSize, size);
        QCOMPARE(ArtImage(name, index).size(), size);
    }

    // These families have no fixed size for each index, so a row gives a count and two inclusive
    // bounds. Equal bounds demand one exact size, as for LibraryImage1 at 36 x 36.
    void decorationsStayInTheirSizeRanges_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("smallest");
        QTest::addColumn<QSize>("largest");
        QTest::newRow("BackImg") << QString("BackImg") << 25 << QSize(80, 46) << QSize(244, 163);
        QTest::newRow("Image1") << QString("Image1") << 9 << QSize(44, 1) << QSize(143, 112);
        QTest::newRow("LibraryImage1") << QString("LibraryImage1") << 8 << QSize(36, 36) << QSize(36, 36);
    }

    void decorationsStayInTheirSizeRanges() {
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(QSize, smallest);
        QFETCH(QSize, largest);
        for (int index = 0; index < count; ++index) {
            const QSize size = ArtImage(name, index).size();
            // Width and height are bounded separately, so a picture that is wide enough but too
            // low still fails. One row covers many pictures, hence the index and the actual size
            // in the message.
            QVERIFY2(
                size.width() >= smallest.width() && size.height() >= smallest.height() &&
                    size.width() <= largest.width() && size.height() <= largest.height(),
                qPrintable(
                    QString("%1(%2) is %3 x %4").arg(name).arg(index).arg(size.width()).arg(size.height())));
        }
    }

    void everyListedIndexGivesAPictureAndAnyOtherFailsLoudly() {
        const QList<ArtName> names = ArtNames();
        for (const ArtName& name : names) {
            // A count of zero would let the loop below pass without drawing anything.
            QVERIFY2(name.Count >= 1, qPrintable(name.Name));
            for (int index = 0; index < name.Count; ++index) {
                QVERIFY2(!ArtImage(name.Name, index).isNull(),
                         qPrintable(QString("%1(%2)").arg(name.Name).arg(index)));
            }
            QCOMPARE(ArtCount(name.Name), name.Count);
            // The count is the first index past the end: with a count of 2, indexes 0 and 1 give
            // pictures while 2 and -1 must throw.
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, ArtImage(name.Name, name.Count));
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, ArtImage(name.Name, -1));
        }
        // An unknown name is an error when a picture is asked for, but simply has a count of 0.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, ArtImage("NoSuchPicture"));
        QCOMPARE(ArtCount("NoSuchPicture"), 0);
    }

    // The counts are written out here because the check above takes them from ArtNames itself and
    // would not notice a family that had become shorter.
    void familiesListTheirWholeIndexRange_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::newRow("row strips") << QString("TrackBlankPic") << 2;
        QTest::newRow("run pictures") << QString("TrackDrawnPic") << 11;
        QTest::newRow("tool-bar decorations") << QString("Image1") << 9;
        QTest::newRow("grid decorations") << QString("BackImg") << 25;
        QTest::newRow("play markers") << QString("PlayPosImg") << 2;
        QTest::newRow("single picture") << QString("MainTitleImb") << 1;
    }

    void familiesListTheirWholeIndexRange() {
        QFETCH(QString, name);
        QFETCH(int, count);
        // The list is kept in a variable so that both iterators come from the same container and
        // the found entry stays alive for the comparison.
        const QList<ArtName> names = ArtNames();
        const auto found =
            std::find_if(names.begin(), names.end(), [&](const ArtName& n) { return n.Name == name; });
        // Must come before the iterator is used, since the end iterator points to no entry.
        QVERIFY(found != names.end());
        QCOMPARE(found->Count, count);
    }

    void blankPicturesAreOneExactColour_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRgb>("colour");
        // Written blue byte first in the window tables: &HFAE7E7 and &H0000FF.
        QTest::newRow("BlankPic") << QString("BlankPic") << qRgb(0xE7, 0xE7, 0xFA);
        QTest::newRow("BlankNewPic") << QString("BlankNewPic") << qRgb(0xFF, 0x00, 0x00);
    }

    void blankPicturesAreOneExactColour() {
        QFETCH(QString, name);
        QFETCH(QRgb, colour);
        // qRgb sets alpha to 255, so the picture must be fully opaque as well as of the right
        // colour.
        QVERIFY(IsOneColour(ArtImage(name), colour));
    }

    void noOtherPictureIsOneFlatColour() {
        for (const ArtName& name : ArtNames()) {
            if (IsBlankName(name.Name)) {
                continue;
            }
            for (int index = 0; index < name.Count; ++index) {
                const QImage image = ArtImage(name.Name, index);
                // The top left pixel serves as the reference: a picture is flat exactly when every
                // other pixel equals it.
                QVERIFY2(!IsOneColour(image, image.pixel(0, 0)),
                         qPrintable(QString("%1(%2)").arg(name.Name).arg(index)));
            }
        }
    }

    void picturesAreDrawnOnceAndKept() {
        // Copies of a QImage that share their data have the same cache key, while a newly drawn
        // image gets another. Equal keys thus show that the second call did not draw again.
        QCOMPARE(ArtImage("BackImg", 7).cacheKey(), ArtImage("BackImg", 7).cacheKey());
        // Guards against one kept picture being returned for every index.
        QVERIFY(ArtImage("BackImg", 7).cacheKey() != ArtImage("BackImg", 8).cacheKey());
    }

    void pointerHotSpotsSitOnTheToolsWorkingEnd_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("brush") << QString("BrushPointer");
        QTest::newRow("eraser") << QString("EraserPointer");
    }

    void pointerHotSpotsSitOnTheToolsWorkingEnd() {
        QFETCH(QString, name);
        const QPoint spot = ArtHotSpot(name);
        const QImage pointer = ArtImage(name);
        QVERIFY(pointer.hasAlphaChannel());
        // Both tools are held in the right hand: their working end is at the bottom left.
        QVERIFY2(spot.x() < 16 && spot.y() >= 16, qPrintable(QString("%1, %2").arg(spot.x()).arg(spot.y())));
        // The hot spot must lie on a painted pixel, so that the point acted on is part of the
        // visible tool.
        QVERIFY(qAlpha(pointer.pixel(spot)) > 0);
        QCOMPARE(qAlpha(pointer.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(pointer.pixel(31, 31)), 0);
    }

    // A picture without a hot spot and an unknown name both give the point 0, 0; unlike ArtImage,
    // the lookup does not throw.
    void otherNamesHaveNoHotSpot() {
        QCOMPARE(ArtHotSpot("BrushBtn"), QPoint());
        QCOMPARE(ArtHotSpot("NoSuchPointer"), QPoint());
    }

    // A row repeats its strip and a painted run repeats its picture side by side; whatever sits at
    // one edge must continue at the other.
    void tilesRepeatWithoutSeam_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("music lane") << QString("TrackBlankPic") << 0;
        for (int index = 0; index < 11; ++index) {
            QTest::addRow("run %d", index) << QString("TrackDrawnPic") << index;
        }
    }

    void tilesRepeatWithoutSeam() {
        QFETCH(QString, name);
        QFETCH(int, index);
        const QImage tile = ArtImage(name, index);
        // In a row of tiles the last column stands directly beside the first of the next tile, so
        // the two must match pixel for pixel.
        QVERIFY(SameColumn(tile, 0, tile.width() - 1));
    }

    void busyTileStripesRepeatWithinTheTile() {
        const QImage tile = ArtImage("WaitStatusBackPic");
        // The tile is 90 wide, so x runs from 0 to 59 and the last comparison is column 59 with
        // 89. A period of 30 fits three times, which also makes neighbouring tiles join.
        for (int x = 0; x + 30 < tile.width(); ++x) {
            QVERIFY2(SameColumn(tile, x, x + 30), qPrintable(QString::number(x)));
        }
    }

    void opaqueSurfacesHaveNoHoles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("tool bar") << QString("ControlFramePic") << 0;
        QTest::newRow("music lane") << QString("TrackBlankPic") << 0;
        QTest::newRow("recorded lane") << QString("TrackBlankPic") << 1;
        QTest::newRow("recorded run") << QString("TrackDrawnPic") << 0;
        QTest::newRow("star run") << QString("TrackDrawnPic") << 2;
        QTest::newRow("busy tile") << QString("WaitStatusBackPic") << 0;
    }

    // Rows are redrawn over their old drawing, so a see-through strip would let old runs show.
    void opaqueSurfacesHaveNoHoles() {
        QFETCH(QString, name);
        QFETCH(int, index);
        // This asks about the image format, not the pixels: a format with an alpha channel fails
        // even if every pixel is opaque.
        QVERIFY(!ArtImage(name, index).hasAlphaChannel());
    }
};

// Supplies main, which creates the Qt application object and runs the slots. The class is declared
// in a source file, so its moc output has to be included after it.
QTEST_MAIN(ArtworkTest)
#include "ArtworkTest.moc"
