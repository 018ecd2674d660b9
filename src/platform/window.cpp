// The SDL2 window of the VGA and VESA16 drivers: shows the framebuffer at
// an integer scale, turns keys into the PC's key codes, feeds the mouse
// emulation with relative motion, and plays the speaker's tones.
#include "platform/driver.h"

#include "platform/cp437.h"
#include "platform/graph.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The window session. Exists between WindowOpen and WindowClose; the
// texture has the framebuffer's size, scale >= 1; tall is 2 for the
// 640 x 200 mode, whose pixels were twice as high as wide on the PC.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0, scale = 1, tall = 1;
    std::vector<uint32_t> rgb;
    std::chrono::steady_clock::time_point lastPresent{};
    SDL_AudioDeviceID audio = 0;
    int audioRate = 0;
};
WindowState win;

// The sound device is probed once a run: a machine without one answers
// every try with a page of the sound library's complaints.
enum class AudioProbe { NotYet, Failed };
AudioProbe audioProbe = AudioProbe::NotYet;

// SDL's drivers that show nothing: a window there could never be seen nor
// typed into, so they count as no display at all.
bool InvisibleVideoDriver()
{
    const char* name = SDL_GetCurrentVideoDriver();
    return !name || std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

// Standard error goes to /dev/null while it lives: the sound libraries
// below SDL write their failures straight to file descriptor 2.
class QuietStderr {
public:
    QuietStderr()
    {
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0)
            return;
        saved = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
        if (saved >= 0 && ::dup2(null, 2) < 0) {
            ::close(saved);
            saved = -1;
        }
        ::close(null);
    }
    ~QuietStderr()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved = -1;
};

// Ends SDL's subsystems; with the last one SDL itself, so that what it
// set up for them (its D-Bus connection among others) is given back.
void QuitSdl(Uint32 subsystems)
{
    SDL_QuitSubSystem(subsystems);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

// Opens the sound device on the first beep; false (for the rest of the run)
// when there is none.
bool OpenAudio()
{
    if (win.audio)
        return true;
    if (audioProbe == AudioProbe::Failed)
        return false;
    const QuietStderr quiet;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audioProbe = AudioProbe::Failed;
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    win.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!win.audio || have.freq <= 0) {
        if (win.audio)
            SDL_CloseAudioDevice(win.audio);
        win.audio = 0;
        QuitSdl(SDL_INIT_AUDIO);
        audioProbe = AudioProbe::Failed;
        return false;
    }
    win.audioRate = have.freq;
    SDL_PauseAudioDevice(win.audio, 0);
    return true;
}

// SDL key to the PC scan code of an extended key (0: not one).
int ScanCode(SDL_Keycode key, SDL_Keymod mod)
{
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        const int n = static_cast<int>(key - SDLK_F1);
        if (ctrl)
            return 94 + n;
        if (alt)
            return 104 + n;
        if (shift)
            return 84 + n;
        return 59 + n;
    }
    switch (key) {
    case SDLK_F11: return 133;
    case SDLK_F12: return 134;
    case SDLK_HOME: case SDLK_KP_7: return ctrl ? 119 : 71;
    case SDLK_UP: case SDLK_KP_8: return 72;
    case SDLK_PAGEUP: case SDLK_KP_9: return ctrl ? 132 : 73;
    case SDLK_LEFT: case SDLK_KP_4: return ctrl ? 115 : 75;
    case SDLK_RIGHT: case SDLK_KP_6: return ctrl ? 116 : 77;
    case SDLK_END: case SDLK_KP_1: return ctrl ? 117 : 79;
    case SDLK_DOWN: case SDLK_KP_2: return 80;
    case SDLK_PAGEDOWN: case SDLK_KP_3: return ctrl ? 118 : 81;
    case SDLK_INSERT: case SDLK_KP_0: return 82;
    case SDLK_DELETE: case SDLK_KP_PERIOD: return 83;
    default: return 0;
    }
}

// Keys that give a character without text input: Enter, Esc, Backspace,
// Tab and the control letters.
int ControlCharacter(SDL_Keycode key, SDL_Keymod mod)
{
    switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return (mod & KMOD_SHIFT) ? 256 + 15 : 9;
    default: break;
    }
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && key >= SDLK_a && key <= SDLK_z)
        return static_cast<int>(key - SDLK_a) + 1;
    return 0;
}

void KeyDown(const SDL_KeyboardEvent& e)
{
    const SDL_Keycode key = e.keysym.sym;
    const auto mod = static_cast<SDL_Keymod>(e.keysym.mod);
    // Keypad digits are digits while Num Lock is on (they come as text).
    const bool keypadDigit = key >= SDLK_KP_1 && key <= SDLK_KP_PERIOD && key != SDLK_KP_ENTER;
    if (!(keypadDigit && (mod & KMOD_NUM))) {
        if (const int scan = ScanCode(key, mod)) {
            LiveKey(static_cast<uint16_t>(256 + scan));
            return;
        }
    }
    if (const int c = ControlCharacter(key, mod))
        LiveKey(static_cast<uint16_t>(c));
}

