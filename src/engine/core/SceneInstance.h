#pragma once
// The one object of a kind in a scene, reachable as T::Instance while it lives: the
// managers of a scene find each other this way.
//
//   class DJManager : public Behaviour, public SceneInstance<DJManager> {
//       void Awake() override { ClaimInstance(); }
//       void OnDestroy() override { ReleaseInstance(); }
//   };
//
// A scene reload makes a new one; the old one releases the slot only if it still holds
// it, so the order in which the two come and go does not matter.
namespace engine {

template <class T>
class SceneInstance {
public:
    static inline T* Instance = nullptr;

protected:
    void ClaimInstance() { Instance = static_cast<T*>(this); }
    void ReleaseInstance() {
        if (Instance == static_cast<T*>(this)) Instance = nullptr;
    }
};

}  // namespace engine
