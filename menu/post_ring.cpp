// Posting rules of the message ring.
#include "menu/post_ring.h"

#include "core/safeguards.h"

namespace {

// Queues posted messages in a fixed circular array: Post fills the slot at write, Take copies from
// read, and both indices wrap by this mask. Equal indices mean empty, so one slot stays unused to
// tell a full ring apart.
constexpr uint32_t RING_MASK = POST_RING_SIZE - 1;
static_assert((POST_RING_SIZE & RING_MASK) == 0, "the ring size must be a power of two");

// Other messages are queued even when an identical one is pending.
bool IsApplicationMessage(int message) { return message >= MM_FIRST_APPLICATION_MESSAGE || message < 0; }

bool SameEntry(const PostedMessage& a, const PostedMessage& b)
{
    return a.callback == b.callback && a.window == b.window && a.id == b.id && a.message == b.message &&
           a.param == b.param;
}

}  // namespace

PostRing::PostRing() : entries(), read(0), write(0) {}

int PostRing::Post(const PostedMessage& entry)
{
    LockScope guard(lock);
    if (((write + 1) & RING_MASK) == read) return 0;
    // An application message stands for "something changed, look again": one pending copy is enough.
    if (IsApplicationMessage(entry.message)) {
        for (uint32_t i = read; i != write; i = (i + 1) & RING_MASK) {
            if (SameEntry(entries[i], entry)) return 0;
        }
    }
    entries[write] = entry;
    write = (write + 1) & RING_MASK;
    return 1;
}

int PostRing::Take(PostedMessage* out)
{
    LockScope guard(lock);
    if (read == write) return 0;
    *out = entries[read];
    read = (read + 1) & RING_MASK;
    return 1;
}

void PostRing::Cancel(Window* window)
{
    LockScope guard(lock);
    for (uint32_t i = read; i != write; i = (i + 1) & RING_MASK) {
        // The entry keeps its slot and is still taken in turn; with its message changed, it no
        // longer blocks a fresh post as a duplicate.
        if (entries[i].window == window) entries[i].message = MM_USER;
    }
}

void PostRing::CancelAll()
{
    LockScope guard(lock);
    for (uint32_t i = read; i != write; i = (i + 1) & RING_MASK) entries[i].message = MM_USER;
}

int PostRing::Pending()
{
    LockScope guard(lock);
    // Unsigned wrap keeps this right: in a ring of 16, write 2 and read 14 give 4.
    return int((write - read) & RING_MASK);
}
