#pragma once
// Sound file lengths by decoding with FFmpeg (backend-only: part of the "video" backend module).
#include <string>

#include "platform/backends/entry_points.h"

// Decodes the file's first audio stream and counts its sample frames; false with `error` set.
bool MeasureSoundFile(const std::string& file, SoundMeasure& out, std::string& error);
