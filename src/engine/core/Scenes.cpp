// SPDX-License-Identifier: MIT
// Templates and scene loading.
#include <algorithm>

#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"

namespace engine {

// Builds objects from registered recipes and replaces one scene with the next. A load passes from
// RequestLoad, which records it, through AssemblePendingScene, which runs its steps, to
// ReplaceScene, which removes the old scene and wakes the new one. Building happens inside awake
// batches, a stack that holds back the waking of new components; whoever pushes a batch must also
// see it removed. The checking functions build the same recipes but throw the results away.
void Engine::RegisterTemplate(std::string name, TemplateRecipe recipe) {
    templates_[std::move(name)] = std::move(recipe);
}

bool Engine::HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

GameObject* Engine::Instantiate(const Template& templ, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    auto it = templates_.find(templ.name);
    if (it == templates_.end()) {
        Log("Instantiate: no template named \"" + templ.name + "\"");
        return nullptr;
    }
    // Pushed only once the template is known, so the early return above leaves the stack balanced.
    awakeBatches_.emplace_back();
    GameObject* object = it->second();
    if (object) {
        if (parent) object->transform()->SetParent(parent, false);
        // The object gets its parent and place while the batch is still open, before its
        // components are released by EndBatch.
        object->transform()->SetPositionAndRotation(position, rotation);
    }
    EndBatch();
    TraceLine("instantiate").Str("template", templ.name).Vec("position", position);
    return object;
}

// Each template and scene is built inside an awake batch that is never flushed, so none of its
// components wakes, enables or starts; the systems check what it built, then it is removed at once.
void Engine::CheckBuild(std::string what, const std::function<void()>& build) {
    // New objects are appended, so this index marks where the build begins: with 40 objects before
    // and 43 after, it made numbers 40 to 42.
    const size_t before = objects_.size();
    checking_ = std::move(what);
    awakeBatches_.emplace_back();
    try {
        build();
        std::vector<GameObject*> built;
        for (size_t i = before; i < objects_.size(); ++i) built.push_back(objects_[i].get());
        for (auto& system : systems_) system->CheckBuilt(built);
    } catch (...) {
        // The cleanup is needed on failure too; otherwise the batch would stay on the stack and
        // checking_ would keep turning later messages into exceptions.
        DiscardBuild(before);
        throw;
    }
    DiscardBuild(before);
}

void Engine::CheckTemplates() {
    for (auto& [name, recipe] : templates_) CheckBuild("the template \"" + name + "\"", recipe);
}

void Engine::CheckScenes() {
    for (auto& scene : scenes_) {
        SceneEntry& entry = scene.second;
        CheckBuild("the scene \"" + entry.name + "\"", [&entry] {
            // The recipe only returns the list of steps; running them creates the objects.
            for (SceneStep& step : entry.recipe()) step();
        });
    }
}

void Engine::DiscardBuild(size_t firstObject) {
    // Held as Refs, since destroying one root may take another with it, which then reads as null.
    std::vector<Ref<GameObject>> roots;
    for (size_t i = firstObject; i < objects_.size(); ++i)
        if (!objects_[i]->transform()->parent()) roots.emplace_back(objects_[i].get());
    for (auto& root : roots)
        if (GameObject* o = root.Get()) DestroyNow(o);
    SweepDeleted();
    awakeBatches_.pop_back();
    checking_.clear();
}

void Engine::UnknownName(const std::string& fault, std::string_view consequence) {
    // checking_ is set only during a check, where a bad name must stop the run; in play it costs
    // one log line.
    if (!checking_.empty()) throw DataError(fault + ", which " + checking_ + " uses");
    Log(fault + "; " + std::string(consequence));
}

void Engine::RegisterScene(int index, std::string name, SceneRecipe recipe) {
    scenes_[index] = SceneEntry{std::move(name), std::move(recipe)};
}

std::optional<int> Engine::SceneIndex(std::string_view name) const {
    for (auto& [index, entry] : scenes_)
        if (entry.name == name) return index;
    return std::nullopt;
}

std::string Engine::activeSceneName() const {
    auto it = scenes_.find(activeSceneIndex_);
    return it == scenes_.end() ? std::string() : it->second.name;
}

std::shared_ptr<AsyncOperation> Engine::RequestLoad(int index, bool async) {
    auto it = scenes_.find(index);
    // Tested before anything else, so an unknown index leaves an earlier pending load untouched.
    if (it == scenes_.end()) {
        Log("LoadScene: no scene with index " + std::to_string(index));
        return nullptr;
    }
    if (pendingLoad_) {
        // A newer request wins; drop what the older one had built.
        int stale = pendingLoad_->sceneId;
        for (auto& o : objects_)
            if (Dispatch::sceneId(*o) == stale && !o->transform()->parent()) QueueDestroy(o.get());
    }
    PendingLoad load;
    load.index = index;
    load.async = async;
    // A new id for each request tells its objects from those of the active scene, even when the
    // same index is loaded again.
    load.sceneId = nextSceneId_++;
    load.steps = it->second.recipe();
    load.op = std::make_shared<AsyncOperation>();
    pendingLoad_ = std::move(load);
    return pendingLoad_->op;
}

void Engine::LoadSceneImmediately(int index) {
    if (RequestLoad(index, false)) AssemblePendingScene();
    CompactLists();
}

// Runs one step (asynchronous) or all steps, then swaps the scenes once every step is done.
void Engine::AssemblePendingScene() {
    PendingLoad& load = *pendingLoad_;
    // An asynchronous load does one step per call. With four steps progress reads 0.225, 0.45,
    // 0.675 and 0.9, and the last call goes on to swap the scenes.
    size_t stepsNow = load.async ? 1 : load.steps.size();
    for (size_t i = 0; i < stepsNow && load.nextStep < load.steps.size(); ++i) {
        buildSceneId_ = load.sceneId;
        awakeBatches_.emplace_back();
        load.steps[load.nextStep++]();
        auto batch = std::move(awakeBatches_.back());
        awakeBatches_.pop_back();
        // Collected across all steps, so nothing in the new scene wakes until ReplaceScene flushes
        // the lot.
        load.awakeBatch.insert(load.awakeBatch.end(), batch.begin(), batch.end());
        buildSceneId_ = -1;
    }
    // At least 1, so a scene without steps does not divide by zero.
    const size_t total = std::max<size_t>(1, load.steps.size());
    load.op->progress = 0.9f * static_cast<float>(load.nextStep) / static_cast<float>(total);
    if (load.nextStep < load.steps.size()) return;
    ReplaceScene();
}

void Engine::ReplaceScene() {
    // Moved out and cleared first, so a load requested by code that runs during the swap is kept
    // as a new one.
    PendingLoad load = std::move(*pendingLoad_);
    pendingLoad_.reset();
    for (auto& o : objects_)
        if (Dispatch::sceneId(*o) == activeSceneId_ && !o->transform()->parent()) QueueDestroy(o.get());
    ProcessDestroys();
    activeSceneId_ = load.sceneId;
    activeSceneIndex_ = load.index;
    TraceLine("sceneLoad").Int("index", load.index).Str("name", activeSceneName());
    // Components wake after the old scene is gone and the active index is set, so they already see
    // the new scene as current.
    FlushBatch(load.awakeBatch);
    load.op->progress = 1.0f;
    load.op->isDone = true;
}

}  // namespace engine
