// SPDX-License-Identifier: MIT
#include "platform/ui.h"

Image::Image() = default;
Image::~Image() = default;
