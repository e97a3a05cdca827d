#pragma once

#include "platform/LargePagePool.h"

// The large-page blocks every render's large buffers come from, kept from one render to the next.
platform::LargePagePool& RenderPages();
