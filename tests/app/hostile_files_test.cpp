// Files from outside the program, made as an adversary would: each reader refuses them with a message
// and the game goes on. Before, these crashed (stack overflow, abort), hung (a FIFO, /dev/zero) or took
// all memory.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "content/JsonFields.h"
#include "data/ItemDatabase.h"
#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/InitScript.h"
#include "persistence/PlayerProgress.h"
#include "persistence/SaveCommand.h"
#include "progression/PlayerStats.h"
#include "services/RemoteConfigSource.h"
#include "services/ServicesSettings.h"

namespace fs = std::filesystem;

namespace {

// Makes damaged, endless or oversized input in a temporary directory and checks that each reader
// answers with the right message instead of crashing or hanging. The fixture installs a Storage
// over that directory as the global instance, and its helpers turn fetch results, exit codes and
// exceptions into plain strings, so one table can compare them all. Nested gives balanced
// brackets, "[[[]]]" for 3, so that depth is the only thing wrong with the text.
std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

class HostileFiles : public ::testing::Test {
protected:
    HostileFiles() {
        std::string tmpl = (fs::temp_directory_path() / "drovask-hostile-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        store = std::make_unique<eng::Storage>((dir / "drovask.db").string());
        // The instance is global: RunSaveCommand is handed no storage, yet it has to find the
        // record that the decode case puts into `store`.
        eng::Storage::SetInstance(store.get());
        spdlog::set_level(spdlog::level::off);
    }
    // The global pointer is cleared before the storage it points to is freed, and the directory
    // goes only after the database in it is closed. The player model is static, so it is reset
    // here to keep it from reaching the next test.
    ~HostileFiles() override {
        eng::Storage::SetInstance(nullptr);
        store.reset();
        PlayerStats::ResetState();
        PlayerProgress::modelReady = false;
        spdlog::set_level(spdlog::level::info);
        fs::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string p = (dir / name).string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is handed to a reader.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // A good record with an unknown key holding `extra`, as JSON text.
    static std::string RecordWith(const std::string& extra) {
        // Builds a real new player for a record that is valid apart from the addition, then clears
        // the model so that none of it stays in memory.
        InitScript::CreateNewPlayer();
        std::string json = PlayerProgress::BuildSaveData().ToJsonText();
        PlayerStats::ResetState();
        PlayerProgress::modelReady = false;
        // Drops the closing brace and adds one more key: {"a":1} with [[]] becomes
        // {"a":1,"unknown":[[]]}. This relies on the text ending in the brace, with no newline
        // after it.
        return json.substr(0, json.size() - 1) + ",\"unknown\":" + extra + "}";
    }
    // What the remote configuration fetch makes of the file at path.
    static std::string Fetched(const std::string& path) {
        // Stays false, so the fetch is never cancelled and its outcome comes from the file alone.
        std::atomic<bool> cancel{false};
        RemoteDocument d = FileRemoteConfigSource(path).Fetch(cancel);
        if (d.outcome != RemoteDocument::Outcome::Ok) return "error: " + d.error;
        return "ok: " + std::to_string(d.values.size()) + " values";
    }
    static std::string SaveCommand(const std::vector<std::string>& args, const std::string& input = "") {
        std::istringstream in(input);
        std::ostringstream out, err;
        int rc = RunSaveCommand(args, in, out, err);
        // Standard output is left out, so a case sees only the exit code and the error text.
        return "exit " + std::to_string(rc) + ": " + err.str();
    }
    // E is named by the caller and F is deduced. An exception of an unrelated type is not caught
    // here and fails the test, so the type thrown is checked as well as its message.
    template <class E, class F>
    static std::string Thrown(F f) {
        try {
            f();
        } catch (const E& e) {
            return std::string("error: ") + e.what();
        }
        return "no error";
    }

    fs::path dir;
    std::unique_ptr<eng::Storage> store;
    // Provides the scene for the catalogue case. As a member it is built before the constructor's
    // body and destroyed after the destructor's, so it outlives the storage.
    eng::Engine engine;
};

TEST_F(HostileFiles, AreRefusedWithAMessage) {
    ItemDatabase::Get();
    std::string manyKeys = "{";
    // The keys "0" to "99999" and the one added below make the 100001 values expected. The text
    // comes to about 989,000 bytes, under the 1 MiB (1,048,576 bytes) limit, so its size is no
    // reason to refuse it.
    for (int i = 0; i < 100000; ++i) manyKeys += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
    manyKeys += ",\"config_hp_coeff\":3}";
    const std::string deepRecord = RecordWith(Nested(100000));

    const struct {
        const char* what;
        std::function<std::string()> read;
        std::string expected;  // the start of the outcome
    } cases[] = {
        {"remote configuration nested 100,000 deep (200 KB, under the size cap)",
         [&] { return Fetched(Write("remote_config.json", "{\"a\":" + Nested(100000) + "}")); },
         "error: " + (dir / "remote_config.json").string() + ": nested deeper than 64 levels"},
        {"remote configuration that is a FIFO with no writer",
         [&] {
             // Opening a FIFO for reading normally blocks until a writer comes, so a reader that
             // did not check the file type would hang here.
             std::string p = (dir / "fifo.json").string();
             mkfifo(p.c_str(), 0600);
             return Fetched(p);
         },
         "error: " + (dir / "fifo.json").string() + ": is not a regular file"},
        {"remote configuration linked to /dev/zero",
         [&] {
             // Reading /dev/zero never reaches an end. The link has to be judged by what it points
             // to.
             fs::create_symlink("/dev/zero", dir / "zero.json");
             return Fetched((dir / "zero.json").string());
         },
         "error: " + (dir / "zero.json").string() + ": is not a regular file"},
        {"remote configuration of 2 MiB",
         [&] { return Fetched(Write("big.json", "{\"a\":\"" + std::string(2 << 20, 'x') + "\"}")); },
         "error: " + (dir / "big.json").string() + ": is larger than 1 MiB"},
        {"remote configuration that is not JSON, with the parser's words",
         [&] { return Fetched(Write("bad.json", "{\"a\": nope}")); },
         "error: " + (dir / "bad.json").string() + ": parse error at line 1, column 8: syntax error"},
        {"remote configuration of 100,000 keys is read whole",
         [&] { return Fetched(Write("keys.json", manyKeys)); }, "ok: 100001 values"},
        {"save import of a record whose unknown key holds a value 100,000 deep",
         [&] {
             // "-" makes the command take the record from its input, here the string stream that
             // SaveCommand fills.
             return SaveCommand({"import", "-"}, eng::Base64::Encode(deepRecord));
         },
         "exit 2: drovask: the record was not imported: the record is nested deeper than 64 levels"},
        {"save decode of such a stored record",
         [&] {
             // Put straight into the storage, because import refuses this record and it could not
             // get there that way.
             store->CloudSet(CloudSaveStore::kKey, eng::Base64::Encode(deepRecord));
             return SaveCommand({"decode"});
         },
         "exit 2: drovask: the stored record cannot be read: the record is nested deeper than 64 levels"},
        {"save import of a directory",
         [&] {
             return SaveCommand({"import", dir.string()});
         },
         "exit 2: drovask: the record was not imported: " + dir.string() + ": is not a regular file"},
        {"save import of a FIFO",
         [&] {
             std::string p = (dir / "record.fifo").string();
             mkfifo(p.c_str(), 0600);
             return SaveCommand({"import", p});
         },
         "exit 2: drovask: the record was not imported: " + (dir / "record.fifo").string() +
             ": is not a regular file"},
        {"settings nested 100,000 deep keep their defaults",
         [&] {
             // Load reports no error here, so the refusal shows only in the fill rate being that
             // of a default-built ServicesSettings.
             ServicesSettings s =
                 ServicesSettings::Load(Write("services.json", "{\"fillRate\":" + Nested(100000) + "}"));
             return "fill rate " + std::to_string(s.fillRate);
         },
         "fill rate " + std::to_string(ServicesSettings{}.fillRate)},
        {"catalogue nested 100,000 deep",
         [&] {
             std::string p = Write("catalogue.json", "{\"items\":" + Nested(100000) + "}");
             ItemDatabase& db = ItemDatabase::Create(engine.scene());
             return Thrown<CatalogueError>([&] { db.LoadCatalogue(p); });
         },
         "error: " + (dir / "catalogue.json").string() + ": nested deeper than 64 levels"},
        {"level file nested 100,000 deep",
         [&] {
             std::string p = Write("c1_1.json", "{\"walls\":" + Nested(100000) + "}");
             // The second argument is the name used in the message, which is why the expected text
             // has no temporary path.
             return Thrown<ContentError>([&] { ReadJsonFile(p, "levels/c1_1.json"); });
         },
         "error: levels/c1_1.json: not valid JSON: nested deeper than 64 levels"},
        {"console argument 60,000 deep",
         [&] {
             // A console of its own, bound to a local number, shows that the depth limit belongs
             // to the console and needs no running game.
             eng::Console console;
             int gold = 0;
             console.Static("PlayerStats").Field("gold", &gold);
             return console.Execute("PlayerStats.gold = " + Nested(60000)).value_or("");
         },
         "error: an argument nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        std::string got = c.read();
        // Only the start is compared, so a message may go on after the expected text, but one that
        // is cut short still fails.
        EXPECT_EQ(got.substr(0, c.expected.size()), c.expected)
            << c.what << "\n  got: " << got.substr(0, 300);
    }
}

}  // namespace
