// The ring that carries mouse and key input from the window thread to the main thread.
#pragma once

#include "menu/menu_all.h"

#include <cstdint>
#include <mutex>

// Input messages, numbered as the classic Windows ones.
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;

// Key flags of mouse messages.
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;

// One event. Keys and characters: wParam the code. Mouse: wParam the key flags, x and y the signed
// client position (a captured drag may leave the window). Wheel: wParam the signed steps.
struct InputEvent {
    uint32_t message;
    int32_t wParam;
    int32_t x;
    int32_t y;
};

// Written by the window thread, read by the main thread; a short lock keeps entries and indices whole.
// At most INPUT_RING_SIZE - 1 events are pending.
class InputRing {
public:
    InputRing();
    InputRing(const InputRing&) = delete;
    InputRing& operator=(const InputRing&) = delete;

    // Queues one event; append = 0 lets it merge into the newest pending event of the same kind.
    // Returns 1 when queued or merged, 0 when dropped.
    int Push(int append, uint32_t message, int32_t wParam, int32_t x, int32_t y);
    // Takes the oldest pending event: 1, or 0 when the ring is empty.
    int Take(InputEvent* out);
    int Pending() const;
    // Forgets every pending event and both press flags.
    void Clear();

private:
    mutable std::mutex lock;
    InputEvent entries[INPUT_RING_SIZE];
    uint32_t read;
    uint32_t write;
    int32_t leftDownPending;   // 1 after a left press was queued, until its release is queued
    int32_t rightDownPending;
};
