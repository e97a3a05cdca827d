#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <functional>
#include <memory>

#include "EveryWindow.h"
#include "ModalAnswer.h"
#include "core/Startup.h"
#include "editor/AboutFrm.h"
#include "kit/FocusFrame.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"
#include "library/BeatSelFrm.h"
#include "library/EditStarFrm.h"
#include "library/PictureGrid.h"
#include "library/StarSelFrm.h"
#include "qtdesktop/QtDialogs.h"
#include "recording/RecdEditFrm.h"
#include "recording/Recd_Frm.h"
#include "services/Dialogs.h"
#include "songs/EnterTitleFrm.h"
#include "songs/SongSelFrm.h"
#include "uninstaller/FeedBackFrm.h"
#include "uninstaller/ProductTable.h"

// Every caption, label and button text of every window must be whole on the screen in the fonts that
// ship with the program: a text wider or taller than its frame is cut off there, at one end or at both.

namespace {

const QStringList SHIPPED_FAMILIES = {"Comic Neue", "DejaVu Sans"};

// What a window manager's title bar takes besides the title, and the bold face of its default 8 point
// font on a screen of 100 dots an inch: Openbox's default theme, measured, needs this much beside the
// title for a dialog's icon, its minimise, maximise and close buttons and its margins.
constexpr int TITLE_BAR_ROOM = 121;
constexpr int TITLE_BAR_PIXELS = 11;

// Pictures and texts that only touch in a row or column of pixels do not hide each other.
constexpr int TOUCHING = 2;

// The texts that a label shows in turn while the program runs.
struct ShownTexts {
    QLabel* Label;
    QStringList Texts;
};

QString Describe(const QWidget& control, const QString& text, QSize needed, QRect frame) {
    return QString("%1 \"%2\" needs %3x%4 in %5x%6")
        .arg(control.metaObject()->className(), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(frame.width())
        .arg(frame.height());
}

// The text laid out in the frame as the control lays it out (wrapped at blanks where it wraps) has to fit.
QString Fit(const QWidget& control, const QString& text, QRect frame, int flags) {
    const QSize needed = control.fontMetrics().boundingRect(frame, flags, text).size();
    if (needed.width() <= frame.width() && needed.height() <= frame.height()) return QString();
    return Describe(control, text, needed, frame);
}

int LabelFlags(const QLabel& label) {
    return static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
}

QString LabelFit(const QLabel& label) {
    if (label.text().trimmed().isEmpty()) return QString();
    const int margin = label.margin();
    QRect frame = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    // What lies outside the parent is not shown.
    if (const QWidget* parent = label.parentWidget())
        frame = frame.intersected(QRect(label.mapFrom(parent, QPoint(0, 0)), parent->size()));
    return Fit(label, label.text(), frame, LabelFlags(label));
}

// The picture sits at the top of the button and the caption is centred in the rest, inside the bevel.
QString PictureButtonFit(const PictureButton& button) {
    constexpr int BEVEL = 2;
    constexpr int PICTURE_TOP = 4;
    const int top = button.Picture().isNull() ? BEVEL : PICTURE_TOP + button.Picture().height();
    const QRect frame = button.rect().adjusted(BEVEL, top, -BEVEL, -BEVEL);
    return Fit(button, button.text(), frame, Qt::AlignCenter);
}

// The caption is centred in the style's contents and has to stay inside the focus frame drawn round it.
QString PushButtonFit(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QRect frame = contents.intersected(ui::InsideFocusFrame(button.rect()));
    return Fit(button, button.text(), frame, Qt::AlignCenter | Qt::TextShowMnemonic);
}

QString ControlFit(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return LabelFit(*label);
    if (const auto* button = qobject_cast<const PictureButton*>(&control)) return PictureButtonFit(*button);
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) return PushButtonFit(*button);
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(&control)) {
        if (box->verticalScrollBar()->maximum() == 0) return QString();
        return QString("%1 \"%2\" shows only part of its text")
            .arg(box->metaObject()->className(), box->accessibleName());
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&control)) {
        if (box->minimumSizeHint().width() <= box->width()) return QString();
        return Describe(*box, box->title(), box->minimumSizeHint(), box->rect());
    }
    return QString();
}

bool ShowsText(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return !label->text().trimmed().isEmpty();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return !button->text().isEmpty();
    if (const auto* box = qobject_cast<const QGroupBox*>(&control)) return !box->title().isEmpty();
    // A text box that only shows a fixed text has no reason to be scrolled.
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(&control)) return box->isReadOnly();
    return false;
}

// Where the label's text is inked, in its parent's pixels.
QRect TextPlace(const QLabel& label) {
    const QRect frame = label.contentsRect();
    return label.fontMetrics()
        .boundingRect(frame, LabelFlags(label), label.text())
        .intersected(frame)
        .translated(label.pos());
}

