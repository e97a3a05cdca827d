#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the Tab key off the controls of a window that lie wholly outside it (the advanced column of a
// window shown narrow): a focus there would be seen by no one, and Space would press a button no one
// can see. They get their Tab key back when the window grows over them.
class FocusInSight : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Sort(QWidget& window);

    QList<QPointer<QWidget>> outOfSight;
};
