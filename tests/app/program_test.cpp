// The real program on its data directory: one process at a time, the read-only commands beside it and on
// a directory that cannot be written, the log of the run before kept, a command line that refuses nonsense.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "RunProgram.h"

namespace fs = std::filesystem;

namespace {

// Gives a test a directory of its own and removes it when the object goes out of scope. The
// removal is tied to the object's lifetime, so child processes that use the directory have to be
// finished before then.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "drovask-program-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and it
        // creates the directory with access for its owner alone.
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        // Owner access has to come back before the removal: entries cannot be deleted from a
        // directory without write and search permission, and a test here takes the write bits
        // away.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        // The iterator hands out a directory before it descends into it, so the loop body has
        // restored access by the time the contents are read.
        for (const auto& f : fs::recursive_directory_iterator(path, ec))
            fs::permissions(f.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// Builds the argument vector with the data directory in front, so args may start with a subcommand
// such as save or with plain options.
std::vector<std::string> Drovask(const std::string& dataDir, std::vector<std::string> args) {
    std::vector<std::string> argv{DROVASK_BINARY, "--data-dir", dataDir};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// A file that cannot be opened gives an empty string rather than an error, so a check that some
// text is absent needs another one proving the file was read.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every file under dir with its size and a hash of its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Keys are paths relative to dir, so comparing two maps shows files added, removed or changed.
    std::map<std::string, std::string> out;
    for (const auto& f : fs::recursive_directory_iterator(dir)) {
        // Directories are left out, so a new empty directory does not make two snapshots differ.
        if (!f.is_regular_file()) continue;
        std::string b = Bytes(f.path());
        // std::hash promises equal results only within one run of a program, which is enough
        // because snapshots are compared inside the test and not stored.
        out[fs::relative(f.path(), dir).string()] =
            std::to_string(b.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(b));
    }
    return out;
}

TEST(DataDirectory, ASecondProcessIsRefusedAndChangesNothing) {
    TempDir d;
    const std::string data = d / "data";
    program::Child first(Drovask(data, {"console"}));
    // Settled: the launch's remote configuration fetch has landed and its saves are written, so the first
    // writes nothing more.
    first.Send("AnalyticsController.WaitForRemoteConfig\nsave\nPlayerStats.gold\n");
    std::string line;
    // Three commands were sent and three answer lines are read, so line ends up with the last one,
    // the gold of a new player.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(first.ReadLine(line, 60)) << first.err;
    EXPECT_EQ(line, "500");
    const auto before = Snapshot(data);
    // Without this check the comparison further down could pass on a directory that holds no
    // database at all.
    ASSERT_TRUE(before.count("drovask.db"));
    // The file lies beside data, not in it, so it stays out of the snapshots. Its content is no
    // valid record, yet the import below must end with the same code 5 as the others: being
    // refused the directory comes first.
    std::ofstream(d / "record.txt") << "not even Base64";

    const std::vector<std::vector<std::string>> writers = {{"--headless"},
                                                           {"console"},
                                                           {"--headless", "--autoplay", "--level", "c1_1"},
                                                           {"save", "import", d / "record.txt"}};
    for (const auto& args : writers) {
        // The input would set the gold to 1 if the second console were let in, and a later save
        // would then show in the snapshot.
        program::Result r = program::Run(Drovask(data, args), "PlayerStats.gold = 1\n");
        EXPECT_EQ(r.exitCode, 5) << args[0] << "\n" << r.err;
        EXPECT_NE(r.err.find("the data directory " + fs::absolute(data).string() + " is in use by process " +
                             std::to_string(first.pid()) + " (drovask"),
                  std::string::npos)
            << r.err;
    }
    EXPECT_EQ(Snapshot(data), before) << "the refused processes changed the data directory";

    // Reading needs no lock.
    program::Result exported = program::Run(Drovask(data, {"save", "export"}));
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    // The size check keeps an export that succeeds but prints next to nothing from passing.
    EXPECT_GT(exported.out.size(), 100u);

    first.Send("quit\n");
    // The first process has to be gone before the next launch, which shows that no stale lock
    // stays behind.
    EXPECT_EQ(first.Finish(60).exitCode, 0);
    program::Result after = program::Run(Drovask(data, {"--headless"}));
    EXPECT_EQ(after.exitCode, 0) << "the lock goes with its process\n" << after.err;
}

TEST(DataDirectory, ExportAndDecodeWorkOnADirectoryThatCannotBeWritten) {
    TempDir d;
    const std::string data = d / "data";
    // An ordinary run creates the save first, while the directory can still be written.
    ASSERT_EQ(program::Run(Drovask(data, {"--headless"})).exitCode, 0);
    // The execute bits for group and others let another user pass through to data below, without
    // listing this directory.
    fs::permissions(d.path, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    for (const auto& f : fs::recursive_directory_iterator(data))
        fs::permissions(f.path(), f.is_directory() ? fs::perms(0555) : fs::perms(0444));
    // The iterator yields what is inside data but not data itself, so its own write bits are taken
    // away separately.
    fs::permissions(data, fs::perms(0555));
    const auto before = Snapshot(data);

    program::Result exported = program::Run(Drovask(data, {"save", "export"}), "", true);
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_GT(exported.out.size(), 100u);
    program::Result decoded = program::Run(Drovask(data, {"save", "decode"}), "", true);
    EXPECT_EQ(decoded.exitCode, 0) << decoded.err;
    EXPECT_NE(decoded.out.find("\"gold\": 500"), std::string::npos) << decoded.out;
    program::Result game = program::Run(Drovask(data, {"--headless"}), "", true);
    EXPECT_NE(game.exitCode, 0) << "the game itself needs to write";
    // Covers all three runs above, including the game launch that was expected to fail.
    EXPECT_EQ(Snapshot(data), before);
}

TEST(DataDirectory, TheLogOfTheRunBeforeIsKept) {
    TempDir d;
    const std::string data = d / "data";
    // The two seeds mark the runs, so the text of a log tells which run wrote it: 11 must be in
    // drovask.log.1 and 12 in drovask.log.
    ASSERT_EQ(program::Run(Drovask(data, {"--headless", "--seed", "11"})).exitCode, 0);
    ASSERT_EQ(program::Run(Drovask(data, {"--headless", "--seed", "12"})).exitCode, 0);
    const std::string before = Bytes(fs::path(data) / "drovask.log.1"),
                      now = Bytes(fs::path(data) / "drovask.log");
    EXPECT_NE(before.find("Random seed 11"), std::string::npos);
    EXPECT_NE(now.find("Random seed 12"), std::string::npos);
    // This search proves something because the two seed checks above fail if a log is missing or
    // empty.
    for (const std::string* log : {&before, &now})
        EXPECT_EQ(log->find("\"gold\":"), std::string::npos) << "no log line holds a save record";
}

// /dev/full can be opened, but writing to it fails with "no space left", so the error appears only
// once the image data is written out.
TEST(Screenshot, AFullDiskIsAnErrorNotASuccess) {
    TempDir d;
    program::Result r = program::Run(
        Drovask(d / "data", {"screenshot", "--scene", "c1_1", "--seconds", "0", "--out", "/dev/full"}));
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("cannot write /dev/full: No space left on device"), std::string::npos) << r.err;
}

TEST(CommandLine, RefusesWhatMakesNoSense) {
    TempDir d;
    const std::string data = d / "data";
    // The message is matched as a part of the error output, so some cases leave off its end.
    // 18446744073709551615 is 2^64 - 1, and the value one higher would become 0 in a parser that
    // wraps. nan compares false with both bounds, so a plain range test lets it through, and 1e400
    // is beyond the largest double.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--seed", "-5"}, "--seed: the seed is a whole number from 0 to 18446744073709551615, not -5"},
        {{"--seed", "18446744073709551616"},
         "--seed: the seed is a whole number from 0 to 18446744073709551615"},
        {{"--headless", "--autoplay", "--max-seconds", "nan"},
         "--max-seconds: a number from 1 to 86400 is wanted, not nan"},
        {{"--headless", "--autoplay", "--max-seconds", "1e400"},
         "--max-seconds: a number from 1 to 86400 is wanted"},
        {{"--headless", "--autoplay", "--levels", "0"},
         "--levels: the value lies between 1 and 10000, not 0"},
        {{"screenshot", "--out", d / "x.png", "--seconds", "1e300"},
         "--seconds: the value lies between 0 and 3600"},
        {{"screenshot", "--out", d / "x.png", "--size", "8193x100"},
         "each side of --size lies between 16 and 8192"},
        {{"screenshot", "--out", d / "x.png", "--size", "15x100"},
         "each side of --size lies between 16 and 8192"},
    };
    for (const auto& c : cases) {
        program::Result r = program::Run(Drovask(data, c.args));
        EXPECT_EQ(r.exitCode, 2) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The limit keeps a long usage text from being printed with the message.
        EXPECT_LT(r.err.size(), 300u) << "a short message: " << r.err;
    }
    // Three of the refused commands name this file, and none may have created it.
    EXPECT_FALSE(fs::exists(d / "x.png"));
}

}  // namespace
