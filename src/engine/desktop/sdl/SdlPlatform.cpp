#include "engine/desktop/sdl/SdlPlatform.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/desktop/gl/GlRenderer.h"
#include "engine/platform/Input.h"
#include "engine/core/Log.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/PngFile.h"
#include "engine/desktop/sdl/SdlAudioDevice.h"

namespace engine {

namespace {

// SDL's video subsystem is started once per window and stopped with it.
bool StartVideo(std::string* error) {
    const auto set = [](const char* name) {
        const char* v = SDL_getenv(name);
        return v && *v;
    };
    // No display server to talk to: say so rather than let SDL's probes print their own
    // complaints on the way to a driver nobody can see.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        if (error) *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        if (error) *error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drivers that draw where nobody can see; that is
    // no window for a player, so it counts as no display unless asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        if (error) *error = "only SDL's \"" + std::string(driver) + "\" video driver is available";
        return false;
    }
    return true;
}

// A picture that cannot be read costs the window its icon, never the game.
void SetWindowIcon(SDL_Window* window, const std::filesystem::path& file) {
    Image8 image;
    std::string why;
    if (!PngFile::Read(file, &image, &why)) {
        LogWarning("window icon: " + why);
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        LogWarning(std::string("window icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(std::string* error) { return Create(Options{}, error); }

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const Options& options, std::string* error) {
    // A finger on a touch screen must not also arrive as a mouse press, and a mouse press
    // must not arrive as a finger: each is read once, below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
#if SDL_VERSION_ATLEAST(2, 0, 22)
    // Long compositions (a Chinese phrase) arrive whole rather than cut at 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
#endif
    if (!StartVideo(error)) return nullptr;

    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->gl_ = options.gl;
    p->fakeRatio_ = options.pixelRatio > 0 ? options.pixelRatio : 0;
    p->safeTop_ = std::max(0, options.safeTop);
    p->safeBottom_ = std::max(0, options.safeBottom);
    const bool es = options.gl == GlApi::Es;
    // ES 3.0 is what every current phone has; on the desktop SDL asks GLX for its ES
    // profile (Mesa's software renderer has one).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // floor shadows
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const float scale = p->fakeRatio_ > 0 ? p->fakeRatio_ : 1.0f;
    p->window_ = SDL_CreateWindow("Quillmar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(static_cast<int>(std::lround(options.width * scale)), 1),
                                  std::max(static_cast<int>(std::lround(options.height * scale)), 1), flags);
    if (!p->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return nullptr;
    }
    if (!options.icon.empty()) SetWindowIcon(p->window_, options.icon);
    const std::string wanted = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    p->glContext_ = SDL_GL_CreateContext(p->window_);
    if (!p->glContext_) {
        if (error) *error = "no " + wanted + " context: " + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(p->window_, p->glContext_);
    const int version = epoxy_gl_version();
    if (epoxy_is_desktop_gl() == es || version < (es ? 30 : 33)) {
        if (error)
            *error = wanted + " is needed, the driver offers " + (epoxy_is_desktop_gl() ? "OpenGL " : "OpenGL ES ") +
                     std::to_string(version / 10) + "." + std::to_string(version % 10);
        return nullptr;
    }
    double cap = options.fps > 0 ? options.fps : 0;
    bool vsync = false;
    if (options.fps < 0 && options.vsync) {
        // Adaptive vsync where the driver has it, plain vsync otherwise. Some drivers
        // accept the request and still return at once (a software renderer, a virtual
        // display), so the refresh rate caps the frames as well.
        vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(p->window_);
        cap = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                  ? mode.refresh_rate
                  : 60;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    p->pacer_.SetPeriod(cap > 0 ? 1.0 / cap : 0);
    std::string why;
    p->renderer_ = GlRenderer::Create(&why);
    if (!p->renderer_) {
        if (error) *error = "the renderer cannot start: " + why;
        return nullptr;
    }
    if (options.audio) p->audio_ = std::make_unique<SdlAudioDevice>();
    p->counterStart_ = SDL_GetPerformanceCounter();
    p->counterFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_StopTextInput();
    p->PublishSafeArea();
    // ES drivers name the API in their version text ("OpenGL ES 3.2 Mesa ..."), desktop ones do not.
    LogInfo(std::string(es ? "window: " : "window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
            " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
            (cap > 0 ? "at most " + std::to_string(static_cast<int>(cap)) + " frames a second" : std::string("uncapped")) +
            (vsync ? " with vsync" : ""));
    return p;
}

SdlPlatform::~SdlPlatform() {
    if (haptic_) {
        SDL_HapticClose(haptic_);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    audio_.reset();
    if (glContext_) {
        SDL_GL_MakeCurrent(window_, glContext_);
        renderer_.reset();
        SDL_GL_DeleteContext(glContext_);
    }
    if (safeTop_ > 0 || safeBottom_ > 0) Canvas::SetSafeArea(0, 0);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    }
}

void SdlPlatform::Letterbox(int w, int h, int* x, int* y, int* vw, int* vh) const {
    const float refW = Input::kReferenceWidth, refH = Input::kReferenceHeight;
    const float scale = std::min(static_cast<float>(w) / refW, static_cast<float>(h) / refH);
    *vw = std::max(1, static_cast<int>(refW * scale + 0.5f));
    *vh = std::max(1, static_cast<int>(refH * scale + 0.5f));
    *x = (w - *vw) / 2;
    *y = (h - *vh) / 2;
}

void SdlPlatform::WindowPoints(int* w, int* h) const {
    SDL_GetWindowSize(window_, w, h);
    if (fakeRatio_ > 0) {
        *w = std::max(1, static_cast<int>(std::lround(static_cast<float>(*w) / fakeRatio_)));
        *h = std::max(1, static_cast<int>(std::lround(static_cast<float>(*h) / fakeRatio_)));
    }
}

void SdlPlatform::DrawablePixels(int* w, int* h) const { SDL_GL_GetDrawableSize(window_, w, h); }

float SdlPlatform::pixelRatio() const {
    int w = 1, h = 1, dw = 1, dh = 1;
    WindowPoints(&w, &h);
    DrawablePixels(&dw, &dh);
    return static_cast<float>(dh) / static_cast<float>(std::max(h, 1));
}

void SdlPlatform::PublishSafeArea() {
    if (safeTop_ == 0 && safeBottom_ == 0) return;
    // The inset counts from the screen's edge; where the letterbox leaves a bar there,
    // the bar takes that much of it. What is left is turned into reference pixels.
    int dw = 1, dh = 1;
    DrawablePixels(&dw, &dh);
    int x, y, w, h;
    Letterbox(dw, dh, &x, &y, &w, &h);
    const float toReference = Input::kReferenceHeight / static_cast<float>(h);
    const int bottomBar = dh - y - h;
    Canvas::SetSafeArea(static_cast<float>(std::max(0, safeTop_ - y)) * toReference,
                        static_cast<float>(std::max(0, safeBottom_ - bottomBar)) * toReference);
}

Vector2 SdlPlatform::WindowToReference(float x, float y) const {
    int w = 1, h = 1;
    WindowPoints(&w, &h);
    int bx, by, bw, bh;
    Letterbox(w, h, &bx, &by, &bw, &bh);
    const float rx = (x - static_cast<float>(bx)) / static_cast<float>(bw) * Input::kReferenceWidth;
    const float ry = (y - static_cast<float>(by)) / static_cast<float>(bh) * Input::kReferenceHeight;
    return {rx, Input::kReferenceHeight - ry};
}

double SdlPlatform::frameCap() const { return pacer_.period() > 0 ? 1.0 / pacer_.period() : 0; }

bool SdlPlatform::PollEvents() {
    // The wait comes before the events are read, so the frame reacts to the newest input.
    const double wait = pacer_.WaitBefore(Now());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));

    // System text input (and with it the IME) runs only while a text field is focused;
    // the input method's candidate list opens just below the field.
    InputField* focused = EventSystem::focusedInputField();
    const bool wantText = focused != nullptr;
    if (wantText != textInputOn_) {
        if (wantText) {
            if (RectTransform* rt = focused->gameObject()->GetComponent<RectTransform>()) {
                const Rect r = rt->ScreenRect();
                int w = 1, h = 1;
                WindowPoints(&w, &h);
                int bx, by, bw, bh;
                Letterbox(w, h, &bx, &by, &bw, &bh);
                const float sx = static_cast<float>(bw) / Input::kReferenceWidth;
                const float sy = static_cast<float>(bh) / Input::kReferenceHeight;
                SDL_Rect area;
                area.x = bx + static_cast<int>(r.xMin() * sx);
                area.y = by + static_cast<int>((Input::kReferenceHeight - r.yMax()) * sy);
                area.w = std::max(1, static_cast<int>(r.width * sx));
                area.h = std::max(1, static_cast<int>(r.height * sy));
                SDL_SetTextInputRect(&area);
            }
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
        textInputOn_ = wantText;
    }

    int winW = 1, winH = 1;
    WindowPoints(&winW, &winH);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) HandleEvent(ev, &winW, &winH);
    // Away: nothing is stepped or drawn until the app is back. The wait blocks in SDL's
    // event wait, so a minimised window costs next to no CPU. It only looks; the events
    // are then read as above, so SDL's marker for the end of a poll goes with them and
    // the next frame's poll misses nothing.
    while (away_ && !closeRequested_) {
        if (whileAway) whileAway();
        if (SDL_WaitEventTimeout(nullptr, 250))
            while (SDL_PollEvent(&ev)) HandleEvent(ev, &winW, &winH);
    }
    return !closeRequested_;
}

void SdlPlatform::HandleEvent(const SDL_Event& ev, int* winW, int* winH) {
    auto pointer = [this](PointerEvent::Type type, const Vector2& pos) {
        PointerEvent e;
        e.type = type;
        e.position = pos;
        e.pointerId = 0;
        lastPointer_ = pos;
        Input::QueuePointer(e);
    };
    switch (ev.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                WindowPoints(winW, winH);
                PublishSafeArea();
            }
            if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) EnterBackground();
            if (ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                LeaveBackground();
            // A window that loses the mouse button release must not keep dragging.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) ReleasePointer();
            break;
        // A phone's lifecycle (SDL's Android activity sends these); the will- and did-
        // events both arrive, and either is enough.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            EnterBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            LeaveBackground();
            break;
        case SDL_APP_LOWMEMORY:
            SDL_GL_MakeCurrent(window_, glContext_);
            renderer_->ReleaseRebuildable();
            break;
        case SDL_APP_TERMINATING:
            closeRequested_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            if (mouseDown_ || finger_ >= 0) break;
            mouseDown_ = true;
            pointer(PointerEvent::Type::Down,
                    WindowToReference(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            pointer(PointerEvent::Type::Move,
                    WindowToReference(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            pointer(PointerEvent::Type::Up,
                    WindowToReference(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Vector2 pos = WindowToReference(ev.tfinger.x * static_cast<float>(*winW),
                                                  ev.tfinger.y * static_cast<float>(*winH));
            const long long id = static_cast<long long>(ev.tfinger.fingerId);
            if (ev.type == SDL_FINGERDOWN) {
                if (finger_ >= 0 || mouseDown_) break;
                finger_ = id < 0 ? 0 : id;
                pointer(PointerEvent::Type::Down, pos);
            } else if (finger_ == (id < 0 ? 0 : id)) {
                if (ev.type == SDL_FINGERMOTION) {
                    pointer(PointerEvent::Type::Move, pos);
                } else {
                    finger_ = -1;
                    pointer(PointerEvent::Type::Up, pos);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = ev.type == SDL_KEYDOWN;
            const SDL_Keycode k = ev.key.keysym.sym;
            const Uint16 mod = ev.key.keysym.mod;
            KeyCode code;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
                code = KeyCode::Escape;
            else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
                code = KeyCode::Return;
            else if (k == SDLK_BACKSPACE)
                code = KeyCode::Backspace;
            else if (k == SDLK_SPACE)
                code = KeyCode::Space;
            else if (k == SDLK_LEFT)
                code = KeyCode::Left;
            else if (k == SDLK_RIGHT)
                code = KeyCode::Right;
            else if (k == SDLK_HOME)
                code = KeyCode::Home;
            else if (k == SDLK_END)
                code = KeyCode::End;
            else if (k == SDLK_DELETE)
                code = KeyCode::Delete;
            else if (k == SDLK_a && (mod & KMOD_CTRL))
                code = KeyCode::SelectAll;
            else
                break;
            // Holding an editing key keeps it going; other keys act once per press.
            const bool repeats = code == KeyCode::Backspace || code == KeyCode::Delete || code == KeyCode::Left ||
                                 code == KeyCode::Right;
            if (down && ev.key.repeat && !repeats) break;
            Input::QueueKey(code, down, (mod & KMOD_SHIFT) != 0);
            break;
        }
        case SDL_TEXTINPUT:
            Input::QueueText(ev.text.text);
            break;
        case SDL_TEXTEDITING:
            // What the input method composes; an empty text ends the composition.
            Input::QueueComposition(ev.edit.text, ev.edit.start);
            break;
#if SDL_VERSION_ATLEAST(2, 0, 22)
        case SDL_TEXTEDITING_EXT:
            // A composition too long for the plain event: SDL hands over its own copy.
            Input::QueueComposition(ev.editExt.text ? ev.editExt.text : "", ev.editExt.start);
            SDL_free(ev.editExt.text);
            break;
#endif
        default:
            break;
    }

}

void SdlPlatform::ReleasePointer() {
    if (!mouseDown_ && finger_ < 0) return;
    mouseDown_ = false;
    finger_ = -1;
    PointerEvent e;
    e.type = PointerEvent::Type::Up;
    e.position = lastPointer_;
    Input::QueuePointer(e);
}

void SdlPlatform::EnterBackground() {
    if (away_) return;
    away_ = true;
    awayStart_ = RawNow();
    // A drag in progress ends where it was, as when the window loses the mouse.
    ReleasePointer();
    if (audio_) audio_->Pause();
    // The save is written whole at every change (KeyValueStore); the writes still under
    // way end here, so a phone may end the process while it is away and lose nothing.
    KeyValueStore::WaitForAllWriters();
    LogInfo("app: in the background, stepping and sound held");
}

void SdlPlatform::LeaveBackground() {
    if (!away_) return;
    away_ = false;
    awayTotal_ += RawNow() - awayStart_;
    if (audio_) audio_->Resume();
    // The frame sent off before going away may belong to a surface the system has
    // since thrown away: the next one is drawn afresh.
    framePending_ = false;
    LogInfo("app: back in the foreground after " + std::to_string(RawNow() - awayStart_) + " s");
}

bool SdlPlatform::Rumble(int milliseconds) {
    if (!hapticTried_) {
        // Looked for once: most desktops have no motor, and asking costs a device scan.
        hapticTried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
            if (SDL_NumHaptics() > 0) haptic_ = SDL_HapticOpen(0);
            if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
                SDL_HapticClose(haptic_);
                haptic_ = nullptr;
            }
            if (!haptic_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        }
        LogInfo(haptic_ ? std::string("rumble on ") + SDL_HapticName(0) : "no haptic device: vibration goes to the log");
    }
    if (!haptic_) return false;
    SDL_HapticRumblePlay(haptic_, 0.6f, static_cast<Uint32>(std::max(0, milliseconds)));
    return true;
}

double SdlPlatform::RawNow() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) / counterFrequency_;
}

double SdlPlatform::Now() {
    // The game's clock does not see the time away.
    const double now = RawNow();
    return now - awayTotal_ - (away_ ? now - awayStart_ : 0);
}

void SdlPlatform::Render() {
    if (away_) return;  // the surface may be gone; nobody sees it anyway
    SDL_GL_MakeCurrent(window_, glContext_);
    // The frame drawn last time is shown now, and this one is only sent off: the driver
    // finishes it while the game works out the next frame (a software renderer draws on
    // its own threads, and so does any GPU), instead of the game waiting for every
    // picture before it goes on.
    if (framePending_) SDL_GL_SwapWindow(window_);
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    int x, y, w, h;
    Letterbox(dw, dh, &x, &y, &w, &h);
    renderer_->RenderFrame(dw, dh, x, y, w, h);
    glFlush();
    framePending_ = true;
}

AudioDevice& SdlPlatform::audio() {
    if (audio_) return *audio_;
    return NullAudioDevice::Fallback();
}

bool SdlPlatform::ReadPixels(Image8* out) {
    SDL_GL_MakeCurrent(window_, glContext_);
    return renderer_->ReadPixels(out);
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
    Image8 img;
    if (!ReadPixels(&img)) {
        LogError("screenshot " + path + ": nothing has been drawn yet");
        return false;
    }
    std::string error;
    if (!PngFile::Write(path, img, &error)) {
        LogError("screenshot " + error);
        return false;
    }
    LogInfo("screenshot written to " + path);
    return true;
}

}  // namespace engine
