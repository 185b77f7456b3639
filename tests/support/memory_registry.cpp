/*
 * Backs the registry interface with maps held in one shared state. Creating or opening a key looks
 * for an injected failure first, then hands out a handle that shares the state and finds its key
 * afresh on each call, so deleting a tree shows in handles already open. The test-side calls use
 * the same maps directly and skip access rights and injected failures. Paths and value names are
 * lower-cased before lookup, so new code must form its map keys the same way.
 */
#include "support/memory_registry.h"

#include "system/registry_values.h"
#include "text/ascii_case.h"
#include "text/utf16.h"

namespace brimlet::testing {

struct StoredValue {
    std::string name;  // as first written
    RegistryData data;
};

struct MemoryRegistry::State {
    // Keyed by root and lower-cased path; values by lower-cased name.
    std::map<std::string, std::map<std::string, StoredValue>> keys;
    std::map<std::string, std::uint32_t> open_failures;
    std::map<std::string, std::uint32_t> write_failures;
    int open_handles = 0;
};

namespace {

// Trailing backslashes are dropped, so "Software\X\" and "software\x" under the current user both
// become "hkcu\software\x"; an empty path gives the bare root, "hkcu".
std::string key_id(RegistryRoot root, const std::string& path) {
    std::string id = root == RegistryRoot::CurrentUser ? "hkcu" : "hklm";
    std::string lower = ascii_lower(path);
    while (!lower.empty() && lower.back() == '\\') lower.pop_back();
    if (!lower.empty()) id += "\\" + lower;
    return id;
}

// The failure set for this key or the nearest key above it.
std::optional<std::uint32_t> failure_for(const std::map<std::string, std::uint32_t>& failures,
                                         const std::string& id) {
    for (const auto& [prefix, error] : failures) {
        // The added backslash keeps the match to whole path parts: a failure on "hkcu\soft" covers
        // "hkcu\soft\a" but not "hkcu\software".
        if (id == prefix || id.rfind(prefix + "\\", 0) == 0) return error;
    }
    return std::nullopt;
}

// Holds the key's id rather than an iterator into the map, which deleting the key would leave
// dangling. Sharing the state keeps a handle usable even after the registry object is gone.
class MemoryKey final : public RegistryKey {
public:
    MemoryKey(std::shared_ptr<MemoryRegistry::State> state, std::string id, std::uint32_t access)
        : state_(std::move(state)), id_(std::move(id)), access_(access) {
        ++state_->open_handles;
    }
    ~MemoryKey() override { --state_->open_handles; }

    SystemResult<RegistryData> query_value(const std::string& name) override {
        // Rights are checked before existence, so a handle without query access gets access denied
        // even when its key is deleted.
        if (!(access_ & reg::kQueryValue)) return {{}, reg::kAccessDenied};
        auto key = state_->keys.find(id_);
        if (key == state_->keys.end()) return {{}, reg::kKeyDeleted};
        auto value = key->second.find(ascii_lower(name));
        if (value == key->second.end()) return {{}, reg::kFileNotFound};
        return {value->second.data, reg::kSuccess};
    }

    std::uint32_t set_value(const std::string& name, const RegistryData& data) override {
        if (auto error = check_write()) return error;
        auto& values = state_->keys[id_];
        // A name already present in another case keeps its first spelling and takes only the new
        // data: writing "Foo" and then "FOO" leaves one value named "Foo".
        auto [it, added] = values.try_emplace(ascii_lower(name), StoredValue{name, data});
        if (!added) it->second.data = data;
        return reg::kSuccess;
    }

    std::uint32_t delete_value(const std::string& name) override {
        if (auto error = check_write()) return error;
        return state_->keys[id_].erase(ascii_lower(name)) ? reg::kSuccess : reg::kFileNotFound;
    }

private:
    // Must run before either writer indexes the map, because operator[] would bring a deleted key
    // back as an empty one. Failures are looked up on each write, so one set after the handle was
    // opened still applies.
    std::uint32_t check_write() {
        if (!(access_ & reg::kSetValue)) return reg::kAccessDenied;
        if (!state_->keys.count(id_)) return reg::kKeyDeleted;
        return failure_for(state_->write_failures, id_).value_or(reg::kSuccess);
    }

