#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/ModalDialog.h"

class HoverWatch;
class ImageBox;
class LibraryModel;
class PictureButton;
class PictureGrid;
class QPushButton;
class SkinLabel;
struct PictureGridKind;

// What the star and the beat window share: the picture grid, the simple and advanced layouts, the help
// button, the play, OK and Cancel buttons, the hints and closing by the close box as Cancel.
class LibraryFrm : public ui::CancellableDialog {
    Q_OBJECT

public:
    struct Design {
        QString Caption;
        int32_t HelpTopic = 0;
        // Settings section that keeps the layout.
        const char* Section = "";
        // Caption of the label over the chosen item and of the note over the grid.
        QString ChosenCaption;
        QString NoteCaption;
        int LabelWidthTwips = 0;
        int NoteWidthTwips = 0;
        int OkTopTwips = 0;
        int OkHeightTwips = 0;
        int Decorations = 0;
    };

    void Form_Load();
    void SetAdvancedMode(int mode);
    void AdvBtn_Click(int Index);
    void HelpBtn_Click();
    // Keeps the layout for the next opening; the opener calls it when the window has closed.
    void Form_Unload();
    virtual void OkBtn_Click() = 0;
    void CancelBtn_Click() override;

    int32_t CurTrackNo = 0;
    int AdvancedMode = 0;

    PictureButton* HelpBtn;
    std::array<QPushButton*, 2> AdvBtn;
    PictureButton* TestPlayBtn;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    SkinLabel* Label1;
    SkinLabel* NoteLbl;
    std::vector<ImageBox*> Image1;
    PictureGrid* Grid = nullptr;

protected:
    LibraryFrm(Design design, LibraryModel& model, const PictureGridKind& kind, QWidget* parent);

    // A button of the advanced column, at its top in twips.
    QPushButton* SideButton(const QString& caption, const QString& tip, int topTwips);
    // The one-line hint each control shows while the pointer moves over it.
    void AddHint(QWidget* control, const char* text);
    // Whether the number names a track of the song.
    static bool IsSongTrack(int32_t track);
    // Tells the child why a button did nothing, with a hint while the message is up.
    static void Explain(const char* hint, const std::string& message);
    // Stops the sound, keeps the order of the items when asked, forgets the choice and ends the showing.
    void CloseLibrary(bool keepOrder);
    // Fixes the window at the width the layout gives it.
    void FitWidth(int clientWidth);

private:
    void CreateControls();
    void PlaceDecorations();
    void Control_MouseMove(QWidget* control);

    Design design;
    LibraryModel& model;
    HoverWatch* hints = nullptr;
    std::vector<std::pair<QWidget*, const char*>> hintTable;
};
