// SPDX-License-Identifier: MIT
#include "engine/render/Registry.h"
#include "platform/render.h"

// Keeps lights in a registry for their lifetime; main() returns the first active one, or null.
Light::Light() { engine::Registry<Light>::Add(this); }
Light::~Light() { engine::Registry<Light>::Remove(this); }

Light* Light::main() {
    for (Light* l : engine::Registry<Light>::All())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}
