#include "engine/platform/headless/HeadlessHost.h"

namespace engine {

void HeadlessHost::Handle(const std::string& method, const std::vector<int>& /*args*/) {
    if (method != "ShowVideo") return;
    // The video "plays" at once; the reward arrives as a phone's would, by message.
    switch (videoAnswer()) {
        case VideoAnswer::Reward: SendCallback("VideoRewardCallBack", ""); break;
        case VideoAnswer::Late: SendCallbackAfterLoad("VideoRewardCallBack", ""); break;
        case VideoAnswer::None: break;
    }
}

}  // namespace engine
