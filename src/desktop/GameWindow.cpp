/*
 * Runs the game in an SDL window, from choosing a hardware or software renderer to writing the
 * final window state back to the settings file. RunWindowed builds a Window and calls Run, which
 * opens it, shows one frame, brings up controllers, audio and music, then loops over events, game
 * step, drawing and waiting. SDL events go through the mapper to become engine events, unless an
 * open console or a waiting key capture takes them first. The window shares one settings object
 * with the rest of the program; a new window mode is noted there at once and checked against the
 * real window some frames later.
 */
#include "desktop/GameWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "desktop/FocusNavigator.h"
#include "desktop/InputMapper.h"
#include "desktop/MusicPlayer.h"
#include "desktop/Overlay.h"
#include "engine/audio/Audio.h"
#include "engine/base/ExitCode.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/settings/GameSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "render/SceneRenderer.h"
#include "render/Screenshot.h"
#include "render/UiPainter.h"

using eng::Key;
using eng::Vec2;

namespace {

using Clock = std::chrono::steady_clock;

// Plays directly on the backend, so the gain is worked out here: the GameSounds group's gain times
// the listener volume. A missing clip or a gain of zero plays nothing.
void PlayUi(const char* clip) {
    eng::Audio& a = eng::Audio::Get();
    if (!a.FindClip(clip)) return;
    float gain = a.mixer().GroupGain(a.mixer().FindGroup("GameSounds")) * a.listenerVolume;
    if (gain > 0) a.backend().Play(clip, gain, 1, false);
}

// Any other name, "windowed" included, gives 0, which SDL takes as a plain window both when
// creating one and in SDL_SetWindowFullscreen.
Uint32 ModeFlags(const std::string& mode) {
    if (mode == "fullscreen") return SDL_WINDOW_FULLSCREEN;
    if (mode == "borderless") return SDL_WINDOW_FULLSCREEN_DESKTOP;
    return 0;
}

// The engine and the console are borrowed and must outlive this object, while the SDL window and
// renderer are owned. Open has to succeed before the other private methods run, because they use
// window_, renderer_, scene_ and console_ without checking them.
class Window {
public:
    Window(eng::Engine& engine, eng::Console& console, const WindowOptions& o)
        : engine_(engine), gameConsole_(console), opt_(o) {}
    ~Window();
    int Run();

private:
    bool Open();
    void HandleEvent(const SDL_Event& e);
    void Navigate(const eng::InputEvent& ev);
    void ToggleFullscreen();
    /// Asks for a window mode; the settings then hold the mode the window really took.
    void SetWindowMode(const std::string& mode);
    /// The mode the window is in now: a fullscreen flag counts only once the window covers its display.
    std::string ModeInEffect() const;
    /// The mode last asked of SDL (its flags).
    std::string ModeAsked() const;
    /// Applies a committed change of the settings to the window.
    void ApplySettings();
    /// The windowed size, kept while the window is windowed.
    void RememberWindowedSize();
    void UpdateScale();
    void DrawFrame();
    /// The frame, overlays included, without presenting it.
    void DrawContents();
    void PadStickNavigation(double dt);
    void OpenTheRest();
    /// The accelerated renderer runs on OpenGL that has no GPU under it.
    bool GlDrawsInSoftware() const;
    void Report(long long frame, bool started);
    void Capture(const std::string& path);

