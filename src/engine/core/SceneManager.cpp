/*
 * Maps scene names to builder functions and carries out the switch from one scene to the next.
 * LoadScene only checks the name and leaves a request with the engine, while LoadSceneNow tears
 * down the old objects, runs the builder in a build scope and then releases the messages held back
 * for the new scene.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::map<std::string, SceneManager::Builder>& Registry() {
    static std::map<std::string, SceneManager::Builder> r;
    return r;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return Registry().count(name) > 0; }
void SceneManager::ClearRegistry() { Registry().clear(); }

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        LogError("LoadScene: no scene named \"" + name + "\"");
        return;
    }
    Engine::Get().RequestSceneLoad(name);
}

void SceneManager::LoadSceneNow(const std::string& name) { Engine::Get().LoadSceneNow(name); }

const std::string& SceneManager::activeSceneName() { return Engine::Get().activeScene(); }

void Engine::LoadSceneNow(const std::string& name) {
    auto it = Registry().find(name);
    // Checked before anything is destroyed, so an unknown name leaves the current scene standing.
    if (it == Registry().end()) {
        LogError("LoadScene: no scene named \"" + name + "\"");
        return;
    }
    DestroyAllForLoad();
    activeScene_ = name;
    LogInfo("scene \"" + name + "\" loaded");
    BeginBuild();
    // Copy: a builder may register scenes.
    SceneManager::Builder b = it->second;
    b();
    EndBuild();
    // Queued only after the build scope has closed, in their original order and behind messages
    // already waiting.
    for (Message& m : messagesAfterLoad_) messages_.push_back(std::move(m));
    messagesAfterLoad_.clear();
}

}  // namespace engine
