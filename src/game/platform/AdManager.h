#pragma once
// The advertisement facade of the short-video platform. Here only the screen-record
// start and stop do anything (they drive the record button); its advertisement
// operations make sure the wrapper exists and do nothing else, and an action passed to
// them is never run.
#include <functional>
#include <string>

#include "game/Engine.h"

namespace game {

class AdManager : public Behaviour {
public:
    // The facade: the one already known, else any among the loaded objects, else one on
    // the object "AdManager" (created when missing), which survives scene loads.
    static AdManager* Instance();

    void ShowLuStar();
    void ShowLuEnd();

    void showChaping();
    void showBanner(int num);
    void showVideo(std::function<void()> action);
    void ShowLuFengxiang(std::function<void()> action);
    void ShowLuFengxiangTest();
    void ShowGuanzhu();
    void event_custom(const std::string& name);

private:
    static Ref<AdManager> instance;
};

}  // namespace game
