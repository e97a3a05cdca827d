/*
 * Builds the star editor's window and runs it as a modal dialog. EditStar copies the caller's star
 * into the shared EditedStar, UpdateThisStar fills the controls from it, and the tune frame then
 * changes the steps of that copy directly. The name, author and picture stay in their controls
 * until OkBtn_Click has checked them and StoreEditedStar has written the files. The constructor
 * creates the controls and the tune frame before WatchHints and Form_Load, because both use those
 * pointers. OKClicked carries the outcome back to EditStar.
 */
#include "library/EditStarFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "art/Artwork.h"
#include "core/Helpers.h"
#include "core/Settings.h"
#include "kit/Accessible.h"
#include "kit/ClassicScrollBar.h"
#include "kit/HelpContext.h"
#include "kit/HoverWatch.h"
#include "kit/ImageBox.h"
#include "kit/Palette.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "kit/UiUnits.h"
#include "librarymodel/LibraryFiles.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "services/Dialogs.h"

// The editor's window, its name, author and picture, and OK and Cancel; the steps live in the tune
// frame's own file.

namespace {
constexpr int32_t EDITOR_TOPIC = 430;
// The design sizes are in twips; at 15 twips per pixel the client area is 616 by 387 pixels.
constexpr int CLIENT_WIDTH = 9240 / ui::TWIPS_PER_PIXEL;
constexpr int CLIENT_HEIGHT = 5805 / ui::TWIPS_PER_PIXEL;
constexpr uint32_t LABEL_TEXT = ui::NAVY;
const char* const PICTURE_FOLDER_KEY = "PictureSelectPath";

// The parent widget owns the returned label, so callers keep a bare pointer and do not delete it.
SkinLabel* Caption(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new SkinLabel(text, parent);
    label->setFont(ui::KitFont(ui::COMIC_FAMILY, 9.75));
    label->SetForeColor(LABEL_TEXT);
    label->SetAutoSize(true);
    label->SetCaption(text);
    label->move(x, y);
    return label;
}

QLineEdit* TextBox(QWidget* parent, const QRect& place, const QString& accessibleName) {
    auto* box = ui::Named(new QLineEdit(parent), accessibleName);
    box->setGeometry(place);
    box->setFont(ui::KitFont(ui::COMIC_FAMILY, 9.75));
    return box;
}

// Clears the hint before the box opens, so that advice about a control does not stay beside the
// error.
void ShowStoreFailure(const std::exception& error) {
    ShowHint("");
    services::MsgBox("Error saving star\r\n" + DescribeError(error) + "\r\nNothing was changed");
}
}  // namespace

EditStarFrm::EditStarFrm(QWidget* parent) : ui::CancellableDialog(parent) {
    ui::SetUpModalDialog(*this, " Edit Star");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    CreateControls();
    CreateTuneFrame();
    WatchHints();
    ui::SetHelpContextID(this, EDITOR_TOPIC);
    ui::BindHelpKey(this, ShowHelpTopic);
    Form_Load();
}