// A sibling over or under the text hides it, or is hidden by it: an empty framing label is the only
// thing that may share its place.
QString CoverFault(const QWidget& control) {
    const auto* label = qobject_cast<const QLabel*>(&control);
    if (label == nullptr || control.parentWidget() == nullptr) return QString();
    const QRect text = TextPlace(*label);
    for (const QWidget* sibling :
         control.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto* frame = qobject_cast<const QLabel*>(sibling);
        if (sibling == &control || !sibling->isVisible() || (frame != nullptr && frame->text().isEmpty()))
            continue;
        const QRect shared = sibling->geometry().intersected(text);
        if (shared.width() < TOUCHING || shared.height() < TOUCHING) continue;
        const QRect other = sibling->geometry();
        return QString("%1 \"%2\" inked at %3,%4 shares its place with %5 \"%6\" at %7,%8 %9x%10")
            .arg(control.metaObject()->className(), label->text())
            .arg(text.x())
            .arg(text.y())
            .arg(sibling->metaObject()->className(), sibling->accessibleName())
            .arg(other.x())
            .arg(other.y())
            .arg(other.width())
            .arg(other.height());
    }
    return QString();
}

QString FontFault(const QWidget& control) {
    const QString family = QFontInfo(control.font()).family();
    if (SHIPPED_FAMILIES.contains(family)) return QString();
    return QString("%1 \"%2\" is shown in %3, which does not ship")
        .arg(control.metaObject()->className(), control.accessibleName(), family);
}

// The window manager cuts a title that its title bar cannot hold.
QString TitleFit(const QWidget& window) {
    QFont font(SHIPPED_FAMILIES.last());
    font.setPixelSize(TITLE_BAR_PIXELS);
    font.setBold(true);
    const int needed = QFontMetrics(font).horizontalAdvance(window.windowTitle()) + TITLE_BAR_ROOM;
    const int room = window.frameGeometry().width();
    if (needed <= room) return QString();
    return QString("title \"%1\" needs %2 of %3").arg(window.windowTitle()).arg(needed).arg(room);
}

// As the program sets it: a skinned label fits its font and size to the caption.
void SetText(QLabel& label, const QString& text) {
    if (auto* skin = qobject_cast<SkinLabel*>(&label)) {
        skin->SetCaption(text);
    } else {
        label.setText(text);
    }
}

// Every shown control with a text in the window, and then the texts that labels take in turn.
QStringList Faults(QWidget& window, const std::vector<ShownTexts>& shown = {}) {
    QStringList faults;
    if (const QString title = TitleFit(window); !title.isEmpty()) faults << title;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window) || !ShowsText(*control)) continue;
        for (const QString& fault : {ControlFit(*control), FontFault(*control), CoverFault(*control)}) {
            if (!fault.isEmpty()) faults << fault;
        }
    }
    for (const ShownTexts& label : shown) {
        const QString before = label.Label->text();
        for (const QString& text : label.Texts) {
            SetText(*label.Label, text);
            for (const QString& fault : {LabelFit(*label.Label), CoverFault(*label.Label)}) {
                if (!fault.isEmpty()) faults << fault;
            }
            if (label.Label->text() != text)
                faults << QString("\"%1\" is shown as \"%2\"").arg(text, label.Label->text());
        }
        SetText(*label.Label, before);
    }
    return faults;
}

}  // namespace

class TextFitTest : public QObject, EveryWindow {
    Q_OBJECT
    QStringList faults;

    void Collect(const QString& where, QWidget& shown, const std::vector<ShownTexts>& texts = {}) {
        for (const QString& fault : Faults(shown, texts)) faults << where + ": " + fault;
    }

    void MainWindow() {
        Collect("main window", *window,
                {{window->SoundStatusLbl,
                  {"Sound Status:", "Ready", "Device Failed:", "Playing All", "Playing Track 9999",
                   "Playing Beat", "Playing Star", "Playing Recorded", "Playing", "Done"}},
                 {window->TempoLbl, {"50%", "200%"}}});
        CurrentSong.Title = "Rain on the school roof";
        CurrentSong.CreatedBy = "Alexandra Smith";
        window->UpdateSongTitle();
        Collect("main window with a long title", *window,
                {{window->SngTitleLbl, {QString::fromStdString(CurrentSong.Title)}},
                 {window->SngCreateLbl, {QString::fromStdString(CurrentSong.CreatedBy)}}});
    }

    // At the least size the hint line still shows the longest hints of every window whole.
    void HintLineAtLeastSize() {
        window->resize(window->minimumSize());
        Collect(QString("main window at %1x%2").arg(window->width()).arg(window->height()), *window,
                {{window->StatusLbl,
                  {"Paint brush button, use this to choose paint brush for painting the tracks",
                   "Sing and record button, Use it to record your sound and add a record track",
                   "Copy button, select a song and use this button to copy it to make one more",
                   "Click on Green/Black Step button to make it On/Off. Try different On/Off combination.",
                   "Click on piano keys to change the pitch for each step. Red is the playing key.",
                   "Select wav file name to save the song as audio (.wav) file"}}});
    }

