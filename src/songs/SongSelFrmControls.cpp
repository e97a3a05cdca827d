/*
 * Builds the library window's child widgets at fixed pixel rectangles and stores them in the
 * form's public pointers; no signal is connected here. CreateControls makes the main column and
 * then calls CreateAdvancedColumn for the rest. The widgets get the form as their parent, so Qt
 * deletes them with it.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "art/Artwork.h"
#include "kit/Accessible.h"
#include "kit/ImageBox.h"
#include "kit/Palette.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "kit/UiUnits.h"
#include "songs/SongDialogParts.h"
#include "songs/SongSelFrm.h"

using namespace songui;

// Creation of the library window's controls at their design places, in pixels. Everything from
// ADVANCED_LEFT rightwards is the advanced column, which the simple layout leaves outside the window.

namespace {

constexpr int ADVANCED_LEFT = 360;
constexpr int COLUMN_WIDTH = 84;
// Works out at 367, which puts the right edge of the column's buttons at 451; changing
// ADVANCED_LEFT moves the whole column.
constexpr int COLUMN_LEFT = ADVANCED_LEFT + 7;

}  // namespace

void SongSelFrm::CreateControls() {
    Image1[0] = Decoration(this, 0, QRect(8, 334, 120, 40));
    ListTitleLbl = Label(this, " Select a song and click OK", QRect(8, 32, 330, 20));
    SngNmLst = ui::Named(new QListWidget(this), "Songs in the library");
    SngNmLst->setFont(ui::KitFont(ui::COMIC_FAMILY, 9.75));
    SngNmLst->setGeometry(8, 56, 338, 257);
    // The list runs from y 56 down to 313, so this title at 260 and the name box at 284 overlap
    // its lower part at these places. Being created after the list, they stack above it.
    TextTitleLbl = Label(this, " Type song name here and click OK", QRect(8, 260, 338, 20));
    SongNmLbl = Label(this, "Song name:", QRect(8, 288, 76, 20));
    SongNameTxt = TextBox(this, "Song name", QRect(86, 284, 260, 26));
    OkBtn = Button(this, "OK", QRect(156, 340, 90, 30));
    CancelBtn = Button(this, "Cancel", QRect(256, 340, 90, 30));
    AdvBtn[0] = Button(this, "Make it simple and easy", QRect(166, 2, 180, 24));
    AdvBtn[1] = Button(this, "Advanced...", QRect(246, 2, 100, 24));
    CreateAdvancedColumn();
}

void SongSelFrm::CreateAdvancedColumn() {
    HelpBtn = ui::Named(new PictureButton(QString(), this), "Help");
    HelpBtn->SetPicture(ArtImage("HelpBtn"));
    HelpBtn->setGeometry(COLUMN_LEFT, 8, COLUMN_WIDTH, 40);
    Ok2Btn = Button(this, "OK", QRect(COLUMN_LEFT, 60, COLUMN_WIDTH, 28), "Second Ok button");
    Cancel2Btn = Button(this, "Cancel", QRect(COLUMN_LEFT, 94, COLUMN_WIDTH, 28), "Second cancel button");
    CopyBtn = Button(this, "Copy", QRect(COLUMN_LEFT, 140, COLUMN_WIDTH, 28), "Copy a song");
    RenameBtn = Button(this, "Rename", QRect(COLUMN_LEFT, 174, COLUMN_WIDTH, 28), "Rename a song");
    DeleteBtn = Button(this, "Delete", QRect(COLUMN_LEFT, 208, COLUMN_WIDTH, 28), "Delete a song");
    SavWavBtn = new PictureButton(".wav audio file", this);
    SavWavBtn->SetPicture(ArtImage("SavWavBtn"));
    SavWavBtn->setFont(ui::KitFont(ui::COMIC_FAMILY, 8.25));
    SavWavBtn->setGeometry(COLUMN_LEFT, 250, COLUMN_WIDTH, 62);
    SavWavBtn->setToolTip("Save song as (.wav) audio file");
    // The 64 pixel picture is centred in the 84 pixel column: (84 - 64) / 2 gives the 10 added
    // here.
    Image1[1] = Decoration(this, 1, QRect(COLUMN_LEFT + 10, 326, 64, 48));
}
