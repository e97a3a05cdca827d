#pragma once

#include <vector>

#include "core/SongModel.h"

// The author of every factory star; the library treats stars whose author begins with the product word
// as factory stars and keeps them from being changed.
inline constexpr const char* FACTORY_AUTHOR = "Quorvel Zubi";

// Every factory star with its steps (Name, CreatedBy, NumberOfSteps and Steps filled).
std::vector<StarInfo> MakeFactoryStars();
