#include "persistence/PlayerPrefsSafe.h"

#include <cctype>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Sha256.h"
#include "engine/storage/Storage.h"

namespace {

int Mask(int v) {
    return static_cast<int>(static_cast<std::uint32_t>(v) ^ PlayerPrefsSafe::kMask);
}

// The checked value of a key, or nullopt when either entry is missing or they disagree, or the store
// cannot be read.
std::optional<int> ReadChecked(const std::string& key) try {
    eng::Storage& store = eng::Storage::Instance();
    std::optional<int> stored = store.FindInt(PlayerPrefsSafe::StringHash(key));
    if (!stored) return std::nullopt;
    int value = Mask(*stored);
    std::optional<int> check = store.FindInt(PlayerPrefsSafe::StringHash("_" + key));
    if (!check || *check != PlayerPrefsSafe::IntHash(value)) return std::nullopt;
    return value;
} catch (const eng::StorageError& e) {
    eng::Log::Error("the preference {} could not be read: {}", key, e.what());
    return std::nullopt;
}

// A write that does not land leaves the previous entries; the player is told progress was not saved.
template <class F>
void Write(const std::string& key, F write) {
    try {
        eng::Storage::Instance().Transaction(write);
    } catch (const eng::StorageError& e) {
        eng::Log::Error("the preference {} was not stored: {}", key, e.what());
        eng::Storage::WriteFailed.Raise(e.what());
    }
}

}  // namespace

std::string PlayerPrefsSafe::StringHash(const std::string& text) {
    std::string hex = eng::Sha256::Hex(text);
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

int PlayerPrefsSafe::IntHash(int x) {
    // Unsigned shifts make the mix a bijection: with sign-keeping shifts x and ~x hash alike, so a value
    // entry with every bit flipped would pass its check.
    std::uint32_t u = static_cast<std::uint32_t>(x);
    u ^= u >> 16;
    u *= kMultiplier;
    u ^= u >> 16;
    u *= kMultiplier;
    u ^= u >> 16;
    return static_cast<int>(u);
}

void PlayerPrefsSafe::SetInt(const std::string& key, int value) {
    eng::Storage& store = eng::Storage::Instance();
    // One transaction, so a crash between the two writes cannot leave a value without its check.
    Write(key, [&] {
        store.SetInt(StringHash(key), Mask(value));
        store.SetInt(StringHash("_" + key), IntHash(value));
    });
}

int PlayerPrefsSafe::GetInt(const std::string& key, int defaultValue) {
    return ReadChecked(key).value_or(defaultValue);
}

bool PlayerPrefsSafe::HasKey(const std::string& key) {
    return ReadChecked(key).has_value();
}

void PlayerPrefsSafe::DeleteKey(const std::string& key) {
    eng::Storage& store = eng::Storage::Instance();
    Write(key, [&] {
        store.DeleteKey(StringHash(key));
        store.DeleteKey(StringHash("_" + key));
    });
}
