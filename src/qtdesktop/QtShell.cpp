/*
 * Turns a target string into a URL and gives it to the desktop to open, raising a run-time error
 * when the desktop refuses.
 */
#include "qtdesktop/QtShell.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/RunTimeError.h"

namespace services {

void QtShell::Open(const std::string& target) {
    const QString text = QString::fromStdString(target);
    QUrl url(text, QUrl::TolerantMode);
    // Text without a scheme, such as notes.txt, is taken as a file path.
    if (url.isRelative()) url = QUrl::fromLocalFile(text);
    if (!url.isValid() || !QDesktopServices::openUrl(url)) {
        throw RunTimeError(RunTimeError::FILE_NOT_FOUND, "No program could open " + target);
    }
}

}  // namespace services
