#include "qtdesktop/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>
#include <vector>

namespace services {
namespace {

QString Title(const std::string& title) {
    return QString::fromStdString(title.empty() ? PROGRAM_TITLE : title);
}

// A box narrower than this has its title cut short by the window manager, which writes it in a bold
// face of about 8 points (11 pixels on a screen of 100 dots an inch) between the window's icon and its
// minimise, maximise and close buttons; Openbox's default theme takes 121 pixels for those and its
// margins. The width is measured one pixel larger and with room to spare, for screens a little finer.
int TitleBarWidth(const QString& title) {
    constexpr int TITLE_PIXELS = 12;
    constexpr int ICON_BUTTONS_AND_MARGINS = 124;
    QFont font = QApplication::font();
    font.setPixelSize(TITLE_PIXELS);
    font.setBold(true);
    const int width = QFontMetrics(font).horizontalAdvance(title) + ICON_BUTTONS_AND_MARGINS;
    // A title longer than the screen is cut whatever the box does; the box stays on the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? std::min(width, screen->availableGeometry().width()) : width;
}

// The box sizes itself to its text and buttons when shown; a row of blank width below them keeps it at
// least as wide as its title bar needs.
void WidenForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const QMargins margins = grid->contentsMargins();
    const int width = TitleBarWidth(box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// The buttons from left to right, as the classic box lists them.
std::vector<QMessageBox::StandardButton> ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::OkCancel:
            return {QMessageBox::Ok, QMessageBox::Cancel};
        case MsgButtons::YesNo:
            return {QMessageBox::Yes, QMessageBox::No};
        case MsgButtons::YesNoCancel:
            return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        case MsgButtons::Ok:
            break;
    }
    return {QMessageBox::Ok};
}

int AnswerOf(int clicked) {
    switch (clicked) {
        case QMessageBox::Yes:
            return ANSWER_YES;
        case QMessageBox::No:
            return ANSWER_NO;
        case QMessageBox::Cancel:
            return ANSWER_CANCEL;
        default:
            return ANSWER_OK;
    }
}

QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Stop:
            return QMessageBox::Critical;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

int QtDialogs::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const MsgTitle& title,
                      MsgDefault defaultButton) {
    QString body = QString::fromStdString(text);
    body.replace("\r\n", "\n");
    const std::vector<QMessageBox::StandardButton> listed = ButtonsOf(buttons);
    QMessageBox box(IconOf(icon), Title(title.Text()), body, QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (const QMessageBox::StandardButton button : listed) box.addButton(button);
    const std::size_t preferred = std::min(static_cast<std::size_t>(defaultButton), listed.size() - 1);
    box.setDefaultButton(listed[preferred]);
    // Without a close box answer, Escape on a Yes/No box would give no answer at all.
    if (buttons == MsgButtons::YesNo) box.setEscapeButton(QMessageBox::No);
    WidenForTitle(box);
    return AnswerOf(box.exec());
}

std::string QtDialogs::InputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultText) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(Title(title));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(defaultText));
    // The dialog takes its size from its controls, which it makes when first asked for its size; the
    // text box is the one that can be wider.
    dialog.minimumSizeHint();
    if (auto* box = dialog.findChild<QLineEdit*>(); box != nullptr && dialog.layout() != nullptr) {
        const QMargins margins = dialog.layout()->contentsMargins();
        box->setMinimumWidth(TitleBarWidth(dialog.windowTitle()) - margins.left() - margins.right());
        // A box of one size, as the program's other dialogs: no resize grip under its buttons.
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    return dialog.exec() == QDialog::Accepted ? dialog.textValue().toStdString() : std::string();
}

QStringList NameFiltersFromFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters << parts[i] + " (" + patterns + ")";
    }
    return filters;
}

FileDialogResult QtDialogs::FileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), Title(request.Title),
                       QString::fromStdString(request.InitDir));
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Save || !(request.Flags & FLAG_FILE_MUST_EXIST) ? QFileDialog::AnyFile
                                                                               : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.DefaultExt));
    const QStringList filters = NameFiltersFromFilter(request.Filter);
    dialog.setNameFilters(filters);
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size()) {
        dialog.selectNameFilter(filters[request.FilterIndex - 1]);
    }
    if (!request.FileName.empty()) dialog.selectFile(QString::fromStdString(request.FileName));
    if (!(request.Flags & FLAG_OVERWRITE_PROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    FileDialogResult result;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
    const QString chosen = dialog.selectedFiles().first();
    result.Cancelled = false;
    result.FileName = chosen.toStdString();
    result.FileTitle = QFileInfo(chosen).fileName().toStdString();
    return result;
}

}  // namespace services
