#pragma once
// The desktop platform: an SDL2 window with an OpenGL 3.3 core or an OpenGL ES 3.0
// context (the renderer runs on either: ES is what a phone has), the GL renderer, the
// SDL2_mixer audio device, mouse / touch / keyboard input and the system clock.
//
// High-density screens: the window is sized in screen points and asks for its full
// drawable, which may hold 2 or 3 pixels per point. The renderer draws at the drawable's
// pixels; pointer positions arrive in points and are mapped through the window's size
// in points, so a button is hit where it is drawn at any ratio.
//
// The app's lifecycle: going to the background (SDL's will/did-enter-background, or the
// desktop window minimised) holds the sound and makes PollEvents wait for the way back,
// blocked in SDL's event wait, so nothing is stepped or drawn and the process sleeps.
// The time away is left out of Now(): the game clock goes on where it stopped. A
// low-memory warning drops what the renderer can rebuild (glyph pages, pictures not
// drawn lately).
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
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Platform.h"

struct SDL_Window;
union SDL_Event;
struct _SDL_Haptic;

namespace engine {

class GlRenderer;
class SdlAudioDevice;
struct Image8;

class SdlPlatform : public Platform {
public:
    // The kind of OpenGL context: desktop 3.3 core, or ES 3.0 as on a phone.
    enum class GlApi { Core, Es };

    struct Options {
        int width = 540;   // window size in screen points
        int height = 960;
        GlApi gl = GlApi::Core;
        // Pixels per point of the drawable. 0: what the machine reports. A test sets 2 to
        // play a high-density screen on a display that has none: the window is opened
        // at width x height times the ratio in pixels and reports width x height points,
        // and the coordinates of SDL's events are taken as points.
        float pixelRatio = 0;
        // The rows of the screen kept clear of the UI's top and bottom anchors (a
        // phone's notch, its rounded corners and gesture bar), in drawable pixels.
        int safeTop = 0;
        int safeBottom = 0;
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
    // no display, no context of the kind asked for (3.3 core, ES 3.0) or the renderer
    // cannot start; the app then runs headless.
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
    // False when the machine has no haptic device to play it on.
    bool Rumble(int milliseconds);
    // Makes the next PollEvents return false (the game asked to quit).
    void RequestClose() { closeRequested_ = true; }

    // The frames a second the window is capped at; 0: no cap.
    double frameCap() const;

    // Maps a point of the window (screen points, origin top-left) to the reference screen.
    Vector2 WindowToReference(float x, float y) const;
    // The window's size in points and its drawable's in pixels; their ratio.
    void WindowPoints(int* w, int* h) const;
    void DrawablePixels(int* w, int* h) const;
    float pixelRatio() const;
    GlApi glApi() const { return gl_; }

    // True while the app is in the background (or the desktop window minimised).
    bool away() const { return away_; }
    // Called on every turn of the wait while away (every event or 250 ms): a phone
    // host's heartbeat, and the tests' way to look at the app while it sleeps.
    std::function<void()> whileAway;
    GlRenderer& renderer() { return *renderer_; }
    SDL_Window* window() const { return window_; }

private:
    SdlPlatform() = default;
    void Letterbox(int w, int h, int* x, int* y, int* vw, int* vh) const;
    void HandleEvent(const SDL_Event& ev, int* winW, int* winH);
    void EnterBackground();
    void LeaveBackground();
    // Releases the pointer that is down (a finger, the mouse button), as a lift where it
    // was last: a window that loses its input must not keep dragging.
    void ReleasePointer();
    // Tells the UI how far its top and bottom anchors keep from the edges.
    void PublishSafeArea();
    double RawNow() const;

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlAudioDevice> audio_;
    bool closeRequested_ = false;
    bool framePending_ = false;  // drawn and sent off, shown at the next Render
    bool mouseDown_ = false;
    Vector2 lastPointer_{0, 0};  // reference position of the pointer's last event
    GlApi gl_ = GlApi::Core;
    float fakeRatio_ = 0;
    int safeTop_ = 0, safeBottom_ = 0;
    bool away_ = false;
    double awayStart_ = 0;
    double awayTotal_ = 0;  // seconds spent away, left out of Now()
    long long finger_ = -1;  // the SDL finger id acting as the pointer, -1: none
    bool textInputOn_ = false;
    FramePacer pacer_;
    _SDL_Haptic* haptic_ = nullptr;
    bool hapticTried_ = false;
    unsigned long long counterStart_ = 0;
    double counterFrequency_ = 1;
};

}  // namespace engine
