#pragma once

// Exports the current song as a wave file chosen in the save dialog: rendered as "Play All" would
// render it, written only as a complete new file. The writer's own messages report a refusal or a
// failed write; only a written file gets the success message.
void ExportSongAsWave();
