// SPDX-License-Identifier: MIT
#include "engine/render/Registry.h"
#include "platform/render.h"

// Keeps mesh renderers in the registry that MeshPass::Collect walks, for their lifetime.
MeshRenderer::MeshRenderer() { engine::Registry<MeshRenderer>::Add(this); }
MeshRenderer::~MeshRenderer() { engine::Registry<MeshRenderer>::Remove(this); }
