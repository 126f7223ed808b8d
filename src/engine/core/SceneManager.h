#pragma once
// Scenes by name, each built by a registered builder function. LoadScene is deferred to
// the end of the frame: then every object not marked to survive scene loads is
// destroyed (OnDisable, OnDestroy), the scene's object pool is emptied and the builder
// runs inside a build scope.
#include <functional>
#include <string>

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // Asks for the scene to be (re)loaded at the end of this frame. Unknown names are
    // logged and ignored.
    static void LoadScene(const std::string& name);
    static const std::string& activeSceneName();
    // Loads at once (start-up and tests only: never from inside a pass).
    static void LoadSceneNow(const std::string& name);
    static void ClearRegistry();
};

}  // namespace engine
