#pragma once

#include <QPushButton>
#include <cstdint>

#include "library/LibraryFrm.h"
#include "librarymodel/BeatLibrary.h"

class PictureBox;
class SkinLabel;

// The beat window: the child chooses the beat of one music track from the beat library and hears it;
// in the advanced layout it adds beats from its own wave files and pictures, renames and deletes them.
class BeatSelFrm : public LibraryFrm {
    Q_OBJECT

public:
    explicit BeatSelFrm(QWidget* parent = nullptr);

    // Rebuilds the list and shows it from the first row; nothing plays.
    void LoadBeatFiles();
    void RefreshShowAllPic();
    void PlaySelectedBeat();

    void AddBtn_Click();
    void DeleteBtn_Click();
    void RenameBtn_Click();
    void OkBtn_Click() override;
    void TestPlayBtn_Click();
    void ChoosenPic_Click();

    BeatLibrary Beats;
    // Once a beat has been added in this run, Add no longer explains itself.
    static bool TipsShown;

    QPushButton* AddBtn;
    QPushButton* RenameBtn;
    QPushButton* DeleteBtn;
    SkinLabel* DurLbl;
    PictureBox* ProcessPic;

private:
    bool HasSelection() const;
    // Shows why the button needs a selected beat; true when there is one.
    bool RequireSelection(const char* message);
    std::string TrackBeatName() const;
    void AddBeat();
    void DeleteBeat();
    void RenameBeat();
};

// Shows the beat window for the track; its OK gives the track the chosen beat.
void OpenBeatSelector(int32_t track);
