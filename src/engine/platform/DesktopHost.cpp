/*
 * Latches the game's quit request; other calls do nothing here.
 */
#include "engine/platform/DesktopHost.h"

namespace engine {

void DesktopHost::Handle(const std::string& method, const std::vector<int>& /*args*/) {
    if (method == "OutGame") quitRequested_ = true;
}

}  // namespace engine
