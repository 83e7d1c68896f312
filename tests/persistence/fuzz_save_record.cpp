// libFuzzer target: any bytes as the stored value and as the JSON text. The decoder must refuse what it
// cannot read with a SaveRecordError, never crash, and whatever it accepts must encode and decode back
// to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persistence/SaveData.h"

namespace {

void CheckRoundTrip(const SaveData& d) {
    if (SaveData::Decode(d.Encode()) != d) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        CheckRoundTrip(SaveData::Decode(bytes));
    } catch (const SaveRecordError&) {
    }
    try {
        CheckRoundTrip(SaveData::FromJsonText(bytes));
    } catch (const SaveRecordError&) {
    }
    return 0;
}
