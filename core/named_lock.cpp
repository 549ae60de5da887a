// NamedLock over the platform's recursive lock.
#include "core/named_lock.h"

#include "core/strings.h"

#include "core/safeguards.h"

NamedLock::NamedLock(const char* name) : owner(0), depth(0)
{
    CopyString(this->name, name ? name : "-- no name --");
}

NamedLock::~NamedLock() {}

void NamedLock::Enter()
{
    section.Enter();
    // Leave does not reset owner, so it names the holder only while depth is above zero.
    owner = platform::CurrentThreadId();
    depth++;
}

bool NamedLock::TryEnter()
{
    if (!section.TryEnter()) return false;
    owner = platform::CurrentThreadId();
    depth++;
    return true;
}

void NamedLock::Leave()
{
    // Counted down before the release, so the next thread to enter starts from zero.
    depth--;
    section.Leave();
}