    eng::Engine& engine_;
    eng::Console& gameConsole_;
    WindowOptions opt_;
    // A reference, not a copy: loading the file in Open replaces the settings that everyone sees
    // through Current().
    eng::GameSettings& settings_ = eng::GameSettings::Current();
    std::string settingsPath_;
    eng::Subscription settingsChanged_;
    /// Frames until the mode asked for is checked against the one the window took.
    int modeCheck_ = 0;
    // Where ToggleFullscreen goes from a window: the last mode that was not "windowed", or
    // borderless if there has been none.
    std::string lastFullMode_ = "borderless";
    bool consoleEnabled_ = false;
    MusicPlayer music_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    InputMapper mapper_;
    FocusNavigator nav_;
    std::unique_ptr<ConsoleOverlay> console_;
    bool vsync_ = false;
    // Taken from the renderer SDL really made, so it is also set when the accelerated one failed.
    // It makes DrawContents pass on the window surface and keeps ApplySettings from touching
    // vsync.
    bool softwareRenderer_ = false;
    bool away_ = false;  // focus lost or minimised: the application pause
    bool quit_ = false;
    bool sdlUp_ = false;
    // The interactable button under the last pointer press. The click sounds only if the release
    // lands on the same one; each release then clears it.
    eng::Ref<eng::GameObject> pressedButton_;
    // Seconds until a held stick moves the focus again.
    float stickRepeat_ = 0;
    static constexpr float kMenuHintSeconds = 5;
    bool hintsOn_ = false;
    float hintsSince_ = 0;
    InputDevice hintsDevice_ = InputDevice::Pointer;
    std::string hintsScene_;
};

// The order matters: the scene renderer was built on renderer_ and goes first, then the renderer,
// its window and SDL itself. An Open that stopped halfway is handled too, as whatever was not
// created is skipped.
Window::~Window() {
    scene_.reset();
    eng::Audio::Get().SetBackend(nullptr);  // close the device before SDL goes
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlUp_) SDL_Quit();
}

