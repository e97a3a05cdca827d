#pragma once

#include <string>
#include <vector>

#include "core/LibraryPath.h"
#include "core/WaveBuffer.h"
#include "platform/Picture.h"
#include "unpacker/Synth.h"

// The beats the program ships with, made in code.
enum class BeatKind { Drum, Tuned, Fun };

struct FactoryBeat {
    std::string FileName;  // base name of the ".wav" and ".bmp" files
    BeatKind Kind;
    WaveBuffer Wave;
    ::Picture Picture;  // drawn separately, empty until then
};

// A factory beat's sound before it is stored.
struct FactorySound {
    std::string FileName;
    BeatKind Kind;
    synth::Sound Sound;
};

// Every factory beat's sound, drums first, then the tuned sounds (all at middle C), then the fun sounds.
std::vector<FactorySound> MakeFactorySounds();
// Every factory beat, each sound stored in its depth, in the same order.
std::vector<FactoryBeat> MakeFactoryBeats();
std::vector<FactoryBeat> StoreFactorySounds(const std::vector<FactorySound>& sounds);
