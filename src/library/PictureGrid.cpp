/*
 * Lays a list counted from 1 out in rows of twelve pictures, scrolls it by whole rows and turns
 * presses into a selection, a request to play or a menu of moves. RefreshShowAllPic is the hub:
 * selecting, moving and scrolling change model.SelIndex, the item order or TopRow and then call it
 * to redraw. For a list with items it also stores their places in PosX and PosY, which ItemAt
 * searches at the next press. InRefresh marks scroll bar settings made by the code itself, so that
 * they do not start another redraw.
 */
#include "library/PictureGrid.h"

#include <QMenu>
#include <QWidget>
#include <algorithm>

#include "kit/Accessible.h"
#include "kit/ClassicScrollBar.h"
#include "kit/Palette.h"
#include "kit/PictureBox.h"
#include "kit/SkinLabel.h"
#include "kit/UiUnits.h"
#include "librarymodel/LibraryModel.h"

namespace {
constexpr uint32_t GRID_BACK = ui::PALE_GREY;
constexpr uint32_t GRID_TEXT = ui::RED;
constexpr uint32_t PANEL_BACK = ui::LIGHT_GREY;
constexpr uint32_t NAME_TEXT = ui::NAVY;
constexpr uint32_t FACTORY_FRAME = ui::BLUE;
constexpr uint32_t OWN_FRAME = ui::BRICK_RED;
// Reach of the band around the selected picture. Pictures lie PITCH - PICTURE_SIZE = 40 - 32 = 8
// pixels apart, so the band stays clear of the neighbours, and MARGIN = 5 leaves room for it at
// the left edge.
constexpr int RING = 5;
const char* const FONT = ui::COMIC_FAMILY;
const char* const NO_ITEM = "[none]";
const char* const MOVE_CAPTIONS[] = {"Move Up", "Move Down", "Move Left", "Move Right"};

// Mouse buttons as the grid's mouse handler receives them.
constexpr int LEFT_BUTTON = 1;
constexpr int RIGHT_BUTTON = 2;

// Positions in MOVE_CAPTIONS and so in MoveMnu: the constructor hands each action's position to
// MoveMnu_Click, so both orders have to change together.
enum MoveIndex { MOVE_UP = 0, MOVE_DOWN = 1, MOVE_LEFT = 2, MOVE_RIGHT = 3 };

SkinLabel* MakeLabel(QWidget* window, const QString& caption, double points, int top) {
    auto* label = new SkinLabel(caption, window);
    label->setFont(ui::KitFont(FONT, points));
    label->SetAutoSize(true);
    label->SetCaption(caption);
    label->move(ui::PixelsOfTwips(2400), ui::PixelsOfTwips(top));
    return label;
}
}  // namespace

PictureGrid::PictureGrid(QWidget* window, LibraryModel& model, PictureGridKind kind)
    : QObject(window), model(model), kind(std::move(kind)) {
    // Has to run before the connections, which need the controls and the filled MoveMnu. It reads
    // the member kind; the parameter of the same name has already been moved from.
    MakeControls(window);
    connect(ShowAllPic, &PictureBox::MouseDown, this, &PictureGrid::ShowAllPic_MouseDown);
    connect(ShowAllPic, &PictureBox::DblClick, this, &PictureGrid::ShowAllPic_DblClick);
    connect(VScroll1, &ClassicScrollBar::Change, this, &PictureGrid::VScroll1_Change);
    connect(VScroll1, &ClassicScrollBar::Scroll, this, &PictureGrid::VScroll1_Change);
    for (int index = 0; index < static_cast<int>(MoveMnu.size()); ++index)
        connect(MoveMnu[index], &QAction::triggered, this, [this, index] { MoveMnu_Click(index); });
}

