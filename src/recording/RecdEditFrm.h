#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "core/WaveBuffer.h"
#include "sound/WaveView.h"

class HoverWatch;
class ImageBox;
class PictureBox;
class PictureButton;
class QPushButton;
class ShapeBox;
class SkinLabel;

// The recording editor: shows one recorded track's sound as a waveform, cuts 5 % off its start or end,
// makes it louder or softer, plays it after every change with a pointer running over the waveform, and
// writes it back into the track on OK. Shown modally by the main window, which deletes it afterwards.
class RecdEditFrm : public QDialog {
    Q_OBJECT

public:
    explicit RecdEditFrm(QWidget* parent = nullptr);

    void Form_Load();
    // Takes a copy of the track's recording (nothing for a track without one) and shows it whole.
    void UpdateFormWithCurrentTrack(const int32_t& NewTrack);
    // Follows the play position while the edited recording plays; out of sight otherwise.
    void UpdatePlayPointer();
    void CutImg_Click(int Index);
    void VolUpDnBtn_Click(int Index);
    void TestPlayBtn_Click();
    void OkBtn_Click();
    void CancelBtn_Click();
    // Cancel, the Esc key and the close box all leave the track as it was.
    void reject() override;

    bool OKClicked = false;
    int32_t CurTrackNo = 0;
    WaveBuffer EditWave;
    WaveViewState EditView;
    bool EditModified = false;

    std::array<SkinLabel*, 3> Label1;
    PictureBox* WavePic;
    std::array<ImageBox*, 2> CutImg;
    ShapeBox* PlayPointerShp;
    std::array<PictureButton*, 2> VolUpDnBtn;
    PictureButton* TestPlayBtn;
    std::array<ImageBox*, 2> Image1;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

private:
    void CreateControls();
    void ConnectHandlers();
    void WatchHints();
    void Control_MouseMove(QWidget* control);
    void DrawEditWave();
    void PlayEditWave();
    // A left edge below 0 puts the pointer out of sight.
    void MovePlayPointer(int left);

    HoverWatch* hints = nullptr;
};
