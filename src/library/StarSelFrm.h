#pragma once

#include <QPushButton>
#include <cstdint>

#include "library/LibraryFrm.h"
#include "librarymodel/StarLibrary.h"

class SkinLabel;

// The star window: the child chooses the star of one music track from the star library, hears it on the
// track's beat, and in the advanced layout copies, edits and deletes stars of its own.
class StarSelFrm : public LibraryFrm {
    Q_OBJECT

public:
    explicit StarSelFrm(QWidget* parent = nullptr);

    // Rebuilds the list, shows it from the first row and plays the selected star.
    void LoadStarFiles();
    void StarFileChangeNoteOrg();
    void RefreshShowAllPic();
    void PlaySelectedStar();

    void AddBtn_Click();
    void EditBtn_Click();
    void DeleteBtn_Click();
    void OkBtn_Click() override;
    void TestPlayBtn_Click();
    void ChoosenPic_Click();

    StarLibrary Stars;

    QPushButton* AddBtn;
    QPushButton* EditBtn;
    QPushButton* DeleteBtn;
    SkinLabel* CreatedLbl;

private:
    bool HasSelection() const;
    // Shows why the button needs a selected star; true when there is one.
    bool RequireSelection();
    std::string TrackStarName() const;
    std::string TrackBeatName() const;
};

// Shows the star window for the track; its OK gives the track the chosen star.
void OpenStarSelector(int32_t track);
