/*
 * Reads whole files under a size limit and turns JSON text into a Json tree. LoadJsonFile chains
 * the two halves: ReadRegularFile opens, checks and reads the file, then ParseJson runs the
 * library's event parser, whose events DomBuilder assembles into the tree using a stack of open
 * containers. Failures travel as exceptions, and the path is added just once on the way.
 */
#include "engine/base/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {
namespace {

// The library's own DOM builder finds each key of an ordered object by a linear search, so an object of
// n keys costs n squared. This builder appends keys and indexes them once an object has more than a few.
class DomBuilder {
public:
    DomBuilder(Json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool b) { return Put(b); }
    bool number_integer(Json::number_integer_t i) { return Put(i); }
    bool number_unsigned(Json::number_unsigned_t u) { return Put(u); }
    bool number_float(Json::number_float_t d, const std::string&) { return Put(d); }
    bool string(std::string& s) { return Put(std::move(s)); }
    bool binary(Json::binary_t& b) { return Put(Json::binary(std::move(b))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    // Makes slot_ point at the member that the next value event fills, so each key must be
    // followed by one value or container before another key arrives at this level.
    bool key(std::string& k) {
        Level& top = open_.back();
        // The ordered object derives from a plain vector of pairs. Working on that base lets
        // emplace_back append directly, without the linear search of the object's own insertion.
        auto& members = static_cast<ObjectVector&>(top.value->get_ref<Json::object_t&>());
        // Small objects are scanned directly. The 17th key event finds 16 members and indexes them
        // all at once; after that each new key is added singly.
        if (members.size() >= kIndexFrom && top.index.empty())
            for (size_t i = 0; i < members.size(); ++i) top.index.emplace(members[i].first, i);
        size_t found = members.size();
        if (!top.index.empty()) {
            if (auto it = top.index.find(k); it != top.index.end()) found = it->second;
        } else {
            for (size_t i = 0; i < members.size(); ++i)
                if (members[i].first == k) found = i;
        }
        if (found < members.size()) {
            // A repeated key reuses its member: {"a":1,"b":2,"a":3} ends as a=3, b=2, with a still
            // first.
            members[found].second = nullptr;
            slot_ = &members[found].second;
            return true;
        }
        // The index must copy k before the next line moves it away.
        if (!top.index.empty()) top.index.emplace(k, members.size());
        members.emplace_back(std::move(k), nullptr);
        slot_ = &members.back().second;
        return true;
    }
    // Throwing, rather than returning false, ends the parse at once, so ParseJson cannot return a
    // half-built tree. The text up to the first "] " is the library's exception tag and is cut
    // off.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw JsonError(what);
    }

private:
    using ObjectVector = Json::object_t::Container;
    static constexpr size_t kIndexFrom = 16;
    struct Level {
        // Points into the parent's storage. It stays valid because a parent gains no elements
        // while one of its children is open.
        Json* value;
        std::unordered_map<std::string, size_t> index;
    };

    // Where the next value goes: the root when nothing is open, a fresh element at the end of an
    // array, or the member chosen by key().
    Json* Slot() {
        if (open_.empty()) return &root_;
        Json& top = *open_.back().value;
        if (top.is_array()) {
            auto& a = top.get_ref<Json::array_t&>();
            a.emplace_back();
            return &a.back();
        }
        return slot_;
    }
    template <class V>
    bool Put(V&& v) {
        *Slot() = Json(std::forward<V>(v));
        return true;
    }
    bool Open(Json container) {
        // Checked before the push, so with maxDepth 64 the 64th nested container opens and the
        // 65th throws. The root container counts as the first.
        if (static_cast<int>(open_.size()) >= maxDepth_)
            throw JsonDepthError("nested deeper than " + std::to_string(maxDepth_) + " levels");
        Json* at = Slot();
        *at = std::move(container);
        open_.push_back({at, {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    int maxDepth_;
    std::vector<Level> open_;
    Json* slot_ = nullptr;
};

}  // namespace

Json ParseJson(std::string_view text, int maxDepth) {
    Json root;
    DomBuilder builder(root, maxDepth);
    Json::sax_parse(text, &builder);
    return root;
}

std::string SizeText(std::size_t bytes) {
    // The largest unit that divides exactly is used, so nothing is rounded: 1572864 gives "1536
    // KiB" and 1500 gives "1500 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting for one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw JsonError(path + ": cannot be opened: " + std::strerror(errno));
    // Closes the descriptor on every way out, the throws below included.
    std::unique_ptr<int, void (*)(int*)> closer(&fd, [](int* f) { ::close(*f); });
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) throw JsonError(path + ": cannot be read: " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw JsonError(path + ": is not a regular file");
    if (static_cast<std::size_t>(st.st_size) > maxBytes)
        throw JsonError(path + ": is larger than " + SizeText(maxBytes) + " (" + std::to_string(st.st_size) +
                        " bytes)");
    std::string out;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // The file may grow while it is read: one byte past the limit is enough to refuse it.
    for (;;) {
        // A full buffer doesn't prove the end of the file; only a read of 0 does. A 10000-byte
        // file fills its buffer, which grows to 20000, and the next read returns 0.
        if (got == out.size()) {
            if (out.size() > maxBytes) break;
            out.resize(std::min(maxBytes + 1, std::max<std::size_t>(out.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw JsonError(path + ": cannot be read: " + std::strerror(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) throw JsonError(path + ": is larger than " + SizeText(maxBytes));
    out.resize(got);
    return out;
}

Json LoadJsonFile(const std::string& path, std::size_t maxBytes, int maxDepth) {
    // Kept outside the try because these messages already start with the path.
    std::string text = ReadRegularFile(path, maxBytes);
    try {
        return ParseJson(text, maxDepth);
    } catch (const JsonDepthError& e) {
        // Caught before its base class, so callers can still tell excessive nesting from other
        // errors.
        throw JsonDepthError(path + ": " + e.what());
    } catch (const JsonError& e) {
        throw JsonError(path + ": " + e.what());
    }
}

}  // namespace eng
