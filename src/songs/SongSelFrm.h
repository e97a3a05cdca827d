#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "songfile/SongLibrary.h"

class HoverWatch;
class ImageBox;
class PictureButton;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class SkinLabel;

// The song library: lists the song files and hands back the name the child picked or typed, to open a
// song, to save the current one or to name a new one. Its advanced column copies, renames and deletes
// song files and, when saving, exports the song as a wave file. The caller reads OKClicked and the name
// after the modal show; the window never reads or writes a song itself.
class SongSelFrm : public QDialog {
    Q_OBJECT

public:
    enum Mode : int32_t { MODE_OPEN = 1, MODE_SAVE = 2, MODE_NEW = 3 };

    explicit SongSelFrm(QWidget* parent = nullptr);
    ~SongSelFrm() override;

    void InitilizeThisWindow(const int32_t& OpSvMod);
    void SetAdvancedMode(int32_t m);
    // Throws RunTimeError when the song folder cannot be listed.
    void RefreshSongList();

    void AdvBtn_Click(int Index);
    void OkBtn_Click();
    void SngNmLst_DblClick(QListWidgetItem* item);
    void CancelBtn_Click();
    void CopyBtn_Click();
    void RenameBtn_Click();
    void DeleteBtn_Click();
    void HelpBtn_Click();
    void SavWavBtn_Click();

    std::string NameSelected;
    // In the open mode, the file of the song accepted: the listed file itself.
    std::string FileSelected;
    bool OKClicked = false;

    SkinLabel* ListTitleLbl;
    QListWidget* SngNmLst;
    SkinLabel* TextTitleLbl;
    SkinLabel* SongNmLbl;
    QLineEdit* SongNameTxt;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    std::array<QPushButton*, 2> AdvBtn;
    PictureButton* HelpBtn;
    QPushButton* Ok2Btn;
    QPushButton* Cancel2Btn;
    QPushButton* CopyBtn;
    QPushButton* RenameBtn;
    QPushButton* DeleteBtn;
    PictureButton* SavWavBtn;
    std::array<ImageBox*, 2> Image1;

    int32_t DialogMode = 0;
    std::vector<std::string> SongNames;
    int32_t ItemCount = 0;
    int32_t AdvancedMode = 0;

public slots:
    // The close box and Escape count as Cancel.
    void reject() override;

private:
    void CreateControls();
    void CreateAdvancedColumn();
    void ConnectHandlers();
    void WatchHints();
    void Form_Load();
    void Form_Unload();
    void Control_MouseMove(QWidget* control);
    void LayOutForMode();
    // The selected song's number in SongNames, 0 when no song is selected.
    int32_t SelectedSong() const;
    // The selected song's number, or 0 after telling the child to select one.
    int32_t SongToWorkOn(const std::string& refusal);
    // The name box's text when it is an acceptable answer; the questions are asked here.
    bool AcceptsTypedName(const std::string& name);
    void Accept(const std::string& name);

    // The files behind SongNames, at the same numbers.
    std::vector<ListedSong> songFiles;
    HoverWatch* hints = nullptr;
};