void PictureGrid::MakeControls(QWidget* window) {
    ShowAllPic = ui::Named(new PictureBox(window), "All pictures");
    ShowAllPic->SetBorder(true);
    ui::PlaceTwips(ShowAllPic, 60, 1140, 7290, 3615);
    ShowAllPic->SetBackColor(GRID_BACK);
    ShowAllPic->SetForeColor(GRID_TEXT);
    ShowAllPic->setFont(ui::KitFont(FONT, 9.75));
    ShowAllPic->Cls();

    VScroll1 = ui::Named(new ClassicScrollBar(Qt::Vertical, window), "Scroll the pictures");
    ui::PlaceTwips(VScroll1, 7350, 1140, 300, 3615);
    VScroll1->SetMin(1);
    VScroll1->SetMax(100);
    VScroll1->SetSmallChange(1);
    VScroll1->SetLargeChange(10);
    VScroll1->SetValue(1);

    ChoosenPic = ui::Named(new PictureBox(window), "Chosen picture");
    ChoosenPic->SetBorder(true);
    ui::PlaceTwips(ChoosenPic, 1800, 60, 540, 540);
    ChoosenPic->SetBackColor(PANEL_BACK);
    ChoosenPic->Cls();

    NmLbl = MakeLabel(window, kind.NameCaption, 12, 60);
    NmLbl->SetForeColor(NAME_TEXT);
    NmLbl->SetBackColor(GRID_BACK);
    DetailLbl = MakeLabel(window, kind.DetailCaption, 8.25, 420);

    PopPosiMnu = ui::Named(new QMenu(window), "Move the picture");
    for (const char* caption : MOVE_CAPTIONS) MoveMnu.push_back(PopPosiMnu->addAction(caption));
}

void PictureGrid::ShowNewList() {
    TopRow = 1;
    // While this is set, VScroll1_Change ignores the bar going back to 1, so the list is drawn
    // once, by the call below.
    InRefresh = true;
    VScroll1->SetValue(1);
    InRefresh = false;
    RefreshShowAllPic();
}

void PictureGrid::RefreshShowAllPic() {
    if (model.ItemCount <= 0) {
        ShowEmptyLibrary();
        return;
    }
    NmLbl->SetCaption(" ");
    PosX.assign(static_cast<size_t>(model.ItemCount) + 1, 0);
    PosY.assign(static_cast<size_t>(model.ItemCount) + 1, 0);
    ShowAllPic->Cls();
    for (int32_t i = 1; i <= model.ItemCount; ++i) {
        // With 12 columns item 14 falls in row 2, column 2: x = 1 * 40 + 5 = 45, and y is 45 when
        // TopRow is 1 or 5 when it is 2. Rows above TopRow get a negative y and are not drawn.
        const int32_t row = (i - 1) / COLUMNS + 1;
        const int32_t column = (i - 1) % COLUMNS + 1;
        PosX[i] = (column - 1) * PITCH + MARGIN;
        PosY[i] = (row - TopRow) * PITCH + MARGIN;
        if (IsWhollyInside(PosY[i])) DrawItem(i, PosX[i], PosY[i]);
    }
    ShowSelectedItem();
    SetScrollRange();
}

void PictureGrid::ShowEmptyLibrary() {
    ShowAllPic->Cls();
    emit NoteChanged(kind.EmptyNote);
    ShowAllPic->Print(kind.EmptyHeading);
    ShowAllPic->Print(kind.FolderCaption + QString::fromStdString(model.Folder()));
    ShowAllPic->Print(kind.EmptyNeeds);
    ShowAllPic->Print(" Please reinstall the software.");
    ChoosenPic->SetPicture(QImage());
    NmLbl->SetCaption(NO_ITEM);
    if (kind.EmptyDetail) DetailLbl->SetCaption(*kind.EmptyDetail);
}

bool PictureGrid::IsWhollyInside(int32_t y) const {
    return y >= 0 && y + PICTURE_SIZE <= ShowAllPic->ScaleHeight();
}

void PictureGrid::DrawItem(int32_t index, int32_t x, int32_t y) {
    const uint32_t frame = model.IsFactoryItem(index) ? FACTORY_FRAME : OWN_FRAME;
    const int32_t far = PICTURE_SIZE + RING;
    if (index == model.SelIndex) {
        ShowAllPic->FillBox(x - RING, y - RING, x + far, y - 1, frame);
        ShowAllPic->FillBox(x - RING, y - RING, x - 1, y + far, frame);
        ShowAllPic->FillBox(x - RING, y + PICTURE_SIZE, x + far, y + far, frame);
        ShowAllPic->FillBox(x + PICTURE_SIZE, y - RING, x + far, y + far, frame);
    } else {
        ShowAllPic->LineBox(x - 1, y - 1, x + PICTURE_SIZE, y + PICTURE_SIZE, frame);
    }
    ShowAllPic->PaintPicture(ui::ImageOf(model.ItemPicture(index)), x, y, PICTURE_SIZE, PICTURE_SIZE);
}

