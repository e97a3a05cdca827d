#pragma once

#include <QImage>

// The uninstaller's 32 x 32 window icon: a program box with a red "remove" badge.
QImage UninstallerIcon();
