// The ring of posted messages that the pump hands to window callbacks and the global callback.
#pragma once

#include "core/named_lock.h"
#include "menu/menu_all.h"

#include <cstdint>

struct PostedMessage {
    WindowCallback callback;
    Window* window;  // null for global messages
    MenuParam id;
    int32_t message;
    MenuParam param;
};

// Posting may come from any thread and runs under the post lock; taking copies the entry out under
// the same lock, so a callback always runs without it. At most POST_RING_SIZE - 1 entries are pending.
class PostRing {
public:
    PostRing();
    PostRing(const PostRing&) = delete;
    PostRing& operator=(const PostRing&) = delete;

    // 1 when queued; 0 when the ring is full or an identical application message is still pending.
    int Post(const PostedMessage& entry);
    // Takes the oldest entry off the ring before it runs: 1, or 0 when the ring is empty.
    int Take(PostedMessage* out);
    // Marks every pending entry of the window with MM_USER, so that it is skipped.
    void Cancel(Window* window);
    // Marks every pending entry.
    void CancelAll();
    int Pending();

private:
    NamedLock lock;
    PostedMessage entries[POST_RING_SIZE];
    uint32_t read;
    uint32_t write;
};
