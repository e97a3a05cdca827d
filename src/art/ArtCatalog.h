#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

namespace art {

// One named picture, or an indexed family of them (indices 0 to Count - 1).
struct ArtEntry {
    QString Name;
    int Count = 1;
    std::function<QImage(int index)> Build;
    QPoint HotSpot;
};

using ArtEntries = std::vector<ArtEntry>;

}  // namespace art