void PictureGrid::ShowSelectedItem() {
    if (model.IsValidIndex(model.SelIndex)) {
        NmLbl->SetCaption(QString::fromStdString(model.ItemName(model.SelIndex)));
        ChoosenPic->SetPicture(ui::ImageOf(model.ItemPicture(model.SelIndex)));
        DetailLbl->SetCaption(kind.SelectedDetail(model.SelIndex));
    } else {
        NmLbl->SetCaption(kind.NoneSelectedName);
        ChoosenPic->SetPicture(QImage());
        DetailLbl->SetCaption(kind.NoneSelectedDetail);
    }
}

void PictureGrid::SetScrollRange() {
    // At a height of 240 pixels six rows fit and this gives 240 / 40 - 1 = 5. 100 items make 9
    // rows, so the bar ends at 9 - 5 = 4, where rows 4 to 9 are on view. With five rows or fewer
    // the bar is disabled and its maximum is 1.
    const int32_t visibleRows = ShowAllPic->ScaleHeight() / PITCH - 1;
    const int32_t rows = (model.ItemCount + COLUMNS - 1) / COLUMNS;
    const int32_t maxRow = rows - visibleRows;
    InRefresh = true;
    VScroll1->setEnabled(maxRow >= 1);
    VScroll1->SetMax(maxRow >= 1 ? maxRow : 1);
    InRefresh = false;
}

int32_t PictureGrid::ItemAt(float x, float y) const {
    // The places date from the last redraw, so the search stops at the shorter of the two lists.
    // Before the first redraw PosX is empty, the limit is -1 and nothing is found.
    const int32_t drawn = std::min<int32_t>(model.ItemCount, static_cast<int32_t>(PosX.size()) - 1);
    for (int32_t i = 1; i <= drawn; ++i) {
        // Only a drawn picture can be clicked: a row cut by the grid's edge shows nothing to aim at.
        if (x >= PosX[i] && y >= PosY[i] && x <= PosX[i] + PICTURE_SIZE && y <= PosY[i] + PICTURE_SIZE &&
            IsWhollyInside(PosY[i])) {
            return i;
        }
    }
    return 0;
}

// Selects before redrawing, so the band is already around the pressed item when it is played or
// its menu opens. A press beside the pictures keeps the old selection.
void PictureGrid::ShowAllPic_MouseDown(int button, int /*shift*/, float x, float y) {
    const int32_t hit = ItemAt(x, y);
    if (hit != 0) model.SelIndex = hit;
    RefreshShowAllPic();
    if (hit == 0) return;
    if (button == LEFT_BUTTON) {
        emit PlaySelected();
    } else if (button == RIGHT_BUTTON) {
        const QPoint inner(static_cast<int>(x) + ShowAllPic->Inset(),
                           static_cast<int>(y) + ShowAllPic->Inset());
        PopPosiMnu->popup(ShowAllPic->mapToGlobal(inner));
    }
}

// The press before it selected the item.
void PictureGrid::ShowAllPic_DblClick(int button, int /*shift*/, float x, float y) {
    if (button == LEFT_BUTTON && ItemAt(x, y) != 0) emit ItemChosen();
}

// Gives the place the selected item would move to, or 0 when there is none. Left and right run
// across row ends: item 13 moves left to 12, the end of the row above. With 30 items, 18 moves
// down to 30, but 19 stays because there is no 31.
int32_t PictureGrid::MoveTarget(int index) const {
    const int32_t sel = model.SelIndex;
    const int32_t count = model.ItemCount;
    switch (index) {
        case MOVE_UP:
            return sel >= COLUMNS + 1 && sel <= count ? sel - COLUMNS : 0;
        case MOVE_DOWN:
            return sel >= 1 && sel <= count - COLUMNS ? sel + COLUMNS : 0;
        case MOVE_LEFT:
            return sel >= 2 && sel <= count ? sel - 1 : 0;
        case MOVE_RIGHT:
            return sel >= 1 && sel <= count - 1 ? sel + 1 : 0;
        default:
            return 0;
    }
}

void PictureGrid::MoveMnu_Click(int index) {
    const int32_t target = MoveTarget(index);
    if (target == 0) return;
    model.ExchangeItems(model.SelIndex, target);
    // The selection follows the item to its new place, so repeated moves carry the same item on.
    model.SelIndex = target;
    RefreshShowAllPic();
}

void PictureGrid::VScroll1_Change() {
    if (InRefresh) return;
    TopRow = VScroll1->Value();
    RefreshShowAllPic();
}
