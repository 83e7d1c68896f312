#pragma once
// A fresh engine, in-memory storage and in-memory services per test; configuration and the watched
// counters are put back afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GlobalStateGuard.h"
#include "data/Config.h"
#include "engine/base/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/storage/Storage.h"
#include "progression/PlayerStats.h"
#include "services/Services.h"

/// The debug log's lines while it lives. Made before worker threads start, dropped after they end.
class LogCapture {
public:
    LogCapture() { spdlog::default_logger()->sinks().push_back(sink_); }
    ~LogCapture() {
        auto& s = spdlog::default_logger()->sinks();
        s.erase(std::remove(s.begin(), s.end(), sink_), s.end());
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (auto& m : sink_->last_raw()) out.emplace_back(m.payload.data(), m.payload.size());
        return out;
    }
    bool Has(const std::string& line) {
        auto l = Lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_ =
        std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512);
};

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Reset();
        eng::Storage::SetInstance(&store);
        eng::Clock::Set(*eng::DateTime::FromParts(2026, 3, 14, 10, 0, 0));
        PlayerStats::interstitialWatched = 0;
        PlayerStats::rewardedWatched = 0;
        dir = std::filesystem::temp_directory_path() /
              ("drovask-svc-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        engine.reset();
        Services::Reset();
        eng::Storage::SetInstance(nullptr);
        eng::Clock::UseSystem();
        globals.Restore();
        std::filesystem::remove_all(dir);
    }
    /// Adds a component on a new root object of the current scene.
    template <class T>
    T& Add(const std::string& name) {
        return engine->scene().CreateObject(name).template AddComponent<T>();
    }
    /// Runs frames of real time.
    void Run(double seconds, float dt = 1.0f / 60.0f) { engine->Run(seconds, dt); }
    /// Runs frames until pred holds, for at most `wallSeconds` of wall time: worker threads need real time.
    template <class P>
    bool RunUntil(P pred, double wallSeconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine->Frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    /// Config and the player as they were before the test; Restore() puts them back mid-test too.
    GlobalStateGuard globals;
    eng::Storage store{":memory:"};
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
    std::filesystem::path dir;
    /// Writes a file under dir and returns its path.
    std::string Write(const std::string& name, const std::string& text) {
        auto p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }
};
