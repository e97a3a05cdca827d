#pragma once

#include <QRect>
#include <QString>
#include <cstdint>

class ImageBox;
class QLineEdit;
class QPushButton;
class QWidget;
class SkinLabel;

// Pieces the song library window and the title dialog share: their controls in the windows' font and
// the filter that keeps a typed song name a valid file name.
namespace songui {

SkinLabel* Label(QWidget* parent, const QString& caption, QRect place);
QLineEdit* TextBox(QWidget* parent, const QString& accessibleName, QRect place);
QPushButton* Button(QWidget* parent, const QString& caption, QRect place, const QString& tip = QString());
ImageBox* Decoration(QWidget* parent, int index, QRect place);

// Replaces what a file name cannot hold as it is typed, or set by code; the caret keeps its place.
void KeepValidSongName(QLineEdit* box);

}  // namespace songui
