// Locks and containers: id rules, growth and removal.
#include "core/list.h"

#include <gtest/gtest.h>

// Pins down the numbering, growth and removal rules of the containers and the nesting of the named
// lock. List hands out ids from 100000 and accepts either an id or a position in the same
// argument, while PtrList and IntArray work by position alone. Removal closes the gap, so
// positions shift but ids stay.
TEST(ListTest, IdsAndIndices)
{
    List list(0);
    int a, b, c;
    EXPECT_EQ(list.Add(&a), 100000);
    EXPECT_EQ(list.Add(&b), 100001);
    EXPECT_EQ(list.Add(&c), 100002);
    EXPECT_EQ(list.Remove(100001), 1);
    int out = -1;
    EXPECT_EQ(list.Get(100002, &out), &c);
    // Get reports the other number of the pair: for an id its position, for a position its id.
    // With b gone, c keeps id 100002 but moves from position 2 to 1.
    EXPECT_EQ(out, 1);
    EXPECT_EQ(list.Get(1, &out), &c);
    EXPECT_EQ(out, 100002);
    EXPECT_EQ(list.Get(100001), nullptr);  // between two ids
    EXPECT_EQ(list.Get(99999 + 100000), nullptr);
    EXPECT_EQ(list.Get(100003), nullptr);  // above the last
    EXPECT_EQ(list.Get(2), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_TRUE(list.Contains(&a));
    EXPECT_EQ(list.RemoveItem(&a), 1);
    EXPECT_FALSE(list.Contains(&a));
    EXPECT_EQ(list.Remove(5), 0);
    list.Clear();
    // Clear also restarts the ids.
    EXPECT_EQ(list.Add(&a), 100000);
}

TEST(ListTest, BinarySearchFindsEveryIdAfterRemovals)
{
    List list(0);
    int dummy[100];
    for (int& d : dummy) list.Add(&d);
    // Removes 34 of the 100 ids, from 100000 to 100099, so an id no longer equals 100000 plus its
    // position and has to be searched for.
    for (int id = 100000; id < 100100; id += 3) list.Remove(id);
    for (int i = 0; i < 100; i++) {
        int id = 100000 + i;
        void* found = list.Get(id);
        EXPECT_EQ(found, i % 3 == 0 ? nullptr : &dummy[i]) << id;
    }
}

TEST(ListTest, GrowsByTwenty)
{
    List list(0);
    int x;
    EXPECT_EQ(list.Capacity(), 0);
    list.Add(&x);
    EXPECT_EQ(list.Capacity(), 20);
    for (int i = 1; i < 20; i++) list.Add(&x);
    EXPECT_EQ(list.Capacity(), 20);
    list.Add(&x);
    EXPECT_EQ(list.Capacity(), 40);
    List sized(5);
    EXPECT_EQ(sized.Capacity(), 5);
    // The sixth item overflows the initial 5, and the step is 20 whatever the starting size: 5 +
    // 20 = 25.
    for (int i = 0; i < 6; i++) sized.Add(&x);
    EXPECT_EQ(sized.Capacity(), 25);
}

TEST(PtrListTest, AddFindRemove)
{
    PtrList list(0);
    int a, b, c;
    EXPECT_EQ(list.Add(&a), 0);
    EXPECT_EQ(list.Add(&b), 1);
    EXPECT_EQ(list.Add(&c), 2);
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Find(&b), 1);
    EXPECT_EQ(list.Remove(&b), 1);
    EXPECT_EQ(list.Find(&b), -1);
    EXPECT_EQ(list.Get(1), &c);
    // Two items remain, so position 2 is just past the end and nothing is removed.
    EXPECT_EQ(list.RemoveAt(2), 0);
    EXPECT_EQ(list.Capacity(), 20);
}

TEST(IntArrayTest, StackAndGrowth)
{
    IntArray arr;
    EXPECT_EQ(arr.Capacity(), 100);
    for (int i = 0; i < 101; i++) arr.Push(i * 7);
    // The 101st push finds 100 places full and adds another 100.
    EXPECT_EQ(arr.Capacity(), 200);
    for (int i = 0; i < 101; i++) ASSERT_EQ(arr.Get(i), i * 7);
    EXPECT_EQ(arr.Get(101), -1);
    EXPECT_EQ(arr.Get(arr.Count() - 1), 700);
    arr.RemoveAt(arr.Count() - 1);
    EXPECT_EQ(arr.Get(arr.Count() - 1), 693);
    arr.RemoveAt(0);
    EXPECT_EQ(arr.Get(0), 7);
}

TEST(NamedLockTest, RecursiveAndNamed)
{
    NamedLock unnamed;
    EXPECT_STREQ(unnamed.Name(), "-- no name --");
    EXPECT_STREQ(List::Lock().Name(), "Liste");
    EXPECT_NE(&List::Lock(), &PtrList::Lock());
    NamedLock lock("a name that is much longer than the fifty-one characters a lock keeps");
    EXPECT_EQ(strlen(lock.Name()), 51u);
    lock.Enter();
    lock.Enter();
    EXPECT_EQ(lock.Depth(), 2);
    lock.Leave();
    lock.Leave();
    EXPECT_EQ(lock.Depth(), 0);
    bool freed = false;
    // A second thread can get in only if both Enter calls were undone; with one level still held,
    // Join would never return.
    platform::Thread t;
    struct Arg {
        NamedLock* lock;
        bool* freed;
    } arg{&lock, &freed};
    t.Start([](void* p) {
        Arg* a = static_cast<Arg*>(p);
        a->lock->Enter();
        *a->freed = true;
        a->lock->Leave();
    }, &arg);
    t.Join();
    EXPECT_TRUE(freed);
}
