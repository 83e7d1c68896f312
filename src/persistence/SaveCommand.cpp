/*
 * Runs one command on the stored progress record: print it as stored, print it as JSON, or replace
 * it. RunSaveCommand picks the command by its first word and the exact argument count, and each
 * command returns the exit code. Results go to out and messages to err, so piped output holds just
 * the record. A store error that a command does not catch itself ends in RunSaveCommand as
 * kStoreFailed.
 */
#include "persistence/SaveCommand.h"

#include <iostream>
#include <iterator>
#include <sstream>

#include "engine/base/JsonFile.h"
#include "engine/storage/Storage.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/PlayerProgress.h"

namespace {

constexpr int kDone = 0, kNothing = 1, kRefused = 2, kStoreFailed = 3;

// Blank input comes out empty: the first erase gets npos and clears the string, then npos + 1
// wraps to 0 for the second.
std::string Trimmed(std::string s) {
    const char* ws = " \t\r\n";
    s.erase(0, s.find_first_not_of(ws));
    s.erase(s.find_last_not_of(ws) + 1);
    return s;
}

int Export(std::ostream& out, std::ostream& err) {
    std::string stored = CloudSaveStore::Get();
    if (!CloudSaveStore::IsSavedProgress(stored)) {
        err << "drovask: there is no saved progress\n";
        return kNothing;
    }
    out << stored << "\n";
    return kDone;
}

int Decode(std::ostream& out, std::ostream& err) {
    std::string stored = CloudSaveStore::Get();
    if (!CloudSaveStore::IsSavedProgress(stored)) {
        err << "drovask: there is no saved progress\n";
        return kNothing;
    }
    eng::Json j;
    try {
        j = SaveData::DecodeJson(stored);
    } catch (const SaveRecordError& e) {
        err << "drovask: the stored record cannot be read: " << e.what() << "\n";
        return kRefused;
    }
    // A record that fails its checks is still shown, so it can be looked at.
    out << j.dump(2, ' ', false, eng::Json::error_handler_t::replace) << "\n";
    // Field types, missing keys and catalogue ids are checked only now, so a refusal here comes
    // after the JSON has been printed.
    try {
        PlayerProgress::Validate(SaveData::FromJson(j));
    } catch (const SaveRecordError& e) {
        err << "drovask: the stored record does not load: " << e.what() << "\n";
        return kRefused;
    }
    return kDone;
}

int Import(const std::string& source, std::istream& in, std::ostream& out, std::ostream& err) {
    // A little more than the largest record, so one too large is refused as such.
    const std::size_t limit = SaveData::kMaxStoredBytes + 4096;
    std::string text;
    if (source == "-") {
        // One byte past the limit is the most that is read, so endless input cannot fill memory;
        // gcount then cuts off the unused part.
        text.resize(limit + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
    } else {
        try {
            text = eng::ReadRegularFile(source, limit);
        } catch (const eng::JsonError& e) {
            err << "drovask: the record was not imported: " << e.what() << "\n";
            return kRefused;
        }
    }
    // Drops the newline Export adds, so exported output can be piped back in and is stored without
    // it.
    text = Trimmed(std::move(text));
    SaveData record;
    try {
        record = PlayerProgress::DecodeAndValidate(text);
        PlayerProgress::CheckPossible(record);
    } catch (const SaveRecordError& e) {
        err << "drovask: the record was not imported: " << e.what() << "\n";
        return kRefused;
    }
    // The trimmed text is stored as it came, not encoded again from record.
    try {
        CloudSaveStore::Store(
            text, [](const std::string& prev) { return PlayerProgress::IsGood(prev); }, true);
    } catch (const eng::StorageError& e) {
        err << "drovask: the record was not imported: " << e.what() << "\n";
        return kStoreFailed;
    }
    out << "imported: " << record.items.size() << " items, " << record.gold << " gold, " << record.crystals
        << " crystals\n";
    return kDone;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    const std::string usage = "usage: drovask save export | import FILE|- | decode\n";
    if (args.empty()) {
        err << usage;
        return kRefused;
    }
    try {
        if (args[0] == "export" && args.size() == 1) return Export(out, err);
        if (args[0] == "decode" && args.size() == 1) return Decode(out, err);
        if (args[0] == "import" && args.size() == 2) return Import(args[1], in, out, err);
    } catch (const eng::StorageError& e) {
        err << "drovask: " << e.what() << "\n";
        return kStoreFailed;
    }
    err << usage;
    return kRefused;
}
