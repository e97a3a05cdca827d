#pragma once

#include <QString>
#include <QWidget>

#include "kit/Accessible.h"

// The controls of a window that a screen reader could not name, listed by kind and place; empty when
// every one has a name and the window its title.
inline QString UnnamedControls(const QWidget& window) {
    QString list;
    for (const QWidget* control : ui::UnnamedWidgets(window)) {
        const QRect place = control->geometry();
        list += QString("%1 at %2,%3 %4x%5; ")
                    .arg(control->metaObject()->className())
                    .arg(place.x())
                    .arg(place.y())
                    .arg(place.width())
                    .arg(place.height());
    }
    return list;
}