void EditStarFrm::CreateControls() {
    Label1.push_back(Caption(this, " Name of this Star:", 8, 8));
    Label1.push_back(Caption(this, "Picture to use:", 500, 4));
    Label1.push_back(Caption(this, " Created by:", 216, 8));
    StepNosLbl = Caption(this, "Number of steps:", 360, 8);
    NameTxt = TextBox(this, QRect(8, 28, 200, 28), "Name of this star");
    CreatedTxt = TextBox(this, QRect(216, 28, 136, 28), "Created by");
    // textChanged also fires when the program sets the text, so the name that UpdateThisStar fills
    // in passes through NameTxt_Change too.
    connect(NameTxt, &QLineEdit::textChanged, this, &EditStarFrm::NameTxt_Change);

    StepNosCmb = ui::Named(new QComboBox(this), "Number of steps");
    StepNosCmb->setGeometry(360, 28, 129, 28);
    StepNosCmb->setFont(ui::KitFont(ui::SANS_SERIF_FAMILY, 9.75));
    // The step count travels as item data: UpdateThisStar finds a row with findData and
    // StepNosCmb_Click reads currentData, so the shown text is free to change.
    for (int steps : STAR_STEP_CHOICES) StepNosCmb->addItem(QString("%1 Steps").arg(steps), steps);
    // Connected after the fill, because the first item added to an empty combo box becomes
    // current, and that signal would run StepNosCmb_Click on whatever EditedStar holds before this
    // star is set up.
    connect(StepNosCmb, &QComboBox::currentIndexChanged, this, &EditStarFrm::StepNosCmb_Click);

    StarPic = ui::Named(new PictureBox(this), "Picture of this star");
    StarPic->SetBorder(true);
    StarPic->setGeometry(500, 22, 36, 36);
    ChangePicBtn = ui::Named(new QPushButton("Change\nPicture", this), "Change Picture");
    ChangePicBtn->setGeometry(538, 22, 67, 36);
    ChangePicBtn->setFont(ui::KitFont(ui::SANS_SERIF_FAMILY, 8.25));
    connect(ChangePicBtn, &QPushButton::clicked, this, &EditStarFrm::ChangePicBtn_Click);

    TestPlayBtn = new PictureButton("Play", this);
    TestPlayBtn->setGeometry(8, 324, 62, 59);
    TestPlayBtn->SetPicture(ArtImage("PlayPic"));
    TestPlayBtn->setFont(ui::KitFont(ui::COMIC_FAMILY, 9.75));
    connect(TestPlayBtn, &PictureButton::clicked, this, &EditStarFrm::TestPlayBtn_Click);
    OkBtn = ui::AnswerButton(this, "OK", ui::KitFont(ui::COMIC_FAMILY, 14.25));
    OkBtn->setGeometry(176, 336, 105, 37);
    CancelBtn = ui::AnswerButton(this, "Cancel", ui::KitFont(ui::COMIC_FAMILY, 14.25));
    CancelBtn->setGeometry(304, 336, 105, 37);
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &EditStarFrm::OkBtn_Click);
    connect(CancelBtn, &QPushButton::clicked, this, &EditStarFrm::CancelBtn_Click);

    const QPoint decorations[] = {{436, 334}, {490, 340}, {548, 332}};
    for (int i = 0; i < 3; ++i) {
        auto* image = ui::Named(new ImageBox(this), "Decoration");
        // The three pictures are numbers 5 to 7 of the set whose first ones decorate the library
        // windows.
        image->SetPicture(ArtImage("LibraryImage1", i + 5));
        image->move(decorations[i]);
        Image1.push_back(image);
    }
}

// One callback serves all watched controls: it looks the hovered control up in a table by pointer
// and shows the text found there. To give a control a hint, add it both to the table and to the
// watched list below.
void EditStarFrm::WatchHints() {
    hints = new HoverWatch(
        [this](QWidget* control) {
            const std::pair<QWidget*, const char*> table[] = {
                {NameTxt, "You can change the name of this star here"},
                {CreatedTxt, "You can type your name here"},
                {ChangePicBtn, "Click that button to change picture of this star"},
                {StarPic, "Picture of this star, Click 'Change picture' button to change it"},
                {StepNosLbl, "Click on the arrow to change the number of steps"},
                {TestPlayBtn, "Play button, click on it to play this star"},
                {OkBtn, "Click Ok after editing star"},
            };
            for (const auto& [watched, text] : table) {
                if (watched == control) {
                    ShowHint(text);
                    return;
                }
            }
            // A watched control without a row, such as Cancel or the window itself, clears the
            // hint, so moving off a control removes its text.
            ShowHint("");
        },
        this);
    for (QWidget* control :
         std::initializer_list<QWidget*>{this, NameTxt, CreatedTxt, ChangePicBtn, StarPic, StepNosLbl,
                                         TestPlayBtn, OkBtn, CancelBtn, Note1Lbl, Note2Lbl, TunFramPic}) {
        hints->Watch(control);
    }
    for (SkinLabel* label : Label1) hints->Watch(label);
    for (ImageBox* image : Image1) hints->Watch(image);
}

