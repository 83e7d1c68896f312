#pragma once
// SDL's events in the engine's terms. Mouse and fingers become pointers in drawable pixels (touches get
// small ids of their own, and SDL's mouse events synthesised from touches are dropped so a tap counts
// once); keys are mapped by their physical position, so WASD stays WASD on any layout; game controllers
// are opened and closed as they come and go. The settings' movement keys are folded into the arrows here,
// which is what rebinding movement means for the engine.
#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

/// The engine's key for a physical key, Unknown when the game has no use for it.
eng::Key KeyFromScancode(SDL_Scancode s);
eng::GamepadButton ButtonFromSdl(SDL_GameControllerButton b);
/// Names used in the settings file ("W", "Up", "Escape", "F11", "Backquote", ...), and back.
const char* KeyName(eng::Key k);
std::optional<eng::Key> KeyFromName(const std::string& name);
const char* ButtonName(eng::GamepadButton b);
std::optional<eng::GamepadButton> ButtonFromName(const std::string& name);

/// Which kind of device the player used last (the prompts follow it).
enum class InputDevice { Pointer, Keyboard, Gamepad };

class InputMapper {
public:
    InputMapper();
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    /// The engine events an SDL event stands for (none, one, or a few for a removed pad).
    std::vector<eng::InputEvent> Translate(const SDL_Event& e);
    /// Window coordinates to drawable pixels (they differ on scaled displays).
    void SetScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    /// The drawable size, for touches (SDL reports them as fractions).
    void SetDrawableSize(int w, int h) {
        drawW_ = w;
        drawH_ = h;
    }
    /// Physical keys that steer like the arrows: each listed key acts as Up, Down, Left or Right.
    void SetMoveKeys(const std::map<eng::Key, eng::Key>& keyToArrow) { moveKeys_ = keyToArrow; }
    InputDevice lastDevice() const { return last_; }
    int controllers() const { return static_cast<int>(pads_.size()); }
    /// Opens the controllers already plugged in at start.
    void OpenPresentControllers();

private:
    int FingerId(SDL_FingerID f, bool release);
    float scaleX_ = 1, scaleY_ = 1;
    int drawW_ = 1, drawH_ = 1;
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<eng::Key, eng::Key> moveKeys_;
    std::map<SDL_Scancode, eng::Key> steering_;
    InputDevice last_ = InputDevice::Pointer;
};
