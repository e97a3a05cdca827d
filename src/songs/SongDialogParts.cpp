/*
 * Builds the labels, text boxes, buttons and pictures of the song dialogs, placed in parent
 * coordinates and owned by the parent widget, and attaches the song name filter to a text box.
 */
#include "songs/SongDialogParts.h"

#include <QLineEdit>
#include <QPushButton>

#include "art/Artwork.h"
#include "kit/Accessible.h"
#include "kit/ImageBox.h"
#include "kit/Palette.h"
#include "kit/SkinLabel.h"
#include "kit/UiUnits.h"
#include "songfile/SongLibrary.h"

namespace songui {

SkinLabel* Label(QWidget* parent, const QString& caption, QRect place) {
    auto* label = new SkinLabel(caption, parent);
    label->setFont(ui::KitFont(ui::COMIC_FAMILY, 9.75, true));
    label->setGeometry(place);
    return label;
}

QLineEdit* TextBox(QWidget* parent, const QString& accessibleName, QRect place) {
    auto* box = ui::Named(new QLineEdit(parent), accessibleName);
    box->setFont(ui::KitFont(ui::COMIC_FAMILY, 9.75));
    box->setGeometry(place);
    return box;
}

// The caption doubles as the accessible name.
QPushButton* Button(QWidget* parent, const QString& caption, QRect place, const QString& tip) {
    auto* button = ui::Named(new QPushButton(caption, parent), caption);
    button->setFont(ui::KitFont(ui::COMIC_FAMILY, 9.75));
    button->setGeometry(place);
    button->setToolTip(tip);
    return button;
}

ImageBox* Decoration(QWidget* parent, int index, QRect place) {
    auto* image = ui::Named(new ImageBox(parent), "Decoration");
    image->SetStretch(true);
    image->setGeometry(place);
    image->SetPicture(ArtImage("Image1", index));
    return image;
}

void KeepValidSongName(QLineEdit* box) {
    // Passing box as the context ends the connection together with the box, so the captured
    // pointer cannot outlive it.
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        const std::string typed = box->text().toStdString();
        const std::string valid = ValidSongName(typed);
        // setText below fires textChanged again and re-enters this handler; the inner call stops
        // here once ValidSongName has nothing left to replace.
        if (valid == typed) return;
        // Read before setText, which moves the caret to the end of the text.
        const int caret = box->cursorPosition();
        box->setText(QString::fromStdString(valid));
        box->setCursorPosition(caret);
    });
}

}  // namespace songui
