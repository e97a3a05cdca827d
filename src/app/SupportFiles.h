#pragma once

// On the first start, runs the support-file unpacker beside the executable and waits for it with the busy
// indicator showing; the settings remember the unpacking once its marker beat exists.
void UnpackSupportFiles();
