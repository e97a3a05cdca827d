#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTest>

// Driving standard controls as a child at the keyboard and mouse would.

// Presses the button as a screen reader or switch access does: an action, not a mouse or key event.
inline void PressAsAssistiveTool(QWidget* button) {
    QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
}

// Replaces the box's text by typing: select all, delete, type.
inline void Retype(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

inline QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int r = 0; r < list->count(); ++r) rows << list->item(r)->text();
    return rows;
}

// Presses the key in the window, active, on whatever control has the keyboard focus there, as a child
// at the keyboard would; false when the window cannot be made active.
inline bool PressKeyIn(QWidget* window, Qt::Key key) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return false;
    QWidget* focus = window->focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window, key);
    return true;
}

// Presses the key on the control after giving it the keyboard focus.
inline bool PressKeyOn(QWidget* control, Qt::Key key) {
    control->setFocus(Qt::TabFocusReason);
    return PressKeyIn(control->window(), key);
}

// A double-click as the window system delivers it: a click, then the second press as a double-click
// and its release, unless the double-click closed the window.
inline void DoubleClickAt(QWidget* control, QPoint place) {
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, place);
    QTest::mouseDClick(control, Qt::LeftButton, Qt::NoModifier, place);
    if (control->isVisible()) QTest::mouseRelease(control, Qt::LeftButton, Qt::NoModifier, place);
}

// Double-clicks the row showing exactly that text; false when no row shows it.
inline bool DoubleClickRow(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    DoubleClickAt(list->viewport(), list->visualItemRect(found.first()).center());
    return true;
}

// Clicks the row showing exactly that text; false when no row shows it.
inline bool ClickRow(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(found.first()).center());
    return true;
}
