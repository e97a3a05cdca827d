#include "qtdesktop/QtHelp.h"

#include <QApplication>
#include <QFileInfo>
#include <QWindow>

#include "services/Dialogs.h"

namespace services {
namespace {

constexpr int WIDTH = 480;
constexpr int HEIGHT = 420;

}  // namespace

QtHelp::QtHelp(std::function<void(const std::string&)> openOutside)
    : QTextBrowser(nullptr), openOutside(std::move(openOutside)) {
    setWindowTitle(QString(PROGRAM_TITLE) + " Help");
    setOpenLinks(false);
    resize(WIDTH, HEIGHT);
    connect(this, &QTextBrowser::anchorClicked, this, &QtHelp::FollowLink);
}

void QtHelp::ShowTopic(const std::string& helpFolder, int32_t contextId) {
    const QString page = QString::fromStdString(helpFolder) + QString::number(contextId) + ".html";
    if (QFileInfo::exists(page)) {
        setSource(QUrl::fromLocalFile(page));
    } else {
        // A missing page must not leave the last topic on show as if it were the one asked for.
        setSource(QUrl());
        setPlainText("This help page is missing:\n" + page);
    }
    BelongTo(QApplication::activeModalWidget());
    show();
    raise();
    activateWindow();
}

// A window shown modally blocks every window but its own, and the window manager stacks the help by its
// owner: asked from such a window, the help belongs to it so that it stands in front and can be read and
// scrolled while that window waits. The blocking is judged again only when the help is shown, so a help
// window already open is shown anew under its new owner.
void QtHelp::BelongTo(QWidget* modal) {
    QWindow* owner = modal != nullptr ? modal->window()->windowHandle() : nullptr;
    create();
    QWindow* own = windowHandle();
    if (own->transientParent() == owner) return;
    hide();
    own->setTransientParent(owner);
}

void QtHelp::FollowLink(const QUrl& link) {
    if (link.isLocalFile() || link.isRelative()) {
        setSource(source().resolved(link));
        return;
    }
    openOutside(link.toString().toStdString());
}

}  // namespace services
