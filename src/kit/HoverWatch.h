#pragma once

#include <QObject>
#include <QSet>
#include <functional>

class QWidget;

// Reports the pointer moving over any of the watched controls, with or without a button held. When
// watched controls lie inside one another, only the innermost one under the pointer is reported, also
// for controls that pass the move on to their parent.
class HoverWatch : public QObject {
    Q_OBJECT

public:
    HoverWatch(std::function<void(QWidget* control)> onMove, QObject* parent);

    void Watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HasWatchedChildAt(QWidget* control, QPoint position) const;

    std::function<void(QWidget*)> onMove;
    QSet<QWidget*> controls;
};
