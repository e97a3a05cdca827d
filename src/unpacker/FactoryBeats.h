#pragma once

#include <string>
#include <vector>

#include "core/LibraryPath.h"
#include "core/WaveBuffer.h"
#include "platform/Picture.h"

// The beats the program ships with, made in code.
enum class BeatKind { Drum, Tuned, Fun };

struct FactoryBeat {
    std::string FileName;  // base name of the ".wav" and ".bmp" files
    BeatKind Kind;
    WaveBuffer Wave;
    ::Picture Picture;  // drawn separately, empty until then
};

// Every factory beat, drums first, then the tuned sounds (all at middle C), then the fun sounds.
std::vector<FactoryBeat> MakeFactoryBeats();
