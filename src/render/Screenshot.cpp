/*
 * Runs the game without a window and saves one frame as a PNG. RunScreenshot sets the screen size,
 * loads the scene, lets time pass, runs console lines, presses buttons, and then hands the scene
 * to RenderOffscreen and the surface to SavePng. The order matters, as a button may sit in a popup
 * that a console line opened. SavePng encodes into memory first, so a failed encoding never
 * touches the output file. A step that fails prints its reason to standard error and ends the
 * command with an exit code.
 */
#include "render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/ExitCode.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "render/SceneRenderer.h"

namespace {

// "c1_6": the level scenes, where the bot plays.
bool IsLevelName(const std::string& s) {
    size_t us = s.find('_');
    // An empty range fails, so "c_6" and "c1_" are refused; for "c1_6" the ranges hold "1" and
    // "6".
    auto digits = [&](size_t from, size_t to) {
        if (from >= to) return false;
        for (size_t i = from; i < to; ++i)
            if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        return true;
    };
    return s.size() > 3 && s[0] == 'c' && us != std::string::npos && digits(1, us) &&
           digits(us + 1, s.size());
}

// An SDL stream into a string: SDL_image writes the PNG there, so every byte's fate is ours to check.
struct MemoryStream {
    std::string bytes;
    size_t at = 0;
};

// The stream keeps a bare pointer to m, so m must stay alive until the stream is closed.
SDL_RWops* OpenMemoryStream(MemoryStream& m) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &m;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<MemoryStream*>(c->hidden.unknown.data1)->bytes.size();
    };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        auto* m = static_cast<MemoryStream*>(c->hidden.unknown.data1);
        Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(m->at)
                                              : static_cast<Sint64>(m->bytes.size());
        // A target before the start is refused and the position stays; one past the end is
        // allowed, and the next write fills the gap with zeros.
        if (base + offset < 0) return -1;
        m->at = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(m->at);
    };
    // The stream is for writing only, so a read reports nothing read.
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        auto* m = static_cast<MemoryStream*>(c->hidden.unknown.data1);
        const size_t len = size * n;
        // Grows only by what runs past the end: with 10 bytes and the position at 8, writing 4
        // overwrites two and extends the string to 12.
        if (m->bytes.size() < m->at + len) m->bytes.resize(m->at + len);
        std::memcpy(m->bytes.data() + m->at, p, len);
        m->at += len;
        return n;
    };
    // Closing frees the stream object but not the bytes, which SavePng reads afterwards.
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    MemoryStream png;
    SDL_RWops* rw = OpenMemoryStream(png);
    // The last argument makes SDL_image close the stream, on failure too, so there is no close
    // here.
    if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0) {
        error = IMG_GetError();
        return false;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    int err = 0;
    while (done < png.bytes.size()) {
        ssize_t n = ::write(fd, png.bytes.data() + done, png.bytes.size() - done);
        // A signal that interrupts the write before any byte went out is no error; the same piece
        // is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk instead of
            // looping for ever.
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    struct stat st {};
    // Devices and pipes are neither synced, as fsync can refuse them, nor unlinked after an error.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A regular file is synced, so a disk that fills up says so here rather than later.
    if (!err && regular && ::fsync(fd) != 0) err = errno;
    // The file is closed after an error too, but the first error is the one kept for the message.
    if (::close(fd) != 0 && !err) err = errno;
    if (err) {
        error = std::strerror(err);
        if (regular) ::unlink(path.c_str());
        return false;
    }
    return true;
}

bool ParseSize(const std::string& s, int& w, int& h) {
    unsigned a = 0, b = 0;
    char x = 0, extra = 0;
    // The fourth conversion catches trailing text: "540x960" yields three values and passes,
    // "540x960p" yields four and fails.
    if (std::sscanf(s.c_str(), "%u%c%u%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    // Both sides must lie in 16 to 8192; on any failure w and h keep their old values.
    if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

SDL_Surface* RenderOffscreen(eng::Scene& scene, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    {
        // The scene renderer and its caches work with r, so this block ends their life before r is
        // destroyed.
        SceneRenderer renderer(r);
        renderer.SetSoftwareTarget(surface);
        renderer.Draw(scene);
    }
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
    return surface;
}

int RunScreenshot(eng::Engine& e, eng::Console& console, const ScreenshotOptions& o) {
    if (o.out.empty()) {
        std::fprintf(stderr, "drovask screenshot: --out FILE.png is required\n");
        return kExitUsage;
    }
    eng::Screen::SetSize(o.width, o.height);
    if (!o.scene.empty()) {
        if (!e.HasScene(o.scene)) {
            std::string names;
            for (const auto& n : e.SceneNames()) names += (names.empty() ? "" : ", ") + n;
            std::fprintf(stderr, "drovask screenshot: no scene '%s' (scenes: %s)\n", o.scene.c_str(),
                         names.empty() ? "none" : names.c_str());
            return kExitUsage;
        }
        e.LoadSceneNow(o.scene);
    }
    // The bot goes on before the run below, so it plays during those seconds. A refusal is only a
    // warning, and the picture is still taken.
    if (o.bot && IsLevelName(e.activeSceneName())) {
        if (auto r = console.Execute("bot on"); r && r->rfind("error: ", 0) == 0)
            std::fprintf(stderr,
                         "drovask screenshot: the bot is not available (%s); the level runs without it\n",
                         r->c_str());
    }
    e.Run(o.seconds);
    for (const auto& line : o.console) {
        std::string r = console.Execute(line).value_or("");
        // A console line reports failure through the text it returns, and the first failure stops
        // the command before a picture is made.
        if (r.rfind("error: ", 0) == 0) {
            std::fprintf(stderr, "drovask screenshot: --console %s: %s\n", line.c_str(), r.c_str());
            return kExitFailure;
        }
    }
    if (!o.console.empty()) e.Run(1.0);
    for (const auto& path : o.ui) {
        // The UI system is looked up anew for each path, because the click before may have changed
        // the scene.
        eng::UiSystem* ui = eng::UiSystem::Current();
        eng::GameObject* go = nullptr;
        try {
            go = ui ? ui->FindWidget(path) : nullptr;
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "drovask screenshot: --ui %s: %s\n", path.c_str(), ex.what());
            return kExitFailure;
        }
        auto* b = go ? go->GetComponent<eng::Button>() : nullptr;
        if (!b) {
            std::fprintf(stderr, "drovask screenshot: --ui %s: no button by that path in '%s'\n",
                         path.c_str(), e.activeSceneName().c_str());
            return kExitFailure;
        }
        // Click is tried only on a button active in the hierarchy, and a false result counts as a
        // failed press.
        if (!go->activeInHierarchy() || !b->Click()) {
            std::fprintf(stderr, "drovask screenshot: --ui %s: the button is hidden or not interactable\n",
                         path.c_str());
            return kExitFailure;
        }
        e.Run(1.0);  // the popup's opening animation
    }
    SDL_Surface* s = RenderOffscreen(e.scene(), o.width, o.height);
    if (!s) {
        std::fprintf(stderr, "drovask screenshot: cannot draw: %s\n", SDL_GetError());
        return kExitFailure;
    }
    std::string error;
    bool saved = SavePng(s, o.out, error);
    SDL_FreeSurface(s);
    if (!saved) {
        std::fprintf(stderr, "drovask screenshot: cannot write %s: %s\n", o.out.c_str(), error.c_str());
        return kExitFailure;
    }
    std::printf("%s: scene '%s' after %g s, %dx%d\n", o.out.c_str(), e.activeSceneName().c_str(), o.seconds,
                o.width, o.height);
    return kExitOk;
}
