// The SDL2 window of the VGA and VESA16 drivers: shows the framebuffer
// centred at the largest integer scale the window allows, toggles full
// screen, turns keys into the PC's key codes, feeds the mouse emulation with
// relative motion, names the data file in its title, and plays the
// speaker's tones.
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
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The window session. Exists between WindowOpen and WindowClose; the
// texture has the framebuffer's size; tall is 2 for the 640 x 200 mode,
// whose pixels were twice as high as wide on the PC. The picture fills
// `picture` of the renderer's output (the rest is black); a framebuffer
// pixel is pointX by pointY window units there, which turns the pointer's
// motion into pixels.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::string program; // the title's first part
    int width = 0, height = 0, tall = 1;
    int forcedScale = 0; // KURVO_SCALE, 0 when not given
    SDL_Rect picture{};
    double pointX = 1, pointY = 1;
    std::vector<uint32_t> rgb;
    int64_t lastPresentMs = 0; // on the steady clock
    SDL_AudioDeviceID audio = 0;
    int audioRate = 0;
};
WindowState win;

// The data file named in the title; outlives the session, so a new
// graphics mode's window names it too.
std::string titleFile;

std::string WindowTitle() { return titleFile.empty() ? win.program : win.program + " - " + titleFile; }

// Whether bytes are UTF-8 without control characters, fit for a title.
bool PrintableUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t more = 0;
        char32_t u = c;
        if (c < 0x80) {
            if (c < 32 || c == 127)
                return false;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1;
            u = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            u = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            u = c & 0x07;
        } else {
            return false;
        }
        if (i + more >= text.size())
            return false;
        for (size_t k = 1; k <= more; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            u = (u << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates, beyond Unicode, C1 controls.
        static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (u < least[more] || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF || (u >= 0x80 && u < 0xA0))
            return false;
        i += more + 1;
    }
    return true;
}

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
    case SDLK_HOME:
    case SDLK_KP_7: return ctrl ? 119 : 71;
    case SDLK_UP:
    case SDLK_KP_8: return 72;
    case SDLK_PAGEUP:
    case SDLK_KP_9: return ctrl ? 132 : 73;
    case SDLK_LEFT:
    case SDLK_KP_4: return ctrl ? 115 : 75;
    case SDLK_RIGHT:
    case SDLK_KP_6: return ctrl ? 116 : 77;
    case SDLK_END:
    case SDLK_KP_1: return ctrl ? 117 : 79;
    case SDLK_DOWN:
    case SDLK_KP_2: return 80;
    case SDLK_PAGEDOWN:
    case SDLK_KP_3: return ctrl ? 118 : 81;
    case SDLK_INSERT:
    case SDLK_KP_0: return 82;
    case SDLK_DELETE:
    case SDLK_KP_PERIOD: return 83;
    default: return 0;
    }
}

// Keys that give a character without text input: Enter, Esc, Backspace,
// Tab and the control letters.
int ControlCharacter(SDL_Keycode key, SDL_Keymod mod)
{
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return (mod & KMOD_SHIFT) ? 256 + 15 : 9;
    default: break;
    }
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && key >= SDLK_a && key <= SDLK_z)
        return static_cast<int>(key - SDLK_a) + 1;
    return 0;
}

void ToggleFullScreen();

void KeyDown(const SDL_KeyboardEvent& e)
{
    const SDL_Keycode key = e.keysym.sym;
    const auto mod = static_cast<SDL_Keymod>(e.keysym.mod);
    // The window's own keys: they never reach the program, and a held key
    // toggles once.
    if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
        if (!e.repeat)
            ToggleFullScreen();
        return;
    }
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

int ForcedScale() { return ParseScale(std::getenv("KURVO_SCALE")); }

// The window's first scale: the forced one, else the largest whose window
// fits the display's usable area (the frame may reach beyond it; at least 1).
int InitialScale(int width, int height)
{
    if (win.forcedScale)
        return win.forcedScale;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return 1;
    return std::max(1, std::min(usable.w / width, usable.h / height));
}

