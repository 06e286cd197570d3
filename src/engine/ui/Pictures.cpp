#include "engine/ui/Pictures.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace engine {
namespace {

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

PictureAtlas::PictureAtlas() : pixels_(static_cast<size_t>(kSize) * kSize * 4, 0) {}

void PictureAtlas::Sync() {
    const int generation = Store().generation;
    if (generation == generation_) return;
    generation_ = generation;
    std::fill(pixels_.begin(), pixels_.end(), 0);
    regions_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    changed_ = true;
}

std::optional<AtlasRegion> PictureAtlas::Find(std::string_view name) {
    if (auto it = regions_.find(name); it != regions_.end()) return it->second;
    const auto& pictures = Store().pictures;
    auto picture = pictures.find(name);
    if (picture == pictures.end()) return std::nullopt;
    auto region = Pack(picture->first, picture->second);
    regions_[picture->first] = region;  // a failed painting is not tried again every frame
    return region;
}

bool PictureAtlas::TakeChanged() { return std::exchange(changed_, false); }

// A 1-texel gap keeps linear filtering from bleeding one picture into the next.
std::optional<AtlasRegion> PictureAtlas::Pack(const std::string& name, const PictureData& picture) {
    const int w = picture.width, h = picture.height;
    if (shelfX_ + w + 1 > kSize) shelfY_ += shelfHeight_ + 1, shelfX_ = 0, shelfHeight_ = 0;
    if (w + 1 > kSize || shelfY_ + h + 1 > kSize) {
        Debug::Log("ui: no room for the picture \"" + name + "\"");
        return std::nullopt;
    }
    const std::vector<std::uint8_t> rgba = picture.paint();
    if (rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        Debug::Log("ui: the picture \"" + name + "\" was painted at the wrong size");
        return std::nullopt;
    }
    AtlasRegion r{shelfX_, shelfY_, w, h};
    for (int row = 0; row < h; ++row)
        std::memcpy(&pixels_[(static_cast<size_t>(r.y + row) * kSize + static_cast<size_t>(r.x)) * 4],
                    &rgba[static_cast<size_t>(row) * static_cast<size_t>(w) * 4], static_cast<size_t>(w) * 4);
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    changed_ = true;
    return r;
}

}  // namespace engine

namespace Pictures {

bool Register(std::string name, int width, int height, Painter paint) {
    const bool fits = width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
    engine::PictureStore* store = engine::RunningStore();
    if (!fits || !paint || !store) return false;
    store->pictures[std::move(name)] = engine::PictureData{width, height, std::move(paint)};
    ++store->generation;
    return true;
}

bool Has(std::string_view name) {
    const auto& pictures = engine::Store().pictures;
    return pictures.find(name) != pictures.end();
}

}  // namespace Pictures