// Fills the controls from EditedStar and StarNameOriginal, so both must be set first. FormFilling
// is up meanwhile, because selecting the step count would otherwise run StepNosCmb_Click, which
// marks the steps as changed and plays the star.
void EditStarFrm::UpdateThisStar() {
    StepOriginX = 8;
    FormFilling = true;
    // A count that is not among the choices gives findData's -1: the box then shows no selection
    // and the star keeps its own count.
    StepNosCmb->setCurrentIndex(StepNosCmb->findData(EditedStar.NumberOfSteps));
    CreatedTxt->setText(QString::fromStdString(EditedStar.CreatedBy));
    NameTxt->setText(QString::fromStdString(StarNameOriginal));
    NameChanged = false;
    StarPic->SetPicture(ui::ImageOf(EditedStar.Picture));
    StarPic->Cls();
    PicChanged = false;
    FormFilling = false;
    // The scroll set-up moves the origin without drawing, so the redraw has to follow it.
    SetupTuneScroll();
    DrawTuneFrame();
}

// Replaces each listed character by an underscore, because the name is also used to look up and
// store the star's files: "My.Star?" becomes "My_Star_". Setting the text fires this handler
// again; that second pass finds nothing to replace and returns at the comparison.
void EditStarFrm::NameTxt_Change() {
    QString text = NameTxt->text();
    for (const QChar c : QString("./\\:*?\"<>")) text.replace(c, '_');
    if (text == NameTxt->text()) return;
    // setText sends the cursor to the end, so its place is read first and put back. Each
    // replacement is one character for one, which keeps the old position valid.
    const int caret = NameTxt->cursorPosition();
    NameTxt->setText(text);
    NameTxt->setCursorPosition(caret);
}

void EditStarFrm::ChangePicBtn_Click() {
    try {
        ShowHint("Choose a small (32x32) bmp picture file");
        services::FileDialogRequest request;
        request.Title = "Please select a picture file (32x32) to use";
        request.InitDir = ReadSetting("", PICTURE_FOLDER_KEY, "");
        request.DefaultExt = "bmp";
        request.Filter = "Picture files|*.bmp;*.jpg;*.gif|All files|*.*";
        request.Flags =
            services::FLAG_FILE_MUST_EXIST | services::FLAG_PATH_MUST_EXIST | services::FLAG_HIDE_READ_ONLY;
        const services::FileDialogResult chosen = services::Dialogs().FileDialog(request);
        // Cancelling is thrown like an error so that it leaves through the same handler, which
        // clears the hint and shows no message for this number.
        if (chosen.Cancelled) throw RunTimeError(RunTimeError::CANCELLED, "Cancel was selected.");
        // The picture goes only into StarPic; EditedStar.Picture follows when OK stores the star.
        // If loading throws, PicChanged and the remembered folder keep their values.
        StarPic->SetPicture(ui::ImageOf(LoadItemPicture(chosen.FileName)));
        StarPic->Cls();
        PicChanged = true;
        // Remembers the folder with its closing slash: "/pics/star.bmp" gives "/pics/". A file
        // directly under the root has its slash at position 0 and leaves the setting alone.
        const size_t slash = chosen.FileName.rfind('/');
        if (slash != std::string::npos && slash >= 1) {
            WriteSetting("", PICTURE_FOLDER_KEY, chosen.FileName.substr(0, slash + 1));
        }
    } catch (const RunTimeError& error) {
        ShowHint("");
        if (error.Number != RunTimeError::CANCELLED) {
            services::MsgBox("Error selecting picture file\r\n" + error.Description());
        }
    } catch (const std::exception& error) {
        ShowHint("");
        services::MsgBox("Error selecting picture file\r\n" + DescribeError(error));
    }
}