// Settings are loaded first because they decide the size, mode, vsync and renderer. After a false
// return, what was already created stays in the members for the destructor to free.
bool Window::Open() {
    settingsPath_ = opt_.settingsPath.empty() ? eng::GameSettings::DefaultPath() : opt_.settingsPath;
    std::vector<std::string> problems;
    settings_ = eng::GameSettings::Load(settingsPath_, &problems);
    eng::GameSettings::CurrentPath() = settingsPath_;
    for (const auto& p : problems) eng::Log::Warn("Settings: {}", p);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Without this hint SDL may minimise a fullscreen window as soon as it loses focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "drovask: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    sdlUp_ = true;
    // Must follow SDL_Init: the video driver is known only once video is up, and its name is part
    // of the setup's name.
    const GraphicsSetup setup = GraphicsSetup::Probe(SDL_GetCurrentVideoDriver());
    const bool tryGl = TriesOpenGl(opt_.software, setup, settings_.softwareGlSetup);
    // Drawing in software goes straight to the window's own surface, with no OpenGL driver loaded for it.
    if (!tryGl) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!tryGl && !opt_.software)
        eng::Log::Info("{}: the game draws the window itself",
                       setup.gpuDevices.empty() ? "No GPU here" : "OpenGL drew in software here before");
    // A size in the options wins over the saved one; 0 or less counts as not given.
    int w = opt_.width > 0 ? opt_.width : settings_.windowWidth;
    int h = opt_.height > 0 ? opt_.height : settings_.windowHeight;
    // The option only adds fullscreen: a saved mode that already counts as such is kept instead of
    // being turned into borderless.
    if (opt_.fullscreen && !settings_.fullscreen()) settings_.windowMode = "borderless";
    if (settings_.fullscreen()) lastFullMode_ = settings_.windowMode;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | ModeFlags(settings_.windowMode);
    window_ = SDL_CreateWindow("Drovask", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        std::fprintf(stderr, "drovask: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 270, 480);
    // A failure here is not fatal: renderer_ stays null and the software renderer further down
    // takes over.
    if (tryGl)
        renderer_ = SDL_CreateRenderer(
            window_, -1, SDL_RENDERER_ACCELERATED | (settings_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (renderer_ && GlDrawsInSoftware()) {
        // OpenGL without a GPU (llvmpipe and the like) is slower than the game's own software drawing. The
        // settings remember the setup, so later starts do not load the driver at all.
        eng::Log::Info("OpenGL here is drawn in software: the game draws the window itself");
        // SDL allows one renderer per window, so this one has to go before the software one can be
        // created.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        settings_.softwareGlSetup = setup.name;
        // The file is read afresh and only one field changed. settings_ may already hold a window
        // mode that came from the options, and saving it whole would write that as well.
        eng::GameSettings onDisk = eng::GameSettings::Load(settingsPath_);
        onDisk.softwareGlSetup = setup.name;
        if (!onDisk.Save(settingsPath_)) eng::Log::Warn("Settings: cannot write {}", settingsPath_);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::fprintf(stderr, "drovask: no renderer: %s\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    softwareRenderer_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    eng::Log::Info("Window {}x{}, renderer {}{}", w, h, info.name ? info.name : "?",
                   vsync_ ? " with vsync" : ", frames capped at 60");
    SDL_StopTextInput();  // only the console takes text
    scene_ = std::make_unique<SceneRenderer>(renderer_);
    console_ = std::make_unique<ConsoleOverlay>(gameConsole_);
    consoleEnabled_ = opt_.console || settings_.developerConsole;
    eng::Canvas::uiScale = settings_.uiScale;
    if (settings_.fullscreen()) modeCheck_ = 30;
    UpdateScale();
    return true;
}

// Asks the driver for its renderer string and looks for the names of known software rasterisers; a
// string such as "llvmpipe (LLVM, 256 bits)" gives true. Whatever cannot be asked counts as false,
// so in doubt the accelerated renderer is kept.
bool Window::GlDrawsInSoftware() const {
    SDL_RendererInfo info{};
    // Comparing only six letters lets "opengl", "opengles" and "opengles2" through alike.
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time, so nothing here links against OpenGL. The call needs a current
    // context, which the renderer created just before provides.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string gl = reinterpret_cast<const char*>(name);
    eng::Log::Info("OpenGL renderer: {}", gl);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

void Window::OpenTheRest() {
    // After the first frame is on screen: none of this is needed to show it.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        eng::Log::Warn("No game controllers: {}", SDL_GetError());
    mapper_.OpenPresentControllers();
    eng::Log::Info("Audio: {}", eng::Audio::Get().Open(false));  // the game's clips move onto the device
    settings_.Apply();
    mapper_.SetMoveKeys(settings_.MoveKeyMap());
    // Subscribed only after the first Apply, when the renderer, the console and the key mapping
    // that ApplySettings works on are all in place.
    settingsChanged_ = eng::Subscription(eng::GameSettings::Changed(), [this] { ApplySettings(); });
    music_.Start();
}

void Window::ApplySettings() {
    mapper_.SetMoveKeys(settings_.MoveKeyMap());
    consoleEnabled_ = opt_.console || settings_.developerConsole;
    // An open console takes every key press, so one that has just been disabled must be closed or
    // it would go on keeping the keys from the game.
    if (!consoleEnabled_ && console_->open()) console_->Close();
    eng::Canvas::uiScale = settings_.uiScale;
    if (!softwareRenderer_ && SDL_RenderSetVSync(renderer_, settings_.vsync ? 1 : 0) == 0)
        vsync_ = settings_.vsync;
    const std::string asked = settings_.windowMode;
    // Compared with the mode last asked of SDL, not the one in effect. While the window manager
    // has not answered, those two differ, and using the latter would repeat the request at each
    // commit.
    if (asked != ModeAsked()) {
        SetWindowMode(asked);
    } else if (asked == "windowed") {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w != settings_.windowWidth || h != settings_.windowHeight) {
            SDL_SetWindowSize(window_, settings_.windowWidth, settings_.windowHeight);
            UpdateScale();
        }
    }
}

std::string Window::ModeAsked() const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    // The desktop flag contains the plain fullscreen bit, so it is tested first and with all its
    // bits. A simple non-zero test would report "fullscreen" as "borderless".
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return "borderless";
    return (flags & SDL_WINDOW_FULLSCREEN) ? "fullscreen" : "windowed";
}

std::string Window::ModeInEffect() const {
    const std::string asked = ModeAsked();
    if (asked == "windowed") return asked;
    // The flag is set as soon as it is asked for; a window manager that refuses leaves a window that does
    // not cover its display.
    SDL_Rect display{};
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A negative index, SDL's error value, becomes display 0. A 540x960 window on a 1920x1080
    // display is narrower than the display and so counts as windowed, whatever its flag says;
    // unreadable bounds count as windowed too.
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0 ||
        w < display.w || h < display.h)
        return "windowed";
    return asked;
}

// Changes settings_ in memory only. Fullscreen and maximised sizes are skipped, since they would
// overwrite the size the window is to return to; the fullscreen bit covers borderless as well.
void Window::RememberWindowedSize() {
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowSize(window_, &settings_.windowWidth, &settings_.windowHeight);
}

// The size is remembered before the switch, because afterwards SDL may report the display's size;
// going back to windowed restores it from the settings. If SDL refuses, the settings still name
// the requested mode until the check in Run corrects them.
void Window::SetWindowMode(const std::string& mode) {
    RememberWindowedSize();
    if (SDL_SetWindowFullscreen(window_, ModeFlags(mode)) != 0)
        eng::Log::Warn("The window cannot be made {}: {}", mode, SDL_GetError());
    if (mode == "windowed") SDL_SetWindowSize(window_, settings_.windowWidth, settings_.windowHeight);
    if (mode != "windowed") lastFullMode_ = mode;
    UpdateScale();
    // Checked again once the window manager has answered; until then the settings say what was asked.
    settings_.windowMode = mode;
    modeCheck_ = 30;
}

// Mouse positions come in window units while drawing is in pixels. On a high-DPI display a 540x960
// window may have a 1080x1920 output, giving a scale of 2 both ways. The engine gets the pixel
// size as a resize event. Call this after each change of size or mode, and only once the renderer
// exists.
void Window::UpdateScale() {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    mapper_.SetScale(static_cast<float>(dw) / static_cast<float>(std::max(ww, 1)),
                     static_cast<float>(dh) / static_cast<float>(std::max(wh, 1)));
    mapper_.SetDrawableSize(dw, dh);
    eng::InputEvent ev;
    ev.type = eng::InputEvent::Type::WindowResized;
    ev.width = dw;
    ev.height = dh;
    eng::Input::Process(ev);
}

// Decides by the mode last asked for, so a second press undoes the first even before the window
// manager has answered. The commit comes last, when the window's flags normally match the settings
// already and ApplySettings has no mode to switch.
void Window::ToggleFullscreen() {
    settings_.windowMode = ModeAsked() == "windowed" ? lastFullMode_ : "windowed";
    SetWindowMode(settings_.windowMode);
    eng::GameSettings::Commit();
}

void Window::Navigate(const eng::InputEvent& ev) {
    if (eng::UiSystem* ui = engine_.scene().FindService<eng::UiSystem>())
        nav_.Handle(*ui, ev, (SDL_GetModState() & KMOD_SHIFT) != 0);
}

void Window::PadStickNavigation(double dt) {
    // Outside the fight the left stick moves the focus too, repeating while held.
    eng::UiSystem* ui = engine_.scene().FindService<eng::UiSystem>();
    Vec2 s = eng::Input::GamepadStick();
    if (!ui || s.Length() < 0.6f) {
        // At rest the timer is zero, so the next push moves the focus at once. Holding the stick
        // then moves it every 0.28 s, about 17 frames at 60 per second.
        stickRepeat_ = 0;
        return;
    }
    stickRepeat_ -= static_cast<float>(dt);
    if (stickRepeat_ > 0 || nav_.JoystickInPlay(*ui)) return;
    stickRepeat_ = 0.28f;
    // The longer axis wins, a tie counts as vertical, and positive y is up. A stick at (0.5, 0.7)
    // has length 0.86, passes the 0.6 threshold and moves the focus up.
    FocusNavigator::Move m = std::fabs(s.x) > std::fabs(s.y)
                                 ? (s.x > 0 ? FocusNavigator::Move::Right : FocusNavigator::Move::Left)
                                 : (s.y > 0 ? FocusNavigator::Move::Up : FocusNavigator::Move::Down);
    nav_.Navigate(*ui, m);
}

// Events are offered in a fixed order: quit and window state, open console, key capture,
// fullscreen shortcut, then the game. A return keeps an event from those after it. Window events
// do not return, so the mapper can still translate them.
void Window::HandleEvent(const SDL_Event& e) {
    using T = eng::InputEvent::Type;
    eng::Engine& engine = engine_;
    if (e.type == SDL_QUIT) {
        quit_ = true;
        return;
    }
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateScale();
                if (settings_.windowMode == "windowed") RememberWindowedSize();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                // Losing focus and being minimised can both arrive for one departure; away_ makes
                // sure the engine is paused once. Coming back tests away_ alone, so the game
                // resumes even if the setting was switched off meanwhile.
                if (settings_.pauseOnFocusLoss && !away_) {
                    eng::Log::Info("Window away: the game pauses");
                    away_ = true;
                    engine.ApplicationPause(true);
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                if (away_) {
                    eng::Log::Info("Window back: the game goes on");
                    away_ = false;
                    engine.ApplicationPause(false);
                }
                break;
            default:
                break;
        }
    }
    if (console_->open()) {
        if (e.type == SDL_MOUSEWHEEL) console_->Scroll(e.wheel.y * 3);
        if (e.type == SDL_TEXTINPUT) console_->Text(e.text.text);
        if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && console_->Key(e.key)) return;
        // Keys the console did not use stop here as well, so typing never steers the game. Mouse
        // and pad events carry on.
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT) return;
    }
    if (eng::Input::capturing()) {
        // A rebinding waits for its key: the next press is its, whatever the key otherwise does.
        for (const eng::InputEvent& ev : mapper_.Translate(e)) eng::Input::Process(ev);
        return;
    }
    // Key repeats are ignored, or holding F11 would flip the mode over and over.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        SDL_Scancode sc = e.key.keysym.scancode;
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (sc == SDL_SCANCODE_F11 || (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
            ToggleFullscreen();
            return;
        }
    }
    for (const eng::InputEvent& ev : mapper_.Translate(e)) {
        // Tested before Input::Process, so the press that opens the console does not also act in
        // the game.
        if ((ev.type == T::KeyDown || ev.type == T::GamepadButtonDown) && !ev.repeat && consoleEnabled_ &&
            eng::Input::Binds("console", ev)) {
            eng::InputEvent lost;
            lost.type = T::FocusLost;  // the keys held when the console opens never see their release
            eng::Input::Process(lost);
            console_->Open();
            return;
        }
        if (ev.type == T::FocusLost || ev.type == T::FocusGained) {
            eng::Input::Process(ev);
            continue;
        }
        eng::UiSystem* ui = engine.scene().FindService<eng::UiSystem>();
        if (ev.type == T::PointerDown && ui) {
            eng::UiHit hit = ui->HitTest(eng::Input::WindowToScreen(ev.x, ev.y));
            auto* b = hit.receiver ? hit.receiver->GetComponent<eng::Button>() : nullptr;
            pressedButton_ = b && b->IsInteractable() ? hit.receiver : nullptr;
        }
        // Compared again after the event has been handled: a changed count means that a key or pad
        // button pressed something in the interface, which then clicks as a pointer press would.
        int pressesBefore = nav_.presses;
        eng::Input::Process(ev);
        if (ev.type == T::PointerUp && ui) {
            eng::UiHit hit = ui->HitTest(eng::Input::WindowToScreen(ev.x, ev.y));
            if (pressedButton_ && hit.receiver == pressedButton_.Get()) PlayUi("ui_click");
            pressedButton_.Reset();
        }
        if (ev.type == T::KeyDown || ev.type == T::GamepadButtonDown) Navigate(ev);
        if (nav_.presses != pressesBefore) PlayUi("ui_click");
    }
    // Using the pointer hides the focus frame and, outside the fight, the hints with it.
    if (mapper_.lastDevice() == InputDevice::Pointer) nav_.shown = false;
}

