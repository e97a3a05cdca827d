#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "core/SongModel.h"
#include "kit/ModalDialog.h"
#include "library/StepKeys.h"

class ClassicScrollBar;
class HoverWatch;
class ImageBox;
class PictureBox;
class PictureButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class SkinLabel;

// The star editor: the child switches steps on and off, gives each step a pitch on a keyboard of two
// octaves, changes the number of steps, the name, the author and the picture, and hears the star after
// each change. It works on the copy in EditedStar; OK writes the star's files.
class EditStarFrm : public ui::CancellableDialog {
    Q_OBJECT

public:
    explicit EditStarFrm(QWidget* parent = nullptr);

    void UpdateThisStar();

    void CancelBtn_Click() override;
    void ChangePicBtn_Click();
    void NameTxt_Change();
    void OkBtn_Click();
    void StepNosCmb_Click();
    void TestPlayBtn_Click();
    void TunFramHScroll_Change();
    void TunFramPic_MouseDown(int Button, int Shift, float X, float Y);

    std::string StarNameOriginal;
    bool IsNewStar = false;
    std::string BeatNameToUse;
    bool OKClicked = false;

    QLineEdit* NameTxt;
    QLineEdit* CreatedTxt;
    QComboBox* StepNosCmb;
    PictureBox* StarPic;
    QPushButton* ChangePicBtn;
    PictureBox* TunFramPic;
    ClassicScrollBar* TunFramHScroll;
    SkinLabel* Note1Lbl;
    SkinLabel* Note2Lbl;
    PictureButton* TestPlayBtn;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    SkinLabel* StepNosLbl;
    std::vector<SkinLabel*> Label1;
    std::vector<ImageBox*> Image1;

    int32_t StepOriginX = 8;
    bool ScrollUpdating = false;
    bool FormFilling = false;
    bool NameChanged = false;
    bool PicChanged = false;
    bool StepsChanged = false;

private:
    void CreateControls();
    void CreateTuneFrame();
    void WatchHints();
    void Form_Load();
    void DrawStepKeys(int32_t step);
    void PaintKeyboard(int32_t markedKey, int x, int y);
    void PlayEditedStar(float delay);
    void SetupTuneScroll();
    void DrawTuneFrame();
    void StepChanged(int32_t step);
    // Writes the files the changes need; false after saying why when they could not be written.
    bool StoreEditedStar(const std::string& name, bool authorChanged);

    QImage StpOnPic;
    QImage StpOffPic;
    QImage KeysClean;
    QImage KeysHitMap;
    PictureBox* KeysPic;
    QImage SourcePic;
    QImage MaskPic;
    stepkeys::MarkerPlaces KeyMark;
    HoverWatch* hints = nullptr;
};

// Opens the editor on a copy of the star under the given name. flag goes in true for a new star and
// comes back true when OK stored it, name then holding the star's final name.
void EditStar(const StarInfo& star, std::string& name, const std::string& beatName, bool& flag);
