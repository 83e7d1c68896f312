#pragma once
// A store in a fresh temporary directory, installed as the store game code uses, for one test.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/Storage.h"

class TempStore {
public:
    TempStore() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::temp_directory_path() /
              ("drovask-pers-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "drovask.db").string();
        Open();
    }
    ~TempStore() {
        eng::Storage::SetInstance(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
    /// Closes and opens the database again, as a new launch would.
    void Open() {
        eng::Storage::SetInstance(nullptr);
        store.reset();
        store = std::make_unique<eng::Storage>(path);
        eng::Storage::SetInstance(store.get());
    }
    eng::Storage* operator->() { return store.get(); }

    std::filesystem::path dir;
    std::string path;
    std::unique_ptr<eng::Storage> store;
};
