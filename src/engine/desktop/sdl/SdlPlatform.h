#pragma once
// The desktop platform: an SDL2 window with an OpenGL 3.3 core context, the GL renderer,
// the SDL2_mixer audio device, mouse / touch / keyboard input and the system clock.
//
// The game is laid out on a portrait 1080 x 1920 reference screen. The window may have
// any shape: the picture keeps its 9:16 shape, scaled as large as fits and centred, with
// bars on the sides or above and below (letterbox). Pointer positions are mapped through
// the same letterbox into reference pixels (origin bottom-left, y up), so a drag of 25
// reference pixels moves the aim one field unit whatever the window's size.
//
// Input: the left mouse button and the first finger on a touch screen are the one
// pointer (id 0); further fingers are ignored while it is down. Escape (and the Android
// Back key) is KeyCode::Escape; Return, Backspace and Space are passed on; typed text
// goes to Input::QueueText, and system text input (IME) is on only while a text field
// has the focus.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Platform.h"

struct SDL_Window;
struct _SDL_Haptic;

namespace engine {

class GlRenderer;
class SdlAudioDevice;
struct Image8;

class SdlPlatform : public Platform {
public:
    struct Options {
        int width = 540;   // window size in screen points
        int height = 960;
        // Frame cap: -1 waits for the display (vsync where the driver has it) and never
        // draws faster than its refresh rate (60 when unknown); 0 draws as fast as it
        // can; N > 0 draws at most N frames a second, without vsync.
        int fps = -1;
        bool vsync = true;  // false: no vsync and, unless fps > 0, no cap (tests, benchmarks)
        bool hidden = false;  // tests and benchmarks draw without showing the window
        bool audio = true;    // false: a silent device (benchmarks)
        // A PNG the window shows in its title bar and the task switcher; none when empty.
        std::filesystem::path icon;
    };

    // Opens the window. Returns nullptr, with a one-line reason in `error`, when there is
    // no display, no OpenGL 3.3 or the renderer cannot start; the app then runs headless.
    static std::unique_ptr<SdlPlatform> Create(std::string* error);
    static std::unique_ptr<SdlPlatform> Create(const Options& options, std::string* error);
    ~SdlPlatform() override;

    bool PollEvents() override;
    double Now() override;
    void Render() override;
    AudioDevice& audio() override;
    bool headless() const override { return false; }
    bool SaveScreenshot(const std::string& path) override;

    // The scene as it stands, drawn again off screen at the size of the last frame's
    // letterboxed 9:16 box, top row first. False before the first frame.
    bool ReadPixels(Image8* out);
    // A rumble of `milliseconds` on the first haptic device, where the machine has one;
    // nothing otherwise.
    void Rumble(int milliseconds);
    // Makes the next PollEvents return false (the game asked to quit).
    void RequestClose() { closeRequested_ = true; }

    // The frames a second the window is capped at; 0: no cap.
    double frameCap() const;

    // Maps a point of the window (screen points, origin top-left) to the reference screen.
    Vector2 WindowToReference(float x, float y) const;
    GlRenderer& renderer() { return *renderer_; }
    SDL_Window* window() const { return window_; }

private:
    SdlPlatform() = default;
    void Letterbox(int w, int h, int* x, int* y, int* vw, int* vh) const;

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlAudioDevice> audio_;
    bool closeRequested_ = false;
    bool framePending_ = false;  // drawn and sent off, shown at the next Render
    bool mouseDown_ = false;
    long long finger_ = -1;  // the SDL finger id acting as the pointer, -1: none
    bool textInputOn_ = false;
    FramePacer pacer_;
    _SDL_Haptic* haptic_ = nullptr;
    bool hapticTried_ = false;
    unsigned long long counterStart_ = 0;
    double counterFrequency_ = 1;
};

}  // namespace engine