void Window::DrawFrame() {
    DrawContents();
    SDL_RenderPresent(renderer_);
}

// Paints from back to front: the scene, then focus and hints, the pause shade and the console on
// top. It leaves presenting to the caller because Capture needs the frame before it is presented.
void Window::DrawContents() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Asked each frame: a resize gives the window a new surface.
    if (softwareRenderer_) scene_->SetSoftwareTarget(SDL_GetWindowSurface(window_));
    DrawOptions d;
    d.reducedEffects = settings_.reducedEffects;
    d.screenShake = settings_.screenShake && !settings_.reducedEffects;
    scene_->Draw(engine_.scene(), d);
    Painter& p = scene_->painter();
    TextCache& t = scene_->text();
    int w = scene_->width(), h = scene_->height();
    if (eng::UiSystem* ui = engine_.scene().FindService<eng::UiSystem>()) {
        nav_.Update(*ui);
        const float now = eng::Time::unscaledTime();
        // In the fight the arrows steer: there is no focus to show, and the hints show from the first frame.
        const bool battle = nav_.JoystickInPlay(*ui);
        if (battle) {
            DrawHints(p, t, w, h, mapper_.lastDevice(), true, true);
        } else if (nav_.shown) {
            if (eng::Selectable* s = nav_.focused()) DrawFocus(p, t, *s, w, h, mapper_.lastDevice(), now);
            // Over a menu the bar would hide the bottom buttons: there it shows for a few seconds when the
            // keys or the pad come into use, the device changes or another screen opens.
            const std::string& scene = engine_.activeSceneName();
            if (!hintsOn_ || hintsDevice_ != mapper_.lastDevice() || hintsScene_ != scene) {
                hintsSince_ = now;
                hintsDevice_ = mapper_.lastDevice();
                hintsScene_ = scene;
            }
            if (now - hintsSince_ < kMenuHintSeconds) {
                // The bar finds a band clear of the buttons and the counters.
                std::vector<SDL_FRect> clear;
                for (eng::Selectable* b : nav_.Reachable(*ui))
                    if (auto* rt = b->gameObject().GetComponent<eng::RectTransform>())
                        clear.push_back(UiPainter::WindowRect(*rt, h));
                for (const eng::Ref<eng::RectTransform>& r : ui->keepClear)
                    if (r && r->gameObject().activeInHierarchy())
                        clear.push_back(UiPainter::WindowRect(*r, h));
                // With onPage set, a missing canPage counts as yes.
                const bool pages = ui->onPage && (!ui->canPage || ui->canPage());
                const float top = HintBarTop(clear, h);
                // When the free band is the bar's usual place at the bottom, no position is
                // passed; otherwise the bar is drawn at the top edge found.
                DrawHints(
                    p, t, w, h, mapper_.lastDevice(), false, nav_.CanGoBack(*ui), pages,
                    top == static_cast<float>(h) - HintBarHeight(h) ? std::nullopt : std::optional(top));
            }
        }
        // Turned off in the fight and while the focus is hidden, so the five seconds start afresh
        // when the menu hints next appear.
        hintsOn_ = nav_.shown && !battle;
    }
    if (away_) DrawPausedShade(p, t, w, h);
    console_->Draw(p, t, w, h);
    p.Flush();
}

