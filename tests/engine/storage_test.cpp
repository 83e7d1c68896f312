// The preference store and cloud variables: durable writes, typed reads, failures that keep old data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/Storage.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Each test gets a directory named by process id and test name, so tests running side by side
// never share a database. The database path is only a name here: no file exists until a test
// creates it.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("drovask-storage-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left when it ended before
        // TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "drovask.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string path;
};

TEST_F(StorageTest, WritesSurviveReopen) {
    {
        // The inner scope destroys this Storage before the next one opens the same path, so the
        // values checked below come from the file and not from memory.
        Storage s(path);
        s.SetInt("lives", 3);
        s.SetFloat("hp", 133.7f);
        s.SetString("level", "c2_7");
        s.CloudSet("cloud_save_data", "eyJ9");
    }
    Storage s(path);
    EXPECT_EQ(s.GetInt("lives"), 3);
    EXPECT_EQ(s.GetFloat("hp"), 133.7f);
    EXPECT_EQ(s.GetString("level"), "c2_7");
    EXPECT_EQ(s.CloudGet("cloud_save_data", "no-save-data"), "eyJ9");
    EXPECT_EQ(s.CloudGet("other", "no-save-data"), "no-save-data");
}

TEST_F(StorageTest, ReadingAsAnotherTypeGivesTheDefault) {
    Storage s(path);
    s.SetString("k", "text");
    // A read of the wrong type neither converts the text nor removes the entry, so HasKey still
    // holds afterwards.
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetFloat("k", 2.5f), 2.5f);
    EXPECT_TRUE(s.HasKey("k"));
    s.DeleteKey("k");
    EXPECT_FALSE(s.HasKey("k"));
    EXPECT_EQ(s.GetString("k", "none"), "none");
}

TEST_F(StorageTest, FailedWriteKeepsThePreviousValue) {
    Storage s(path);
    s.CloudSet("cloud_save_data", "old");
    // Arms a failure for the next write only. The CloudSet after the failed one succeeds without
    // any reset.
    s.FailNthWrite(1);
    EXPECT_THROW(s.CloudSet("cloud_save_data", "new"), StorageError);
    EXPECT_EQ(s.CloudGet("cloud_save_data", ""), "old");
    s.CloudSet("cloud_save_data", "new");
    EXPECT_EQ(s.CloudGet("cloud_save_data", ""), "new");
}

TEST_F(StorageTest, TransactionIsAllOrNothing) {
    Storage s(path);
    s.SetInt("a", 1);
    EXPECT_THROW(s.Transaction([&] {
        s.SetInt("a", 2);
        // Armed after the first SetInt, so write number 1 is the one to "b". "a" has already
        // become 2 inside the transaction and must go back to 1 when the exception leaves it.
        s.FailNthWrite(1);
        s.SetInt("b", 2);
    }),
                 StorageError);
    EXPECT_EQ(s.GetInt("a"), 1);
    EXPECT_FALSE(s.HasKey("b"));
}

TEST_F(StorageTest, UnreadableFileIsAnErrorAndIsLeftAlone) {
    {
        std::ofstream f(path, std::ios::binary);
        f << "this is not a database, but somebody's data";
    }
    auto before = fs::file_size(path);
    try {
        Storage s(path);
        // FAIL records a failure and returns instead of throwing a StorageError, so the handler
        // below cannot swallow it.
        FAIL() << "opened a file that is not a database";
    } catch (const StorageError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(fs::file_size(path), before);
}

TEST_F(StorageTest, FindIntTellsAbsentAndOtherTypesApart) {
    Storage s(path);
    s.SetInt("n", 0);
    s.SetString("t", "0");
    // A stored 0 is a found value. GetInt could not tell it from a default of 0.
    EXPECT_EQ(s.FindInt("n"), 0);
    EXPECT_EQ(s.FindInt("t"), std::nullopt);
    EXPECT_EQ(s.FindInt("missing"), std::nullopt);
}

TEST_F(StorageTest, CloudKeysMatchThePrefixLiterally) {
    Storage s(path);
    for (const char* k : {"save.b", "save.a", "save%x", "saveZ", "other"}) s.CloudSet(k, "v");
    // The keys come back sorted, although "save.b" was stored first.
    EXPECT_EQ(s.CloudKeys("save."), (std::vector<std::string>{"save.a", "save.b"}));
    // With '%' taken as an SQL LIKE wildcard, this prefix would also match "save.a", "save.b" and
    // "saveZ".
    EXPECT_EQ(s.CloudKeys("save%"), (std::vector<std::string>{"save%x"}));
    EXPECT_TRUE(s.CloudKeys("none").empty());
}

TEST_F(StorageTest, FileDatabaseRunsInWalMode) {
    {
        Storage s(path);
        s.CloudSet("k", "v");
    }
    Storage s(path);
    std::ifstream f(path, std::ios::binary);
    // Twenty bytes are just enough to reach offsets 18 and 19.
    char header[20] = {};
    f.read(header, sizeof header);
    // Bytes 18 and 19 of the header are the read and write format versions: 2 means WAL.
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

}  // namespace
