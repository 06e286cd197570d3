// SPDX-License-Identifier: MIT
#include "engine/ui/Pictures.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace engine {
namespace {

// Keeps a picture's painter apart from its pixels: registering stores the painter and raises the
// generation, and the pixels are made when an atlas first finds the name or when PaintAhead asks
// for them. PictureAtlas::Sync has to run before Find for a change in the store to be noticed,
// since Find answers from its own regions first.
const PictureStore kNoPictures{};

PictureStore* RunningStore() {
    auto* ui = Engine::Find<UiSystem>();
    return ui ? &ui->pictures() : nullptr;
}
// Without a running engine there are no pictures.
const PictureStore& Store() {
    const PictureStore* store = RunningStore();
    return store ? *store : kNoPictures;
}

}  // namespace

// An unknown name is ignored. Once Pack has taken the pixels, painted is empty again, so another
// call paints anew.
void PictureStore::PaintAhead(std::string_view name) {
    auto it = pictures.find(name);
    if (it != pictures.end() && !it->second.painted) it->second.painted = it->second.paint();
}

void PictureAtlas::Sync() {
    const int generation = Store().generation;
    // The atlas starts at -1 and the store at 0, so the first call clears too.
    if (generation == generation_) return;
    generation_ = generation;
    image_.Clear();
    regions_.clear();
}

std::optional<AtlasRegion> PictureAtlas::Find(std::string_view name) {
    if (auto it = regions_.find(name); it != regions_.end()) return it->second;
    PictureStore* store = RunningStore();
    if (!store) return std::nullopt;
    auto picture = store->pictures.find(name);
    if (picture == store->pictures.end()) return std::nullopt;
    auto region = Pack(picture->first, picture->second);
    regions_[picture->first] = region;  // a failed painting is not tried again every frame
    return region;
}

std::optional<AtlasRegion> PictureAtlas::Pack(const std::string& name, PictureData& picture) {
    const auto region = image_.Allocate(picture.width, picture.height);
    if (!region) {
        Debug::Log("ui: no room for the picture \"" + name + "\"");
        return std::nullopt;
    }
    std::vector<std::uint8_t> rgba = picture.painted ? std::move(*picture.painted) : picture.paint();
    // A moved-from vector would still count as painted, so the slot is emptied; the next packing
    // after a Sync then calls paint again.
    picture.painted.reset();
    // A 64 by 32 picture needs 8192 bytes. Write gets a bare pointer, so the length has to be
    // checked here.
    if (rgba.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) {
        Debug::Log("ui: the picture \"" + name + "\" was painted at the wrong size");
        return std::nullopt;
    }
    image_.Write(*region, rgba.data(), picture.width);
    return region;
}

}  // namespace engine

namespace Pictures {

bool Register(std::string name, int width, int height, Painter paint) {
    const bool fits = width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
    engine::PictureStore* store = engine::RunningStore();
    if (!fits || !paint || !store) return false;
    // Registering a name again replaces its painter and drops pixels painted ahead.
    store->pictures[std::move(name)] = engine::PictureData{width, height, std::move(paint)};
    ++store->generation;
    return true;
}

bool Has(std::string_view name) {
    const auto& pictures = engine::Store().pictures;
    return pictures.find(name) != pictures.end();
}

}  // namespace Pictures
