#include <QApplication>

#include "app/ComposerMain.h"
#include "editor/MainFrm.h"
#include "platform/QtDialogs.h"
#include "platform/QtPictureReader.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    platform::QtDialogs dialogs;
    platform::SetDialogs(&dialogs);
    platform::QtPictureReader pictureReader;
    platform::SetPictureReader(&pictureReader);
    const std::unique_ptr<MainFrm> window = Main();
    const int status = window != nullptr ? QApplication::exec() : 0;
    platform::SetPictureReader(nullptr);
    platform::SetDialogs(nullptr);
    return status;
}