// Prints the state as one JSON line on stdout and flushes it, so a program reading through a pipe
// gets it right away.
void Window::Report(long long frame, bool started) {
    eng::Json j = eng::Json::object();
    j["frame"] = frame;
    j["started"] = started;
    j["scene"] = engine_.activeSceneName();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    j["window"] = {ww, wh};
    j["mode"] = ModeInEffect();
    j["console"] = console_->open();
    if (eng::GameObject* p = engine_.scene().FindWithTag("Player")) {
        eng::Vec3 v = p->transform().position();
        j["player"] = {v.x, v.y, v.z};
    }
    // The buttons a player can press now, with their middles in window coordinates (for the window test).
    if (eng::UiSystem* ui = engine_.scene().FindService<eng::UiSystem>()) {
        int dw = 1, dh = 1;
        SDL_GetRendererOutputSize(renderer_, &dw, &dh);
        eng::Json buttons = eng::Json::array();
        for (eng::Selectable* b : nav_.Pressable(*ui)) {
            auto* rt = b->gameObject().GetComponent<eng::RectTransform>();
            SDL_FRect r = UiPainter::WindowRect(*rt, dh);
            // Pixels are turned back into window units, the reverse of UpdateScale. With 1080
            // pixels across a 540 wide window, a button at x 200 and 80 wide has its middle at 240
            // pixels, reported as 120.
            buttons.push_back({{"name", b->gameObject().name},
                               {"at",
                                {(r.x + r.w / 2) * static_cast<float>(ww) / static_cast<float>(dw),
                                 (r.y + r.h / 2) * static_cast<float>(wh) / static_cast<float>(dh)}}});
        }
        j["buttons"] = buttons;
        eng::Selectable* f = nav_.shown ? nav_.focused() : nullptr;
        j["focus"] = f ? eng::Json(f->gameObject().name) : eng::Json(nullptr);
    }
    std::printf("%s\n", j.dump().c_str());
    std::fflush(stdout);
}

