#include "songs/SongDialogParts.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "art/Artwork.h"
#include "platform/ui/ImageBox.h"
#include "platform/ui/SkinLabel.h"
#include "platform/ui/UiUnits.h"
#include "songs/SongLibrary.h"

namespace songui {
namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
const QString FONT = "Comic Sans MS";

}  // namespace

void SetUpDialog(QDialog* dialog, const QString& title) {
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dialog->setModal(true);
    dialog->setAutoFillBackground(true);
    SetBackColor(dialog, WHITE);
}

void SetBackColor(QWidget* window, uint32_t bgr) {
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, ui::ColorFromBgr(bgr));
    window->setPalette(colours);
}

SkinLabel* Label(QWidget* parent, const QString& caption, QRect place) {
    auto* label = new SkinLabel(caption, parent);
    label->setFont(ui::KitFont(FONT, 9.75, true));
    label->setGeometry(place);
    label->setAccessibleName(caption.trimmed());
    return label;
}

QLineEdit* TextBox(QWidget* parent, const QString& accessibleName, QRect place) {
    auto* box = new QLineEdit(parent);
    box->setFont(ui::KitFont(FONT, 9.75));
    box->setGeometry(place);
    box->setAccessibleName(accessibleName);
    return box;
}

QPushButton* Button(QWidget* parent, const QString& caption, QRect place, const QString& tip) {
    auto* button = new QPushButton(caption, parent);
    button->setFont(ui::KitFont(FONT, 9.75));
    button->setGeometry(place);
    button->setToolTip(tip);
    button->setAccessibleName(caption);
    // Enter does nothing on its own: every answer is a click the child meant.
    button->setAutoDefault(false);
    return button;
}

ImageBox* Decoration(QWidget* parent, int index, QRect place) {
    auto* image = new ImageBox(parent);
    image->SetStretch(true);
    image->setGeometry(place);
    image->SetPicture(ArtImage("Image1", index));
    image->setAccessibleName("Decoration");
    return image;
}

void KeepValidSongName(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        const std::string typed = box->text().toStdString();
        const std::string valid = ValidSongName(typed);
        if (valid == typed) return;
        const int caret = box->cursorPosition();
        box->setText(QString::fromStdString(valid));
        box->setCursorPosition(caret);
    });
}

}  // namespace songui
