// A window's gadgets, twice: sorted by id for lookups, and in the order added for drawing and hit tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Gadget;

// Both tables grow together by this many entries.
constexpr int GADGET_TABLE_GROWTH = 40;

struct GadgetEntry {
    Gadget* gadget;
    int32_t id;
};

class GadgetTable {
public:
    GadgetTable() = default;
    GadgetTable(const GadgetTable&) = delete;
    GadgetTable& operator=(const GadgetTable&) = delete;

    int Count() const { return int(byCreation.size()); }
    int Capacity() const { return int(byCreation.capacity()); }
    const GadgetEntry& ById(int index) const { return byId[size_t(index)]; }
    Gadget* InCreationOrder(int index) const { return byCreation[size_t(index)].gadget; }

    // The index of the id in the id table, else -1; with insert, where it would go instead (an empty
    // table gives 0). An id held twice finds one of the two.
    int IndexOfId(int id, int insert) const;
    // The gadget of the id, or null.
    Gadget* Lookup(int id) const;
    // Puts the gadget into both tables; an id already held is not refused, the new one goes beside it.
    void Insert(Gadget* gadget, int id);
    // Takes the gadget out of both tables without deleting it; its index in the creation order, or -1.
    int Remove(Gadget* gadget);
    // Deletes every gadget, the last added first, and empties both tables.
    void DeleteAll();

private:
    std::vector<GadgetEntry> byId;
    std::vector<GadgetEntry> byCreation;
};
