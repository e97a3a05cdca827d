#pragma once

#include <QObject>
#include <cstdint>
#include <vector>

#include "library/PictureGridKind.h"

class ClassicScrollBar;
class LibraryModel;
class PictureBox;
class QAction;
class QMenu;
class QWidget;
class SkinLabel;

// The grid of 32x32 item pictures that both library windows show, with its scroll bar, the panel of the
// selected item and the menu that moves an item. It draws the window's list and changes only its order
// and selection.
class PictureGrid : public QObject {
    Q_OBJECT

public:
    static constexpr int COLUMNS = 12;
    static constexpr int PITCH = 40;
    static constexpr int MARGIN = 5;
    static constexpr int PICTURE_SIZE = 32;

    // The controls are made as children of the window, at their places in it.
    PictureGrid(QWidget* window, LibraryModel& model, PictureGridKind kind);

    // Shows a freshly loaded list from its first row.
    void ShowNewList();
    void RefreshShowAllPic();
    void ShowAllPic_MouseDown(int button, int shift, float x, float y);
    void ShowAllPic_DblClick(int button, int shift, float x, float y);
    void MoveMnu_Click(int index);
    void VScroll1_Change();

    PictureBox* ShowAllPic;
    ClassicScrollBar* VScroll1;
    PictureBox* ChoosenPic;
    SkinLabel* NmLbl;
    // CreatedLbl in the star window, DurLbl in the beat window.
    SkinLabel* DetailLbl;
    QMenu* PopPosiMnu;
    std::vector<QAction*> MoveMnu;

    int32_t TopRow = 1;
    std::vector<int32_t> PosX;
    std::vector<int32_t> PosY;
    bool InRefresh = false;

signals:
    // A left click selected an item: the window plays it.
    void PlaySelected();
    // A double-click on an item chose it, as OK after a click does.
    void ItemChosen();
    // The text for the window's note line when the library is empty.
    void NoteChanged(const QString& note);

private:
    void MakeControls(QWidget* window);
    void ShowEmptyLibrary();
    void DrawItem(int32_t index, int32_t x, int32_t y);
    void ShowSelectedItem();
    void SetScrollRange();
    bool IsWhollyInside(int32_t y) const;
    // The drawn item under the point, 0 for none.
    int32_t ItemAt(float x, float y) const;
    int32_t MoveTarget(int index) const;

    LibraryModel& model;
    PictureGridKind kind;
};