// Places the picture in the window as it is now; a framebuffer pixel is
// then pointX by pointY window units (the renderer may count finer).
void Layout()
{
    int outW = 0, outH = 0, winW = 0, winH = 0;
    if (SDL_GetRendererOutputSize(win.renderer, &outW, &outH) != 0 || outW <= 0 || outH <= 0)
        SDL_GetWindowSize(win.window, &outW, &outH);
    SDL_GetWindowSize(win.window, &winW, &winH);
    if (outW <= 0 || outH <= 0)
        return;
    if (winW <= 0 || winH <= 0) {
        winW = outW;
        winH = outH;
    }
    const PicturePlace p = PlacePicture(outW, outH, win.width, win.height * win.tall, win.forcedScale);
    win.picture = SDL_Rect{p.x, p.y, p.width, p.height};
    win.pointX = static_cast<double>(p.width) / win.width * winW / outW;
    win.pointY = static_cast<double>(p.height) / win.height * winH / outH;
}

// F11 and Alt+Enter: full screen at the desktop's size and back to the
// window as it was.
void ToggleFullScreen()
{
    const bool full = (SDL_GetWindowFlags(win.window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(win.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Layout();
    WindowPresent(true);
}

} // namespace

int ParseScale(const char* text)
{
    if (!text || !*text || std::strlen(text) > 2)
        return 0;
    int n = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        n = n * 10 + (*c - '0');
    }
    return n >= 1 && n <= 16 ? n : 0;
}

PicturePlace PlacePicture(int outW, int outH, int picW, int picH, int forcedScale)
{
    if (outW <= 0 || outH <= 0 || picW <= 0 || picH <= 0)
        return PicturePlace{};
    int scale = std::min(outW / picW, outH / picH);
    if (forcedScale > 0)
        scale = std::min(scale, forcedScale);
    int w = picW * scale, h = picH * scale;
    if (scale < 1) {
        const double f = std::min(static_cast<double>(outW) / picW, static_cast<double>(outH) / picH);
        w = std::clamp(static_cast<int>(picW * f), 1, outW);
        h = std::clamp(static_cast<int>(picH * f), 1, outH);
    }
    return PicturePlace{(outW - w) / 2, (outH - h) / 2, w, h};
}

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
    win.program = title;
    win.width = width;
    win.height = height;
    win.tall = height == 200 ? 2 : 1;
    win.forcedScale = ForcedScale();
    const int scale = InitialScale(width, height * win.tall);
    win.window = SDL_CreateWindow(WindowTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                                  height * win.tall * scale, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!win.window) {
        QuitSdl(SDL_INIT_VIDEO);
        return false;
    }
    // Smaller than one screen pixel per picture pixel would lose lines.
    SDL_SetWindowMinimumSize(win.window, width, height * win.tall);
    // Whole pixels stay sharp squares at every scale.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    win.renderer = SDL_CreateRenderer(win.window, -1, 0);
    if (!win.renderer)
        win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
    if (win.renderer) {
        win.texture =
            SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    }
    if (!win.renderer || !win.texture) {
        WindowClose();
        return false;
    }
    win.rgb.assign(static_cast<size_t>(width) * height, 0);
    Layout();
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
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    if (!force && (!ScreenDirty() || now - win.lastPresentMs < 15))
        return;
    win.lastPresentMs = now;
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
    SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
    SDL_RenderClear(win.renderer);
    SDL_RenderCopy(win.renderer, win.texture, nullptr, &win.picture);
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
        case SDL_MOUSEMOTION: LiveMouseMotion(e.motion.xrel / win.pointX, e.motion.yrel / win.pointY); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: LiveMouseButton(Button(e.button.button), e.type == SDL_MOUSEBUTTONDOWN); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Layout();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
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
        SDL_PushEvent(&e); // back in the queue for WindowPoll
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

void SetWindowTitle(const std::string& fileName)
{
    // The name as it is on the disk where that is readable text (it may
    // spell what code page 437 cannot), else as the program shows it.
    const std::string disk = DiskNameOf(fileName);
    if (PrintableUtf8(disk)) {
        titleFile = disk;
    } else {
        titleFile.clear();
        for (const char c : fileName) {
            const auto b = static_cast<unsigned char>(c);
            titleFile += b < 32 || b == 127 ? std::string("?") : ToUtf8(std::string(1, c));
        }
    }
    if (win.window)
        SDL_SetWindowTitle(win.window, WindowTitle().c_str());
}