void Window::Capture(const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    // What is on screen now is the last presented frame only on some drivers: draw it once more.
    DrawContents();
    std::string error;
    // Read before any present, after which the back buffer's contents are undefined. The surface
    // was made with the same pixel format, so the rows go straight into it.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0)
        eng::Log::Error("Cannot capture the window to {}: {}", path, SDL_GetError());
    else if (!SavePng(s, path, error))
        eng::Log::Error("Cannot capture the window to {}: {}", path, error);
    SDL_FreeSurface(s);
}

// Returns an exit code. The early returns leave the clean-up to the destructor.
int Window::Run() {
    if (!Open()) return kExitFailure;
    eng::Engine& engine = engine_;
    // The window shows at once (the title while the start-up flow decides); then the game starts.
    DrawFrame();
    long long frames = 1;
    if (opt_.frames > 0) Report(frames, false);
    OpenTheRest();
    if (opt_.startGame)
        if (int rc = opt_.startGame(); rc != 0) return rc;
    if (!opt_.scene.empty() && !engine.LoadSceneNow(opt_.scene)) {
        std::fprintf(stderr, "drovask: no scene '%s'\n", opt_.scene.c_str());
        return kExitUsage;
    }
    if (opt_.frames > 0) Report(frames, true);
    const auto budget = std::chrono::microseconds(16667);
    // The clock starts only now, so the time spent opening and loading does not count as the first
    // frame's step.
    auto last = Clock::now();
    auto next = last + budget;
    while (!quit_ && !engine.quitRequested() && (opt_.frames <= 0 || frames < opt_.frames)) {
        eng::Input::NewFrame();
        SDL_Event e;
        // The wait ends after 100 ms even without an event, so the loop still updates the music
        // and redraws the paused window about ten times a second.
        if (away_) {
            // Nothing runs while the window is away; wake for events only.
            if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
        }
        while (SDL_PollEvent(&e)) HandleEvent(e);
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (dt > 0.1) dt = 0.1;  // after a stall the game slows down rather than jumps
        if (!away_) {
            PadStickNavigation(dt);
            engine.Frame(dt);
        }
        music_.Update(engine.activeSceneName(), dt);
        // Counts down the 30 frames, about half a second at full speed, that the window manager
        // has to answer. If the window did not follow, the settings take the mode it really has,
        // and the commit tells the listeners.
        if (modeCheck_ > 0 && --modeCheck_ == 0 && ModeInEffect() != settings_.windowMode) {
            eng::Log::Warn("The window did not become {}: it stays {}", settings_.windowMode, ModeInEffect());
            settings_.windowMode = ModeInEffect();
            eng::GameSettings::Commit();
        }
        DrawFrame();
        ++frames;
        if (opt_.frames > 0 && frames >= opt_.frames) break;  // the last one: nothing to wait for
        // The cap holds with vsync too: some drivers report vsync and do not wait (software, virtual
        // displays).
        {
            // Sleeping can overrun, so it stops a millisecond early and the rest is spent
            // yielding: with 10 ms left it sleeps 9 and yields for 1.
            auto wait = next - Clock::now();
            if (wait > std::chrono::milliseconds(2))
                std::this_thread::sleep_for(wait - std::chrono::milliseconds(1));
            while (Clock::now() < next) std::this_thread::yield();
            // Stepping from the old deadline, not from the present time, keeps the average at 60
            // frames when one ends slightly late. With a deadline at 100 ms the next is 116.7;
            // only past 133.3 does the count restart, which avoids a burst of frames without
            // waiting.
            next += budget;
            if (Clock::now() > next + budget)
                next = Clock::now() + budget;  // fell behind: start counting again
        }
    }
    if (opt_.frames > 0) Report(frames, true);
    if (!opt_.capture.empty()) Capture(opt_.capture);
    // The settings keep the window as the player left it: the mode it really had, the size it had windowed.
    if (ModeInEffect() == "windowed") RememberWindowedSize();
    settings_.windowMode = ModeInEffect();
    // Only the size and mode are copied into a fresh read of the file, so values that hold for
    // this session alone are not saved, and an unchanged window writes nothing.
    eng::GameSettings onDisk = eng::GameSettings::Load(settingsPath_);
    if (onDisk.windowWidth != settings_.windowWidth || onDisk.windowHeight != settings_.windowHeight ||
        onDisk.windowMode != settings_.windowMode) {
        onDisk.windowWidth = settings_.windowWidth;
        onDisk.windowHeight = settings_.windowHeight;
        onDisk.windowMode = settings_.windowMode;
        onDisk.Save(settingsPath_);
    }
    // Dropped before the shutdown, so a commit made while the engine quits no longer reaches this
    // window.
    settingsChanged_.Reset();
    music_.Stop();
    engine.Quit();
    return kExitOk;
}

}  // namespace

