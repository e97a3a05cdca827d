#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTest>

// Driving standard controls as a child at the keyboard and mouse would.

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

// Clicks the row showing exactly that text; false when no row shows it.
inline bool ClickRow(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(found.first()).center());
    return true;
}
