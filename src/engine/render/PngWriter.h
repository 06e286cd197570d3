// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "engine/render/RenderSystem.h"

namespace engine {
/// Writes an RGBA image as a PNG file; false when the file cannot be written.
bool WritePng(const Image8& image, const std::string& file);
}
