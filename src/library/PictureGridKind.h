#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// What the star and the beat window's picture grids do differently; the rest of the grid is shared.
struct PictureGridKind {
    // First captions of the name label and of the line under it.
    QString NameCaption;
    QString DetailCaption;
    // The line under the name for the selected item (its author, its duration).
    std::function<QString(int32_t index)> SelectedDetail;
    QString NoneSelectedName;
    QString NoneSelectedDetail;
    // What the empty library leaves under the name; nothing set keeps the line as it was.
    std::optional<QString> EmptyDetail;
    QString EmptyNote;
    // The lines printed into the empty grid; the library folder follows the folder caption.
    QString EmptyHeading;
    QString FolderCaption;
    QString EmptyNeeds;
};
