// Writes every picture of the program to PNG files in a folder, plus one contact sheet of them all,
// so the artwork can be looked over without starting the program.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <vector>

#include "art/Artwork.h"

namespace {

// Each name and index in the artwork list becomes a labelled picture, which is saved at once and
// kept in memory for the contact sheet. The sheet takes two passes: the first places the pictures
// in rows and so finds the height, the second draws them. Both get their sizes from the same
// enlarging helper, so they must keep using it alike. A failed write stops the run, leaving the
// files saved before it.
struct Sample {
    QString Label;
    QImage Picture;
};

constexpr int SHEET_WIDTH = 1400;
constexpr int GAP = 10;
constexpr int LABEL_HEIGHT = 16;
constexpr int ZOOM = 3;
constexpr int SMALL = 40;

// Small pictures are shown once more, enlarged, so single pixels can be judged.
QImage ShownPicture(const QImage& picture) {
    if (picture.width() > SMALL || picture.height() > SMALL) {
        return picture;
    }
    // The default scaling does no smoothing, so pixel edges stay hard. A 20x16 picture becomes
    // 60x48, and the pair takes 90x48.
    const QImage zoomed = picture.scaled(picture.size() * ZOOM);
    QImage both(picture.width() + GAP + zoomed.width(), zoomed.height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialized memory, and the small picture does not cover its column's
    // full height.
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawImage(0, 0, picture);
    painter.drawImage(picture.width() + GAP, 0, zoomed);
    return both;
}

QImage ContactSheet(const std::vector<Sample>& samples) {
    std::vector<QPoint> places;
    int x = GAP;
    int y = GAP;
    int rowHeight = 0;
    for (const Sample& sample : samples) {
        const QSize size = ShownPicture(sample.Picture).size();
        // The minimum width leaves room for the label under a narrow picture.
        const int width = std::max(size.width(), 120);
        // Without the second condition, a picture too wide for the sheet would leave an empty row
        // when it comes first; it stays at the left edge and is cut off at the right.
        if (x + width > SHEET_WIDTH && x > GAP) {
            x = GAP;
            y += rowHeight + LABEL_HEIGHT + GAP;
            rowHeight = 0;
        }
        places.push_back(QPoint(x, y));
        x += width + GAP;
        rowHeight = std::max(rowHeight, size.height());
    }
    QImage sheet(SHEET_WIDTH, y + rowHeight + LABEL_HEIGHT + GAP, QImage::Format_RGB32);
    sheet.fill(QColor(200, 200, 210));
    QPainter painter(&sheet);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    painter.setFont(font);
    for (size_t i = 0; i < samples.size(); ++i) {
        const QImage shown = ShownPicture(samples[i].Picture);
        painter.drawImage(places[i], shown);
        painter.drawText(places[i] + QPoint(0, shown.height() + 12), samples[i].Label);
    }
    return sheet;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Qt reads this variable while constructing the application, so it must be set before that; a
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: art-sheet <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    std::vector<Sample> samples;
    for (const ArtName& name : ArtNames()) {
        for (int index = 0; index < name.Count; ++index) {
            const QString label = name.Count == 1 ? name.Name : QString("%1-%2").arg(name.Name).arg(index);
            samples.push_back({label, ArtImage(name.Name, index)});
            if (!samples.back().Picture.save(folder.filePath(label + ".png"))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(label));
                return 1;
            }
        }
    }
    if (!ContactSheet(samples).save(folder.filePath("contact-sheet.png"))) {
        std::fprintf(stderr, "cannot write the contact sheet\n");
        return 1;
    }
    std::printf("%zu pictures written to %s\n", samples.size(), argv[1]);
    return 0;
}