void EditStarFrm::OkBtn_Click() {
    const std::string name = Trim(NameTxt->text().toStdString());
    if (name.empty()) {
        ShowHint("");
        services::MsgBox("Please enter the name of this star");
        return;
    }
    // Letter case is ignored: turning "moon" into "Moon" is no rename, so the star does not clash
    // with its own file and keeps its stored spelling.
    NameChanged = LCase(name) != LCase(StarNameOriginal);
    if (NameChanged && StarFileExists(name)) {
        ShowHint("");
        services::MsgBox("Another star is there with this name\r\n" + name +
                         "\r\nPlease enter another name for this star");
        return;
    }
    const std::string author = Trim(CreatedTxt->text().toStdString());
    if (author.empty()) {
        ShowHint("");
        services::MsgBox("Please enter your name in 'Created by'");
        return;
    }
    // A failed write has already been reported, and returning here keeps the window open with
    // everything the user entered.
    if (!StoreEditedStar(name, LCase(author) != LCase(EditedStar.CreatedBy))) return;
    ShowHint("");
    OKClicked = true;
    HideWindow();
}

// The record takes the new name, author and picture only once their files are written, so a failed
// write leaves the editor as it was for another try.
bool EditStarFrm::StoreEditedStar(const std::string& name, bool authorChanged) {
    StarInfo stored = EditedStar;
    stored.CreatedBy = Trim(CreatedTxt->text().toStdString());
    if (NameChanged) stored.Name = name;
    if (PicChanged) stored.Picture = ui::PictureOfImage(StarPic->Image());
    StarFilesChange change;
    change.OriginalName = StarNameOriginal;
    // A rename or a new star needs both files under its name. Otherwise a new picture writes the
    // picture alone, and changed steps or a changed author write the star file alone.
    change.WritePicture = PicChanged || NameChanged || IsNewStar;
    change.WriteStarFile = NameChanged || StepsChanged || authorChanged || IsNewStar;
    // A new star has nothing stored under its original name, so only the rename of an existing
    // star asks for a deletion.
    change.DeleteOriginal = NameChanged && !IsNewStar;
    try {
        StoreStarFiles(stored, change);
    } catch (const std::exception& error) {
        ShowStoreFailure(error);
        return false;
    }
    EditedStar = std::move(stored);
    return true;
}

// The edits remain in EditedStar after Cancel; the caller learns from the false flag not to use
// them, and the next EditStar overwrites them.
void EditStarFrm::CancelBtn_Click() {
    ShowHint("");
    OKClicked = false;
    HideWindow();
}

void EditStar(const StarInfo& star, std::string& name, const std::string& beatName, bool& flag) {
    // Taken before the editor exists, since this window serves both as its parent and as the
    // anchor for its position.
    QWidget* starWindow = QApplication::activeWindow();
    EditStarFrm editor(starWindow);
    // Must be set before UpdateThisStar, which shows it in the name box; OK later compares the
    // entered name with it.
    editor.StarNameOriginal = name;
    EditedStar = star;
    EditedStar.Name = name;
    // Clears the marks that came with the copy, so the first play renders this star with this beat
    // instead of reusing an earlier sound.
    EditedStar.PreviewValid = false;
    for (StarStep& step : EditedStar.Steps) step.WaveReady = false;
    editor.setWindowTitle(flag ? " Edit New Star" : " Edit Star");
    editor.IsNewStar = flag;
    editor.BeatNameToUse = beatName;
    editor.UpdateThisStar();
    if (starWindow != nullptr && starWindow->isVisible()) {
        // 100 and 400 twips to the right of and below the star window's corner.
        editor.move(starWindow->pos() + QPoint(7, 27));
    }
    // Returns once the window is hidden. OKClicked starts false and only a successful OK sets it,
    // so closing the window in another way counts as Cancel and leaves name untouched.
    editor.exec();
    flag = editor.OKClicked;
    if (flag) name = EditedStar.Name;
}