    std::shared_ptr<MemoryRegistry::State> state_;
    std::string id_;
    std::uint32_t access_;
};

}  // namespace

MemoryRegistry::MemoryRegistry() : state_(std::make_shared<State>()) {}
MemoryRegistry::~MemoryRegistry() = default;

SystemResult<RegistryKeyHandle> MemoryRegistry::create_key(RegistryRoot root, const std::string& path) {
    std::string id = key_id(root, path);
    if (auto error = failure_for(state_->open_failures, id)) return {nullptr, *error};
    // Parents come into being with the key.
    for (std::size_t at = id.find('\\'); at != std::string::npos; at = id.find('\\', at + 1)) {
        // For "hkcu\software\x" this makes "hkcu" and then "hkcu\software"; indexing leaves an
        // existing key's values alone.
        state_->keys[id.substr(0, at)];
    }
    state_->keys[id];
    return {std::make_unique<MemoryKey>(state_, id, reg::kAllAccess), reg::kSuccess};
}

SystemResult<RegistryKeyHandle> MemoryRegistry::open_key(RegistryRoot root, const std::string& path,
                                                         std::uint32_t access) {
    std::string id = key_id(root, path);
    if (auto error = failure_for(state_->open_failures, id)) return {nullptr, *error};
    if (!state_->keys.count(id)) return {nullptr, reg::kFileNotFound};
    return {std::make_unique<MemoryKey>(state_, id, access), reg::kSuccess};
}

std::uint32_t MemoryRegistry::delete_tree(const std::string& path) {
    if (path.empty()) return reg::kInvalidParameter;
    std::string id = key_id(RegistryRoot::CurrentUser, path);
    if (!state_->keys.count(id)) return reg::kFileNotFound;
    // The key and those below it go, but a sibling that merely shares the prefix stays: deleting
    // "a\b" leaves "a\bc".
    std::erase_if(state_->keys, [&](const auto& entry) {
        return entry.first == id || entry.first.rfind(id + "\\", 0) == 0;
    });
    return reg::kSuccess;
}

bool MemoryRegistry::has_key(const std::string& path, RegistryRoot root) const {
    return state_->keys.count(key_id(root, path)) != 0;
}

std::optional<RegistryData> MemoryRegistry::value(const std::string& path, const std::string& name,
                                                  RegistryRoot root) const {
    auto key = state_->keys.find(key_id(root, path));
    if (key == state_->keys.end()) return std::nullopt;
    auto value = key->second.find(ascii_lower(name));
    if (value == key->second.end()) return std::nullopt;
    return value->second.data;
}

void MemoryRegistry::put(const std::string& path, const std::string& name, RegistryData data,
                         RegistryRoot root) {
    std::string id = key_id(root, path);
    for (std::size_t at = id.find('\\'); at != std::string::npos; at = id.find('\\', at + 1)) {
        state_->keys[id.substr(0, at)];
    }
    // Replaces the whole entry, so the stored spelling of the name changes too, unlike a write
    // through a handle.
    state_->keys[id][ascii_lower(name)] = StoredValue{name, std::move(data)};
}

std::optional<std::string> MemoryRegistry::text(const std::string& path, const std::string& name) const {
    auto data = value(path, name);
    if (!data || data->type != reg::kSz) return std::nullopt;
    std::u16string units = utf16_from_bytes(data->bytes);
    // What was written must end in exactly one NUL, as Windows expects of a REG_SZ.
    if (units.empty() || units.back() != u'\0') return std::nullopt;
    units.pop_back();
    // A NUL still left means a second terminator or one inside the text: "ab\0\0" gives nothing,
    // while "ab\0" gives "ab".
    if (units.find(u'\0') != std::u16string::npos) return std::nullopt;
    return utf16_to_utf8(units);
}

std::optional<std::uint32_t> MemoryRegistry::dword(const std::string& path, const std::string& name) const {
    auto data = value(path, name);
    if (!data || data->type != reg::kDword || data->bytes.size() != 4) return std::nullopt;
    std::uint32_t n = 0;
    // The bytes are little-endian, so the loop starts at the last one: 01 02 00 00 gives 0x0201,
    // which is 513.
    for (int i = 3; i >= 0; --i) n = n << 8 | std::uint8_t(data->bytes[i]);
    return n;
}

std::size_t MemoryRegistry::value_count(const std::string& path) const {
    auto key = state_->keys.find(key_id(RegistryRoot::CurrentUser, path));
    return key == state_->keys.end() ? 0 : key->second.size();
}

// Handles already open keep working, since only creating and opening consult this map.
void MemoryRegistry::fail_opening(const std::string& path, std::uint32_t error) {
    state_->open_failures[key_id(RegistryRoot::CurrentUser, path)] = error;
}

void MemoryRegistry::fail_writing(const std::string& path, std::uint32_t error) {
    state_->write_failures[key_id(RegistryRoot::CurrentUser, path)] = error;
}

int MemoryRegistry::open_handles() const { return state_->open_handles; }

}  // namespace brimlet::testing
