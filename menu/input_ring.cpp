// Queueing and merging of input events.
#include "menu/input_ring.h"

#include "core/safeguards.h"

namespace {

constexpr uint32_t RING_MASK = INPUT_RING_SIZE - 1;
static_assert((INPUT_RING_SIZE & RING_MASK) == 0, "the ring size must be a power of two");

}  // namespace

InputRing::InputRing() : entries(), read(0), write(0), leftDownPending(0), rightDownPending(0) {}

int InputRing::Push(int append, uint32_t message, int32_t wParam, int32_t x, int32_t y)
{
    std::lock_guard<std::mutex> guard(lock);
    uint32_t pending = (write - read) & RING_MASK;
    // Only the newest pending event absorbs a new one of the same kind, and never the oldest, which
    // the main thread may be about to take. A press is never merged across a release or any other
    // event: that would lose a click or move it onto another button.
    if (!append && pending >= 2) {
        InputEvent& newest = entries[(write - 1) & RING_MASK];
        if (newest.message == message) {
            newest.wParam = wParam;
            newest.x = x;
            newest.y = y;
            return 1;
        }
    }
    if (pending == RING_MASK) return 0;
    if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) {
        int32_t& flag = message == WM_LBUTTONUP ? leftDownPending : rightDownPending;
        if (!flag) return 0;
        flag = 0;
    } else if (message == WM_LBUTTONDOWN) {
        leftDownPending = 1;
    } else if (message == WM_RBUTTONDOWN) {
        rightDownPending = 1;
    }
    entries[write] = InputEvent{message, wParam, x, y};
    write = (write + 1) & RING_MASK;
    return 1;
}

int InputRing::Take(InputEvent* out)
{
    std::lock_guard<std::mutex> guard(lock);
    if (read == write) return 0;
    *out = entries[read];
    read = (read + 1) & RING_MASK;
    return 1;
}

int InputRing::Pending() const
{
    std::lock_guard<std::mutex> guard(lock);
    return int((write - read) & RING_MASK);
}

void InputRing::Clear()
{
    std::lock_guard<std::mutex> guard(lock);
    read = write = 0;
    leftDownPending = rightDownPending = 0;
}