// Builds a name by which a later start recognises the same graphics setup. Driver "x11" on display
// ":0" with card0 and renderD128 gives "x11 :0 dri/card0 dri/renderD128".
GraphicsSetup GraphicsSetup::Probe(const char* videoDriver) {
    GraphicsSetup s;
    std::error_code ec;
    // With the error code, a missing directory gives an empty loop instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        std::string n = e.path().filename().string();
        if (n.starts_with("card") || n.starts_with("renderD")) s.gpuDevices.push_back("dri/" + n);
    }
    for (const auto& e : std::filesystem::directory_iterator("/dev", ec)) {
        std::string n = e.path().filename().string();
        // The digit keeps device nodes such as nvidia0 and leaves out control nodes such as
        // nvidiactl and nvidia-modeset.
        if (n.size() > 6 && n.starts_with("nvidia") && std::isdigit(static_cast<unsigned char>(n[6])))
            s.gpuDevices.push_back(n);
    }
    // Directory order is not fixed; unsorted, the same machine could get a different name at the
    // next start.
    std::sort(s.gpuDevices.begin(), s.gpuDevices.end());
    const char* display = std::getenv("WAYLAND_DISPLAY");
    // An empty WAYLAND_DISPLAY counts as unset.
    if (!display || !*display) display = std::getenv("DISPLAY");
    s.name = std::string(videoDriver ? videoDriver : "?") + " " + (display ? display : "");
    for (const std::string& d : s.gpuDevices) s.name += " " + d;
    return s;
}

// The remembered name must match exactly, so another GPU, display or video driver makes the next
// start try OpenGL again.
bool TriesOpenGl(bool software, const GraphicsSetup& setup, const std::string& softwareGlSetup) {
    return !software && !setup.gpuDevices.empty() && setup.name != softwareGlSetup;
}

// The Window lives only for this call, so SDL is already shut down when the exit code reaches the
// caller.
int RunWindowed(eng::Engine& engine, eng::Console& console, const WindowOptions& o) {
    Window w(engine, console, o);
    return w.Run();
}
