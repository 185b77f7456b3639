/*
 * Registers objects by number from construction to destruction, logging both ends. Numbers rise
 * across all kinds and are not reused, and log lines are written after objects_mutex is released.
 */
#include "object.h"

#include <map>
#include <mutex>

#include "log.h"

namespace standin {
namespace {

struct Live {
    const char* kind;
    // Points into the object itself. Reading it under objects_mutex is valid because the
    // destructor removes the entry under the same mutex before the counter's storage goes.
    const LONG* refs;
};

std::mutex objects_mutex;
std::map<int, Live> objects;
int last_id = 0;

std::string interface_name(REFIID iid) {
    for (const InterfaceName& known : kInterfaceNames)
        if (IsEqualIID(iid, *known.iid)) return known.name;
    wchar_t text[64] = {};
    StringFromGUID2(iid, text, 64);
    std::string out;
    // A GUID's text is plain ASCII, so narrowing each character loses nothing.
    for (const wchar_t* c = text; *c; ++c) out += static_cast<char>(*c);
    return out;
}

}  // namespace

int object_made(const char* kind, const LONG* refs) {
    int id;
    {
        std::lock_guard lock(objects_mutex);
        id = ++last_id;
        objects[id] = {kind, refs};
    }
    log_line(std::string("made ") + kind + "#" + std::to_string(id));
    return id;
}

void object_gone(const char* kind, int id) {
    {
        std::lock_guard lock(objects_mutex);
        objects.erase(id);
    }
    log_line(std::string("released ") + kind + "#" + std::to_string(id));
}

void log_unknown_interface(const char* kind, int id, REFIID iid) {
    log_line(std::string("no interface: ") + kind + "#" + std::to_string(id) + " " + interface_name(iid));
}

std::string live_objects() {
    // Does not wait: if the mutex is taken, the report says so and the caller goes on.
    std::unique_lock lock(objects_mutex, std::try_to_lock);
    if (!lock) return "(busy)";
    std::string out;
    for (const auto& [id, live] : objects)
        out += (out.empty() ? "" : " ") + std::string(live.kind) + "#" + std::to_string(id) + "(refs=" +
               std::to_string(*live.refs) + ")";
    return out.empty() ? "none" : out;
}

}  // namespace standin
