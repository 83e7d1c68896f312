/*
 * Checks the packaging from three sides: the desktop files on their own, a tree made by `cmake
 * --install`, and a built .deb. Real tools run as child processes and are judged by exit code,
 * printed lines or the files they leave. The install and package tests work below a TempDir and in
 * a fixed order: lay out or build, look at the files, then start the program from there.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ProcessRunner.h"

namespace fs = std::filesystem;
using testproc::Process;
using testproc::TempDir;
using testproc::Which;

namespace {

const std::string kAppId = "io.drovask.Drovask";

std::string Slurp(const fs::path& p) {
    std::ifstream f(p);
    // Reads raw characters, so whitespace is kept. A file that cannot be opened yields an empty
    // string, which the caller has to check for.
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Lines a command prints, for tools whose answer is their output.
std::vector<std::string> Output(const std::vector<std::string>& argv) {
    Process p(argv);
    std::vector<std::string> lines;
    for (std::string l; p.ReadLine(l, 120);) lines.push_back(l);
    p.Wait(30);
    return lines;
}

}  // namespace

TEST(Install, DesktopEntryAndMetainfoValidate) {
    const fs::path pkg = fs::path(DROVASK_SOURCE_DIR) / "packaging";
    std::string desktop = Which("desktop-file-validate"), appstream = Which("appstreamcli");
    if (desktop.empty() && appstream.empty())
        GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
    if (!desktop.empty()) {
        EXPECT_EQ(testproc::Run({desktop, (pkg / (kAppId + ".desktop")).string()}), 0);
    }
    if (!appstream.empty()) {
        EXPECT_EQ(
            testproc::Run({appstream, "validate", "--no-net", (pkg / (kAppId + ".metainfo.xml")).string()}),
            0);
    }
}

// `cmake --install` lays the game out where GNUInstallDirs says, and the installed binary runs from its
// own copy of the content: its floor colour is changed there and the picture shows the change.
TEST(Install, InstalledGameRunsFromItsOwnContent) {
    TempDir dir;
    const fs::path usr = dir.path / "usr";
    ASSERT_EQ(
        testproc::Run({DROVASK_CMAKE_COMMAND, "--install", DROVASK_BUILD_DIR, "--prefix", usr.string()}), 0);
    for (const fs::path& rel : {fs::path("bin/drovask"), fs::path("share/drovask/content/levels/c1_1.json"),
                                fs::path("share/drovask/content/render/fonts.json"),
                                fs::path("share/applications") / (kAppId + ".desktop"),
                                fs::path("share/metainfo") / (kAppId + ".metainfo.xml"),
                                fs::path("share/icons/hicolor/scalable/apps") / (kAppId + ".svg")})
        EXPECT_TRUE(fs::exists(usr / rel)) << rel;
    const fs::path looks = usr / "share/drovask/content/render/looks.json";
    std::string j = Slurp(looks);
    ASSERT_FALSE(j.empty());
    // Each key ends with the quote that opens its value, so the position found plus the key's
    // length is the value's first character: 10 further on for tileA. The 7 characters of a
    // #rrggbb colour are then swapped for 7 others, which leaves the rest of the JSON in place.
    for (const char* key : {"\"tileA\": \"", "\"tileB\": \"", "\"grout\": \""}) {
        size_t at = j.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        j.replace(at + std::string(key).size(), 7, "#ff0000");
    }
    // The unnamed stream closes at the end of this statement, so the new colours are written out
    // before the game starts.
    std::ofstream(looks) << j;
    const fs::path shot = dir.path / "shot.png";
    int rc = testproc::Run({(usr / "bin/drovask").string(), "--data-dir", (dir.path / "data").string(),
                            "screenshot", "--scene", "c1_1", "--no-bot", "--out", shot.string()},
                           {{"DROVASK_CONTENT_DIR", ""},
                            {"XDG_CONFIG_HOME", (dir.path / "config").string()},
                            {"XDG_STATE_HOME", (dir.path / "state").string()}});
    ASSERT_EQ(rc, 0);
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // Brings the picture to four bytes a pixel, which the Uint32 read below needs. Rows are
    // stepped by pitch / 4 because a row may be padded beyond the width.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    long red = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b, &a);
            if (r > 200 && g < 60 && b < 60) ++red;
        }
    // More than a tenth must be red: at 540 by 960, over 51840 pixels.
    EXPECT_GT(red, static_cast<long>(s->w) * s->h / 10) << "the installed content was not the one drawn";
    SDL_FreeSurface(s);
}

TEST(Install, DebianPackageHoldsTheGame) {
    std::string dpkgDeb = Which("dpkg-deb");
    if (dpkgDeb.empty() || std::string(DROVASK_CPACK_COMMAND).empty())
        GTEST_SKIP() << "dpkg-deb or cpack is missing";
    TempDir dir;
    ASSERT_EQ(testproc::Run({DROVASK_CPACK_COMMAND, "--config",
                             std::string(DROVASK_BUILD_DIR) + "/CPackConfig.cmake", "-B", dir.path.string()},
                            {}, 600),
              0);
    fs::path deb;
    for (const auto& e : fs::directory_iterator(dir.path))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_FALSE(deb.empty());
    std::string listing;
    for (const auto& l : Output({dpkgDeb, "-c", deb.string()})) listing += l + "\n";
    for (const char* f : {"./usr/bin/drovask", "./usr/share/drovask/content/levels/c3_30.json",
                          "./usr/share/applications/io.drovask.Drovask.desktop"})
        EXPECT_NE(listing.find(f), std::string::npos) << f;
    // Asked for one field, dpkg-deb prints its value alone, so the first line holds the
    // dependencies. The check for an empty list has to come before depends[0].
    auto depends = Output({dpkgDeb, "-f", deb.string(), "Depends"});
    ASSERT_FALSE(depends.empty());
    EXPECT_NE(depends[0].find("libsdl2"), std::string::npos) << depends[0];
    EXPECT_NE(depends[0].find("fonts-dejavu-core"), std::string::npos) << depends[0];
    // Unpacked as dpkg would, the program starts.
    const fs::path root = dir.path / "root";
    // Extracts the files only: the system's package database is untouched and no maintainer
    // scripts run.
    ASSERT_EQ(testproc::Run({dpkgDeb, "-x", deb.string(), root.string()}), 0);
    EXPECT_EQ(
        testproc::Run({(root / "usr/bin/drovask").string(), "--version"}, {{"DROVASK_CONTENT_DIR", ""}}), 0);
}
