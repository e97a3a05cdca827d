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

// The picture of the control of that name (and index). Pictures are drawn on first use and kept; call
// from the window thread only. An unknown name or index is a mistake in the program, never a blank
// picture: it throws std::out_of_range.
QImage ArtImage(const QString& controlName, int index = 0);
// How many pictures the family of that name holds; 0 for an unknown name.
int ArtCount(const QString& controlName);
// The hot spot of a mouse pointer picture ("BrushPointer", "EraserPointer"); (0, 0) for other names.
QPoint ArtHotSpot(const QString& pointerName);
QList<ArtName> ArtNames();
