#pragma once
// What a window shows when the save folder cannot be used, at start-up or when a later
// save fails: the cause in the player's language, the system's own words and the path
// below it, and one button that ends the game. A headless run shows nothing; its one
// line on stderr says it all.
#include <string>

namespace engine {
class Platform;
}

namespace app {

class SaveFailureScreen {
public:
    // Seconds the screen stays when nobody is at the window (autoplay).
    static constexpr float kAutoCloseSeconds = 4;

    struct Texts {
        std::string title, body, detail, button;
    };
    // `reason` is the store's message, `code` its system error number (0: none).
    static Texts For(const std::string& reason, int code, bool chinese);

    // Clears the scene and shows the screen until the player closes it (the button, Back
    // or the window's close box), or for kAutoCloseSeconds with `autoClose`.
    static void Show(engine::Platform& platform, const Texts& texts, bool autoClose);
};

}  // namespace app
