// The two gadget tables of a window.
#include "menu/gadget_table.h"

#include "menu/gadget.h"

#include "core/safeguards.h"

// Two vectors hold the same gadgets, one sorted by id and one in order of arrival, and Insert and
// Remove change both so that they stay equal in length. The sorted one is searched by halving,
// which works only while its order holds. That order rests on the id stored in the entry at
// Insert, not on the gadget's own field.
int GadgetTable::IndexOfId(int id, int insert) const
{
    const int count = int(byId.size());
    if (count == 0) return insert ? 0 : -1;
    int low = 0, high = count;
    // Halves until low and high are neighbours. With ids 10, 20, 30 and 25 sought, low goes to 1,
    // then high to 2; 25 is absent and would be inserted at 2.
    while (low < high - 1) {
        int middle = (low + high) / 2;
        int found = byId[size_t(middle)].id;
        if (found == id) return middle;
        if (found < id) low = middle;
        else high = middle;
    }
    if (byId[size_t(low)].id == id) return low;
    if (high < count && byId[size_t(high)].id == id) return high;
    if (!insert) return -1;
    // low is the answer only for an id below all others, which belongs at 0.
    return byId[size_t(low)].id < id ? high : low;
}

Gadget* GadgetTable::Lookup(int id) const
{
    int index = IndexOfId(id, 0);
    return index < 0 ? nullptr : byId[size_t(index)].gadget;
}

void GadgetTable::Insert(Gadget* gadget, int id)
{
    if (byCreation.size() == byCreation.capacity()) {
        byCreation.reserve(byCreation.capacity() + GADGET_TABLE_GROWTH);
        // The id table is given at least the same room, so neither insertion below has to
        // reallocate.
        byId.reserve(byCreation.capacity());
    }
    int at = IndexOfId(id, 1);
    byId.insert(byId.begin() + at, GadgetEntry{gadget, id});
    byCreation.push_back(GadgetEntry{gadget, id});
}

int GadgetTable::Remove(Gadget* gadget)
{
    int index = -1;
    // Compared by pointer, since two gadgets may hold the same id.
    for (size_t i = 0; i < byCreation.size(); i++)
        if (byCreation[i].gadget == gadget) {
            index = int(i);
            byCreation.erase(byCreation.begin() + long(i));
            break;
        }
    if (index < 0) return -1;
    for (size_t i = 0; i < byId.size(); i++)
        if (byId[i].gadget == gadget) {
            byId.erase(byId.begin() + long(i));
            break;
        }
    return index;
}

void GadgetTable::DeleteAll()
{
    // Each gadget leaves the tables before it is deleted: its destructor may look at its window.
    while (!byCreation.empty()) {
        Gadget* gadget = byCreation.back().gadget;
        Remove(gadget);
        delete gadget;
    }
}
