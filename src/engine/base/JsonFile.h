#pragma once
// Reading JSON that comes from outside the program: files, downloads, console lines. Every reader of such
// JSON goes through here, so none of them can be made to recurse without end, to take time growing with
// the square of the input, or to block on something that is not a file.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/Json.h"

namespace eng {

/// JSON that cannot be read: the message says where and why, without the parser's "[json.exception...]".
struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
/// JSON nested deeper than the reader allows.
struct JsonDepthError : JsonError {
    using JsonError::JsonError;
};

/// No file of the game nests anywhere near this deep; anything deeper is refused, not parsed.
inline constexpr int kMaxJsonDepth = 64;
/// The default size limit of a JSON file.
inline constexpr std::size_t kMaxJsonFileBytes = 16u << 20;

/// Parses a JSON document. The time is linear in the text's length (objects with many keys included);
/// arrays and objects nested deeper than maxDepth are refused (JsonDepthError). A repeated key keeps its
/// first place and its last value, as the JSON library does. Throws JsonError.
Json ParseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

/// The bytes of a regular file, at most maxBytes of them. A directory, a FIFO, a device or a link to one
/// is refused without being read or waited on. Throws JsonError naming the path.
std::string ReadRegularFile(const std::string& path, std::size_t maxBytes);

/// ReadRegularFile, then ParseJson; the message of a failure starts with the path.
Json LoadJsonFile(const std::string& path, std::size_t maxBytes = kMaxJsonFileBytes,
                  int maxDepth = kMaxJsonDepth);

/// "1 MiB", "16 MiB", "512 KiB", "300 bytes": a size limit as a message gives it.
std::string SizeText(std::size_t bytes);

}  // namespace eng
