#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

// A picture family known to ArtImage: valid indices run from 0 to Count - 1.
struct ArtName {
    QString Name;
    int Count = 1;
};

// The picture of the control of that name (and index); a null image for an unknown name or index.
// Pictures are drawn on first use and kept; call from the window thread only.
QImage ArtImage(const QString& controlName, int index = 0);
// The hot spot of a mouse pointer picture ("BrushPointer", "EraserPointer"); (0, 0) for other names.
QPoint ArtHotSpot(const QString& pointerName);
QList<ArtName> ArtNames();
