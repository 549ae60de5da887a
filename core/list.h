// List of item pointers that gives each item an id from 100000 up; all lists share the lock "Liste".
#pragma once

#include "core/named_lock.h"

#include <cstdint>

constexpr int32_t LIST_FIRST_ID = 100000;
constexpr int32_t LIST_GROWTH = 20;

class List {
public:
    explicit List(int capacity = 0);
    virtual ~List();
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    int32_t Add(void* item);
    // A key below 100000 is an index (out: its id), otherwise an id (out: its index).
    void* Get(int key, int* out = nullptr);
    int Remove(int key);
    int RemoveItem(void* item);
    bool Contains(void* item);
    void Clear();

    int Count() const { return count; }
    int Capacity() const { return capacity; }

    static NamedLock& Lock();

private:
    int FindId(int32_t id) const;  // index by binary search, or -1

    void** items;
    int32_t* ids;
    int32_t count;
    int32_t capacity;
    int32_t nextId;
};

// Plain growable pointer list of the menu toolkit; adding and removing share a second lock "Liste".
class PtrList {
public:
    explicit PtrList(int capacity = 0);
    virtual ~PtrList();
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;

    int Add(void* p);
    int RemoveAt(int index);
    int Remove(void* p);
    void* Get(int index) const;
    int Find(void* p) const;
    void Clear();

    int Count() const { return count; }
    int Capacity() const { return capacity; }

    static NamedLock& Lock();

private:
    void** items;
    int32_t count;
    int32_t capacity;
};

// Growable array of ints, also used as a stack; grows by 100.
class IntArray {
public:
    IntArray();
    virtual ~IntArray();
    IntArray(const IntArray&) = delete;
    IntArray& operator=(const IntArray&) = delete;

    void Push(int v);
    int Get(int index) const;  // -1 outside 0..count-1
    void RemoveAt(int index);

    int Count() const { return count; }
    int Capacity() const { return capacity; }

private:
    int32_t* items;
    int32_t count;
    int32_t capacity;
};
