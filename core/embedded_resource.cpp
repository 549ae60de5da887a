// The table of resources compiled into the program.
#include "core/embedded_resource.h"

#include <mutex>
#include <string>
#include <vector>

#include "core/safeguards.h"

namespace {

// Keeps one process-wide list of byte blocks, searched from the front by name and type with ASCII
// case ignored. The list and its mutex are function-local statics created on first use, and the
// public functions hold the mutex while they touch the list. An entry stores just the pointer and
// size of its bytes, so those must outlive the entry.
struct Resource {
    std::string name;
    std::string type;
    const uint8_t* data;
    size_t size;
};

// Function-local so that registrars of other files may run first.
std::vector<Resource>& Table()
{
    static std::vector<Resource> table;
    return table;
}

std::mutex& TableLock()
{
    static std::mutex lock;
    return lock;
}

// b is tested for its end before each comparison, so a shorter b is not read past its NUL, and the
// last test rejects a longer one: "Pack" equals "PACK" but not "packs".
bool SameText(const std::string& a, const char* b)
{
    size_t n = a.size();
    for (size_t i = 0; i < n; i++) {
        if (!b[i]) return false;
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z') x = (unsigned char)(x + 32);
        if (y >= 'A' && y <= 'Z') y = (unsigned char)(y + 32);
        if (x != y) return false;
    }
    return b[n] == 0;
}

// The caller holds TableLock. The pointer is good until an entry is added or removed, as either
// may move the elements.
Resource* Find(const char* name, const char* type)
{
    for (Resource& r : Table())
        if (SameText(r.name, name) && SameText(r.type, type)) return &r;
    return nullptr;
}

}  // namespace

void SetEmbeddedResource(const char* name, const char* type, const uint8_t* data, size_t size)
{
    if (!name || !type) return;
    std::lock_guard<std::mutex> guard(TableLock());
    // Replacing in place keeps each name and type at most once in the table, so removal can stop
    // at its first match.
    if (Resource* r = Find(name, type)) {
        r->data = data;
        r->size = size;
        return;
    }
    Table().push_back({name, type, data, size});
}

int FindEmbeddedResource(const char* name, const char* type, const uint8_t** data, size_t* size)
{
    if (!name || !type) return 0;
    std::lock_guard<std::mutex> guard(TableLock());
    Resource* r = Find(name, type);
    if (!r) return 0;
    if (data) *data = r->data;
    if (size) *size = r->size;
    return 1;
}

int RemoveEmbeddedResource(const char* name, const char* type)
{
    if (!name || !type) return 0;
    std::lock_guard<std::mutex> guard(TableLock());
    std::vector<Resource>& table = Table();
    for (size_t i = 0; i < table.size(); i++) {
        if (SameText(table[i].name, name) && SameText(table[i].type, type)) {
            table.erase(table.begin() + long(i));
            return 1;
        }
    }
    return 0;
}
