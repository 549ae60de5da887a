// List, PtrList and IntArray.
#include "core/list.h"

#include <cstring>

#include "core/safeguards.h"

// Implements three growable arrays: item pointers paired with rising ids, bare pointers, and ints.
// The two pointer lists add and remove under a lock shared by all instances of their class, and
// locked methods call one another, so the owning thread must be able to take that lock again. A
// full array is copied into a larger block, and a removal closes the gap, so indexes shift while
// ids stay. The items pointed to are never deleted here.
NamedLock& List::Lock()
{
    static NamedLock lock("Liste");
    return lock;
}

NamedLock& PtrList::Lock()
{
    static NamedLock lock("Liste");
    return lock;
}

// Both locks exist before main runs, as the program's threads expect.
static NamedLock& gListLockInit = List::Lock();
static NamedLock& gPtrListLockInit = PtrList::Lock();

List::List(int capacity) : items(nullptr), ids(nullptr), count(0), capacity(0), nextId(LIST_FIRST_ID)
{
    if (capacity > 0) {
        items = new void*[capacity];
        ids = new int32_t[capacity]();
        // The parameter hides the member of the same name, so the member needs this->.
        this->capacity = capacity;
    }
}

List::~List()
{
    delete[] items;
    delete[] ids;
}

int32_t List::Add(void* item)
{
    LockScope guard(Lock());
    // A list made with capacity 0 gets 20 slots at its first Add and grows to 40 at the 21st.
    if (count >= capacity) {
        int32_t grown = capacity + LIST_GROWTH;
        void** newItems = new void*[grown];
        int32_t* newIds = new int32_t[grown];
        if (count) {
            memcpy(newItems, items, sizeof(void*) * count);
            memcpy(newIds, ids, sizeof(int32_t) * count);
        }
        delete[] items;
        delete[] ids;
        items = newItems;
        ids = newIds;
        capacity = grown;
    }
    // Ids rise and are appended at the end, and removal keeps the order, so ids stays sorted as
    // FindId needs.
    int32_t id = nextId++;
    items[count] = item;
    ids[count] = id;
    count++;
    return id;
}

// Narrows lo and hi until they are neighbours, then tests both, because neither end has been ruled
// out. With ids 100000, 100002, 100005 and key 100005, mid is 1, lo becomes 1, the loop stops and
// hi gives index 2.
int List::FindId(int32_t key) const
{
    if (count == 0) return -1;
    int lo = 0, hi = count - 1;
    while (lo < hi - 1) {
        int mid = (lo + hi) / 2;
        if (ids[mid] == key) return mid;
        if (ids[mid] > key)
            hi = mid;
        else
            lo = mid;
    }
    if (ids[lo] == key) return lo;
    if (ids[hi] == key) return hi;
    return -1;
}

void* List::Get(int key, int* out)
{
    LockScope guard(Lock());
    // out is written on success alone, so a failed lookup leaves the caller's value as it was.
    if (key < LIST_FIRST_ID) {
        if (key < 0 || key >= count) return nullptr;
        if (out) *out = ids[key];
        return items[key];
    }
    int index = FindId(key);
    if (index < 0) return nullptr;
    if (out) *out = index;
    return items[index];
}

int List::Remove(int key)
{
    LockScope guard(Lock());
    if (key >= LIST_FIRST_ID) {
        // The id is turned into an index, and the nested call takes the index path under the same
        // lock.
        for (int i = 0; i < count; i++)
            if (ids[i] == key) return Remove(i);
        return 0;
    }
    if (key < 0 || key >= count) return 0;
    int behind = count - key - 1;
    if (behind > 0) {
        memmove(items + key, items + key + 1, sizeof(void*) * behind);
        memmove(ids + key, ids + key + 1, sizeof(int32_t) * behind);
    }
    count--;
    return 1;
}

// Removes the first occurrence; an item added twice stays in the list once.
int List::RemoveItem(void* item)
{
    LockScope guard(Lock());
    for (int i = 0; i < count; i++)
        if (items[i] == item) return Remove(i);
    return 0;
}

bool List::Contains(void* item)
{
    LockScope guard(Lock());
    for (int i = 0; i < count; i++)
        if (items[i] == item) return true;
    return false;
}

void List::Clear()
{
    delete[] items;
    delete[] ids;
    items = nullptr;
    ids = nullptr;
    count = capacity = 0;
    // Ids start over, so an id kept from before Clear may later name a different item.
    nextId = LIST_FIRST_ID;
}

PtrList::PtrList(int capacity) : items(nullptr), count(0), capacity(0)
{
    if (capacity > 0) {
        items = new void*[capacity];
        this->capacity = capacity;
    }
}

PtrList::~PtrList() { delete[] items; }

// Returns the index of the new pointer, which holds until an earlier one is removed.
int PtrList::Add(void* p)
{
    LockScope guard(Lock());
    if (count >= capacity) {
        int32_t grown = capacity + LIST_GROWTH;
        void** newItems = new void*[grown];
        if (count) memcpy(newItems, items, sizeof(void*) * count);
        delete[] items;
        items = newItems;
        capacity = grown;
    }
    items[count] = p;
    return count++;
}

int PtrList::RemoveAt(int index)
{
    LockScope guard(Lock());
    if (index < 0 || index >= count) return 0;
    int behind = count - index - 1;
    if (behind > 0) memmove(items + index, items + index + 1, sizeof(void*) * behind);
    count--;
    return 1;
}

int PtrList::Remove(void* p)
{
    LockScope guard(Lock());
    // Find and RemoveAt run under one hold of the lock, so no other Add or Remove can shift the
    // index in between.
    int index = Find(p);
    return index < 0 ? 0 : RemoveAt(index);
}

void* PtrList::Get(int index) const
{
    if (index < 0 || index >= count) return nullptr;
    return items[index];
}

int PtrList::Find(void* p) const
{
    for (int i = 0; i < count; i++)
        if (items[i] == p) return i;
    return -1;
}

void PtrList::Clear()
{
    delete[] items;
    items = nullptr;
    count = capacity = 0;
}

IntArray::IntArray() : items(new int32_t[100]), count(0), capacity(100) {}

IntArray::~IntArray() { delete[] items; }

void IntArray::Push(int v)
{
    if (count >= capacity) {
        int32_t grown = capacity + 100;
        int32_t* newItems = new int32_t[grown];
        if (count) memcpy(newItems, items, sizeof(int32_t) * count);
        delete[] items;
        items = newItems;
        capacity = grown;
    }
    items[count++] = v;
}

// A stored -1 looks the same as a bad index; compare with Count() where the difference matters.
int IntArray::Get(int index) const
{
    if (index < 0 || index >= count) return -1;
    return items[index];
}

// Removing index Count() - 1 pops the top of a stack: nothing lies behind it, so nothing is moved.
// A bad index is ignored.
void IntArray::RemoveAt(int index)
{
    if (index < 0 || index >= count) return;
    int behind = count - index - 1;
    if (behind > 0) memmove(items + index, items + index + 1, sizeof(int32_t) * behind);
    count--;
}
