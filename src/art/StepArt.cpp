#include "art/StepArt.h"

#include "art/ArtCanvas.h"

namespace art {

namespace {

// A small lit or dark lamp button, 30 x 15.
QImage StepButton(const QColor& lamp) {
    Canvas canvas(30, 15, QColor(192, 192, 192));
    QPainter& painter = canvas.Paint();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(0, 0, 29, 0);
    painter.drawLine(0, 0, 0, 14);
    painter.setPen(QColor(64, 64, 64));
    painter.drawLine(0, 14, 29, 14);
    painter.drawLine(29, 0, 29, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lamp);
    painter.drawRect(3, 3, 24, 9);
    painter.setBrush(lamp.lighter(150));
    painter.drawRect(5, 4, 12, 2);
    return canvas.Take();
}

// A red dot on black: black is what the mask lets the key show through.
QImage KeyMarker(int) {
    Canvas canvas(7, 7, Qt::black);
    QPainter& painter = canvas.Paint();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0));
    painter.drawRect(1, 0, 4, 7);
    painter.drawRect(0, 1, 7, 4);
    return canvas.Take();
}

}  // namespace

ArtEntries StepArtEntries() {
    return {
        {"StpOnPic", 1, [](int) { return StepButton(QColor(30, 200, 60)); }, {}},
        {"StpOffPic", 1, [](int) { return StepButton(QColor(20, 20, 20)); }, {}},
        {"SourcePic", 1, KeyMarker, {}},
    };
}

}  // namespace art
