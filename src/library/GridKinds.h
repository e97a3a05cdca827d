#pragma once

#include "library/PictureGridKind.h"

class BeatLibrary;
class StarLibrary;

PictureGridKind StarGridKind(const StarLibrary& stars);
// Showing a beat's duration loads its sound when that has not been done yet.
PictureGridKind BeatGridKind(BeatLibrary& beats);