    // A box as wide as its title bar needs, however short its message, under every title a message box of
    // either program can have.
    void MessageBoxes() {
        const std::string beat = "/home/child/Quorvel Zubi Composer/Beats/thunder drum.wav";
        std::vector<std::string> products;
        for (const ProductRow& row : ProductTable()) products.push_back(row.Name);
        for (const services::MsgTitle& title : services::EveryMsgTitle({beat}, products)) {
            AnswerNextModal<QMessageBox>([&](QMessageBox* shown) {
                Collect("message box", *shown);
                shown->accept();
            });
            services::QtDialogs().MsgBox("Done", services::MsgButtons::Ok, services::MsgIcon::None, title,
                                         services::MsgDefault::Button1);
        }
    }

    void HelpPanel() {
        window->HelpBtn_Click();
        Collect("help panel", *window->HelpFramePic);
        window->HelpFramClosImg_Click();
    }

    void About() {
        AboutFrm about(window.get());
        about.show();
        Collect("About", about);
    }

    template <typename W>
    void LibraryWindow(const QString& name, std::function<void()> open) {
        AnswerNextModal<W>([&](W* shown) {
            for (int mode : {0, 1}) {
                shown->AdvBtn_Click(mode);
                Collect(name + (mode == 1 ? " (advanced)" : ""), *shown,
                        {{shown->Grid->NmLbl, {"thunder drum"}}});
            }
            shown->CancelBtn_Click();
        });
        open();
    }

    void BeatWindow() {
        LibraryWindow<BeatSelFrm>("beat window", [] { OpenBeatSelector(1); });
    }

    void StarWindow() {
        LibraryWindow<StarSelFrm>("star window", [] { OpenStarSelector(1); });
    }

    void StarEditor() {
        AnswerNextModal<EditStarFrm>([&](EditStarFrm* shown) {
            Collect("star editor", *shown);
            shown->CancelBtn_Click();
        });
        std::string name = "hop";
        bool isNew = true;
        EditStar(StarInfo{}, name, "", isNew);
    }

    void SongDialogs() {
        for (int32_t mode : {SongSelFrm::MODE_OPEN, SongSelFrm::MODE_SAVE, SongSelFrm::MODE_NEW}) {
            for (int32_t advanced : {0, 1}) {
                SongSelFrm dialog(window.get());
                dialog.InitilizeThisWindow(mode);
                dialog.SetAdvancedMode(advanced);
                dialog.show();
                Collect(QString("song library %1%2").arg(mode).arg(advanced == 1 ? " (advanced)" : ""),
                        dialog);
            }
        }
        EnterTitleFrm title(window.get());
        title.show();
        Collect("title dialog", title);
    }

    void RenameDialog() {
        AnswerNextModal<QInputDialog>([&](QInputDialog* shown) {
            Collect("rename dialog", *shown);
            shown->reject();
        });
        services::QtDialogs().InputBox("Enter the new name", services::PROGRAM_TITLE, "My song");
    }

    void Recorder() {
        Recd_Frm recorder(window.get());
        recorder.show();
        Collect("recorder", recorder,
                {{recorder.Rec_Stat_Lbl,
                  {"Ready", "Ready to record", "Now Recording", "Recording", "Recording Done",
                   "Audio Device not found", "Device already in use", "No device driver is present",
                   "Failed to open device"}},
                 {recorder.Dur_Lbl[0], {"60.0"}}});
    }

    void RecordingEditor() {
        RecdEditFrm editor(window.get());
        editor.show();
        Collect("recording editor", editor);
    }

    void UninstallerWindow() {
        FeedBackFrm feedBack;
        feedBack.show();
        feedBack.ContinueBtn->setFocus();
        Collect("uninstaller", feedBack);
    }

private slots:
    void init() { OpenWithLibrary(); }

    void cleanup() { CloseWithLibrary(); }

    void everyTextFitsItsFrame() {
        using Opener = void (TextFitTest::*)();
        const Opener windows[] = {
            &TextFitTest::MainWindow,       &TextFitTest::HelpPanel,    &TextFitTest::About,
            &TextFitTest::SongDialogs,      &TextFitTest::RenameDialog, &TextFitTest::Recorder,
            &TextFitTest::RecordingEditor,  &TextFitTest::BeatWindow,   &TextFitTest::StarWindow,
            &TextFitTest::StarEditor,       &TextFitTest::MessageBoxes, &TextFitTest::HintLineAtLeastSize,
            &TextFitTest::UninstallerWindow};
        for (const Opener open : windows) (this->*open)();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }
};

QTEST_MAIN(TextFitTest)
#include "TextFitTest.moc"
