/*
 * Tries the Qt side of the desktop services against real files and real windows: reading pictures,
 * turning filter text into Qt name filters, answering message boxes and showing help pages. Files
 * are written to a temporary folder for the test that needs them. Message boxes wait for an
 * answer, so the key press is arranged before the box is opened. The help tests drive the window
 * through ShowTopic, its link signal and key events, then look at its text, its selection and its
 * parent window.
 */
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include "ModalAnswer.h"
#include "NamedControls.h"
#include "TestFolder.h"
#include "qtdesktop/QtDialogs.h"
#include "qtdesktop/QtHelp.h"
#include "qtdesktop/QtPictureReader.h"

class QtPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ModalAnswers::End(); }

    void readsBmpPixelsExactly() {
        TestFolder folder;
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(qRgb(10, 20, 30));
        // The odd pixel sits in the last column of the last row, so rows read upside down or
        // columns mirrored would show. Its three channels differ, so swapped colours would too:
        // 255, 0, 128 must come back as 0xFF0080, with red in the high byte.
        image.setPixel(2, 1, qRgb(255, 0, 128));
        QVERIFY(image.save(QString::fromStdString(folder.File("p.bmp")), "BMP"));
        const std::optional<Picture> picture = platform::QtPictureReader().Read(folder.File("p.bmp"));
        QVERIFY(picture.has_value());
        QCOMPARE(picture->Width, 3);
        QCOMPARE(picture->Height, 2);
        QCOMPARE(picture->At(0, 0), 0x0A141Eu);
        QCOMPARE(picture->At(2, 1), 0xFF0080u);
    }

    // Only the header is needed to refuse a picture far wider or taller than any item picture.
    void pictureFarLargerThanAnItemIsRefused() {
        TestFolder folder;
        const struct {
            int width;
            int height;
            // The limit is 1024 pixels and applies to width and height separately; one pixel more
            // on either side is refused although the file itself is valid.
            bool read;
        } cases[] = {{1024, 2, true}, {2, 1024, true}, {1025, 2, false}, {2, 1025, false}};
        for (const auto& c : cases) {
            QImage image(c.width, c.height, QImage::Format_RGB32);
            image.fill(qRgb(1, 2, 3));
            QVERIFY(image.save(QString::fromStdString(folder.File("big.bmp")), "BMP"));
            QCOMPARE(platform::QtPictureReader().Read(folder.File("big.bmp")).has_value(), c.read);
        }
    }

    void damagedFileDoesNotDecode() {
        TestFolder folder;
        // The file starts with the BMP signature but has no usable header after it, so the answer
        // must be an empty result, not a picture made from rubbish.
        folder.Write("bad.bmp", "BM\x10\x00garbage");
        QVERIFY(!platform::QtPictureReader().Read(folder.File("bad.bmp")).has_value());
    }

    void filterTextBecomesNameFilters() {
        // The text is a row of description and pattern pairs split by bars. Each pair becomes one
        // filter, with the patterns in brackets and spaces in place of the semicolons, as Qt
        // expects them.
        const QStringList filters = services::NameFiltersFromFilter(
            "Picture files(*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|All files|*.*");
        QCOMPARE(filters.size(), 2);
        QCOMPARE(filters[0], QString("Picture files(*.bmp;*.jpg;*.gif) (*.bmp *.jpg *.gif)"));
        QCOMPARE(filters[1], QString("All files (*.*)"));
    }

    void enterPressesTheDefaultButton() {
        struct Case {
            services::MsgButtons Buttons;
            services::MsgDefault Default;
            int Answer;
        };
        using services::MsgButtons;
        using services::MsgDefault;
        // The default is counted by position among the buttons shown, so Button2 is No in a Yes/No
        // box but Cancel in an OK/Cancel box. The last row asks for a second button where there is
        // just one, and Enter must still answer OK.
        const Case cases[] = {
            {MsgButtons::YesNo, MsgDefault::Button1, services::ANSWER_YES},
            {MsgButtons::YesNo, MsgDefault::Button2, services::ANSWER_NO},
            {MsgButtons::YesNoCancel, MsgDefault::Button3, services::ANSWER_CANCEL},
            {MsgButtons::OkCancel, MsgDefault::Button2, services::ANSWER_CANCEL},
            {MsgButtons::Ok, MsgDefault::Button2, services::ANSWER_OK},
        };
        services::QtDialogs dialogs;
        for (const Case& c : cases) {
            // Must come before MsgBox, which does not return until the box has been answered.
            AnswerNextModal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
            QCOMPARE(dialogs.MsgBox("Sure?", c.Buttons, services::MsgIcon::None, {}, c.Default), c.Answer);
        }
    }

    void helpShowsTopicPagesAndFollowsLinks() {
        TestFolder folder;
        folder.Write(
            "410.html",
            "<p>Beats page <a href=\"420.html\">stars</a> <a href=\"https://www.example.com/x\">web</a></p>");
        folder.Write("420.html", "<p>Stars page</p>");
        std::vector<std::string> opened;
        // The callback stands in for the system's browser and notes what it is asked to open.
        services::QtHelp help([&opened](const std::string& target) { opened.push_back(target); });
        help.ShowTopic(folder.Path() + "/", 410);
        QVERIFY(help.isVisible());
        QVERIFY2(ui::UnnamedWidgets(help).empty(), qPrintable(UnnamedControls(help)));
        QVERIFY(help.toPlainText().startsWith("Beats page"));
        // The signal is emitted by hand in place of a click. A bare file name is looked up beside
        // the topic pages and shown in the same window.
        emit help.anchorClicked(QUrl("420.html"));
        QCOMPARE(help.toPlainText(), QString("Stars page"));
        emit help.anchorClicked(QUrl("https://www.example.com/x"));
        // One entry proves both halves: the web link was handed to the callback, and the earlier
        // page link was not.
        QCOMPARE(opened, std::vector<std::string>{"https://www.example.com/x"});
        // A missing page says so instead of leaving the last topic on show.
        help.ShowTopic(folder.Path() + "/", 999);
        QVERIFY(help.toPlainText().startsWith("This help page is missing"));
        // The message ends with the path of the page that was looked for.
        QVERIFY(help.toPlainText().endsWith("/999.html"));
    }

    // Asked from a window shown modally, the help stands over that window and takes keys while it waits,
    // whether or not the help was already open; asked from the main window again, it belongs to none.
    void helpAskedFromAModalWindowCanBeUsedAtOnce() {
        TestFolder folder;
        folder.Write("410.html", "<p>Beats page</p>");
        const std::string pages = folder.Path() + "/";
        // Each round gets a new help window, because taking a window that is already on screen
        // over to another parent is a different case from showing it for the first time.
        for (const bool alreadyOpen : {false, true}) {
            services::QtHelp help([](const std::string&) {});
            QWidget main;
            main.show();
            if (alreadyOpen) help.ShowTopic(pages, 410);
            QDialog modal(&main);
            modal.setModal(true);
            modal.show();
            help.ShowTopic(pages, 410);
            QVERIFY(help.isVisible());
            // A modal dialog blocks input to other windows of the program except those that belong
            // to it, so the help must have the dialog as its transient parent.
            QCOMPARE(help.windowHandle()->transientParent(), modal.windowHandle());
            // Select-all is sent to the window, not to the text widget, so a selection shows that
            // the window takes keys and that they reach the text.
            QTest::keyClick(help.windowHandle(), Qt::Key_A, Qt::ControlModifier);
            QVERIFY2(help.textCursor().hasSelection(), alreadyOpen ? "already open" : "opened");
            // With the dialog hidden the next request no longer comes from it, and the old tie has
            // to be dropped.
            modal.hide();
            help.ShowTopic(pages, 410);
            QVERIFY(help.windowHandle()->transientParent() == nullptr);
        }
    }
};

// Runs the private slots as tests. The moc include below is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(QtPlatformTest)
#include "QtPlatformTest.moc"