void TextInput(const char* utf8)
{
    for (const char c : Cp437(utf8))
        if (c != 0)
            LiveKey(static_cast<unsigned char>(c));
}

int Button(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

int FitScale(int width, int height)
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return 1;
    // Leave room for the window frame.
    const int sx = (usable.w - 16) / width;
    const int sy = (usable.h - 48) / height;
    return std::max(1, std::min(sx, sy));
}

} // namespace

bool WindowOpen(int width, int height, const std::string& title)
{
    if (win.window)
        WindowClose();
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SIGINT and SIGTERM end the program as signals do; SDL would turn them
    // into its quit event, which is the window's close, which is F10.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        QuitSdl(0);
        return false;
    }
    if (InvisibleVideoDriver()) {
        QuitSdl(SDL_INIT_VIDEO);
        return false;
    }
    win.width = width;
    win.height = height;
    win.tall = height == 200 ? 2 : 1;
    win.scale = FitScale(width, height * win.tall);
    win.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width * win.scale, height * win.tall * win.scale, SDL_WINDOW_SHOWN);
    if (!win.window) {
        QuitSdl(SDL_INIT_VIDEO);
        return false;
    }
    win.renderer = SDL_CreateRenderer(win.window, -1, 0);
    if (!win.renderer)
        win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
    if (win.renderer) {
        win.texture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
    }
    if (!win.renderer || !win.texture) {
        WindowClose();
        return false;
    }
    win.rgb.assign(static_cast<size_t>(width) * height, 0);
    // The mouse is a relative device: the program never shows a pointer, so
    // the system's is hidden over the window, and only the motion counts.
    // The pointer is not captured, so it can still leave the window.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    SDL_RaiseWindow(win.window);
    WindowPresent(true);
    return true;
}

void WindowClose()
{
    if (win.texture)
        SDL_DestroyTexture(win.texture);
    if (win.renderer)
        SDL_DestroyRenderer(win.renderer);
    if (win.window) {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_StopTextInput();
        SDL_DestroyWindow(win.window);
    }
    if (win.audio) {
        SDL_CloseAudioDevice(win.audio);
        win.audio = 0;
    }
    const bool wasOpen = win.window != nullptr;
    win = WindowState{};
    if (wasOpen || SDL_WasInit(SDL_INIT_VIDEO))
        QuitSdl(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
}

bool WindowIsOpen() { return win.window != nullptr; }

void WindowPresent(bool force)
{
    if (!win.window)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && (!ScreenDirty() || now - win.lastPresent < std::chrono::milliseconds(15)))
        return;
    win.lastPresent = now;
    ClearScreenDirty();
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i) {
        uint8_t r, g, b;
        PaletteEntry(i, r, g, b);
        colours[i] = 0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }
    // The framebuffer may have been replaced by another session size.
    const uint8_t* pixels = FrameBuffer();
    const size_t n = std::min(win.rgb.size(), static_cast<size_t>(ScreenWidth()) * ScreenHeight());
    for (size_t i = 0; i < n; ++i)
        win.rgb[i] = colours[pixels[i] & 15];
    SDL_UpdateTexture(win.texture, nullptr, win.rgb.data(), win.width * 4);
    SDL_RenderClear(win.renderer);
    SDL_RenderCopy(win.renderer, win.texture, nullptr, nullptr);
    SDL_RenderPresent(win.renderer);
}

void WindowPoll()
{
    if (!win.window)
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        // The window manager's close is F10: the Quit dialog asks first,
        // so a stray click on the frame loses no work.
        case SDL_QUIT: LiveKey(256 + 68); break;
        case SDL_KEYDOWN: KeyDown(e.key); break;
        case SDL_TEXTINPUT: TextInput(e.text.text); break;
        case SDL_MOUSEMOTION:
            LiveMouseMotion(static_cast<double>(e.motion.xrel) / win.scale,
                            static_cast<double>(e.motion.yrel) / (win.scale * win.tall));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            LiveMouseButton(Button(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                WindowPresent(true);
            break;
        default: break;
        }
    }
}

void WindowWait(int milliseconds)
{
    if (!win.window)
        return;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, milliseconds) == 1) {
        SDL_PushEvent(&e);   // back in the queue for WindowPoll
        WindowPoll();
    }
}

void WindowBeep(int hertz, int milliseconds)
{
    if (!win.window || hertz <= 0 || milliseconds <= 0)
        return;
    if (!OpenAudio())
        return;
    // A square wave like the PC speaker's, at a quiet level.
    const int count = std::min(win.audioRate * 5, win.audioRate * milliseconds / 1000);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    const double period = static_cast<double>(win.audioRate) / hertz;
    for (int i = 0; i < count; ++i)
        samples[static_cast<size_t>(i)] = std::fmod(i, period) < period / 2 ? 3000 : -3000;
    SDL_ClearQueuedAudio(win.audio);
    SDL_QueueAudio(win.audio, samples.data(), static_cast<Uint32>(count * sizeof(int16_t)));
}
