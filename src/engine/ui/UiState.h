#pragma once
// What the UI stage remembers between frames: the button the pointer pressed.

#include "platform/object.h"
#include "platform/ui.h"

namespace engine {

struct UiState {
    Ref<Button> pressed;
    static UiState& Get();
};

}  // namespace engine
