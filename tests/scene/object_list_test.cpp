/*
 * Checks the doubly linked object list, which is kept in ascending order of DepthVertex.z between
 * a head and a tail sentinel. Objects enter through InsertObject; the tests then change their keys
 * directly and call ResortObjects to bring the links back in line. The two differ on ties:
 * insertion goes in front of equal keys, while the resort keeps equal keys in the order they had.
 * The last test compares the resort with std::stable_sort over many random key sets.
 */
#include "scene/object_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

// The smallest and largest keys are also those of the sentinels, so objects carrying them tie with
// the head or the tail.
constexpr Fixed kMinKey = std::numeric_limits<Fixed>::min();
constexpr Fixed kMaxKey = std::numeric_limits<Fixed>::max();

// Owns the objects through unique_ptr because the list links them by address, and a growing vector
// of plain objects would move them. The sentinels point at each other inside the list member, so a
// TestList must stay where it was constructed.
struct TestList {
  ObjectList list;
  std::vector<std::unique_ptr<SceneObject>> objects;

  TestList() { InitObjectList(list); }

  SceneObject& Insert(Fixed key) {
    objects.push_back(std::make_unique<SceneObject>());
    // The key has to be set before the insertion, which finds the object's place by it.
    objects.back()->DepthVertex.z = key;
    InsertObject(list, *objects.back());
    return *objects.back();
  }

  // The objects from head to tail, checking that the back links agree.
  std::vector<SceneObject*> Order() const {
    std::vector<SceneObject*> order;
    const SceneObject* previous = &list.ListHead;
    for (SceneObject* node = list.ListHead.Next; node != &list.ListTail; node = node->Next) {
      EXPECT_EQ(node->Prev, previous);
      // Stops at the first wrong back link, or once more nodes have turned up than were inserted,
      // so that links running in a circle fail the test instead of looping for ever.
      if (node->Prev != previous || order.size() > objects.size()) break;
      order.push_back(node);
      previous = node;
    }
    EXPECT_EQ(list.ListTail.Prev, previous);
    return order;
  }

  std::vector<Fixed> Keys() const {
    std::vector<Fixed> keys;
    for (const SceneObject* node : Order()) keys.push_back(node->DepthVertex.z);
    return keys;
  }
};

TEST(ObjectList, StartsEmptyBetweenItsSentinels) {
  ObjectList list;
  // A count other than zero beforehand, so that the check for 0 shows InitObjectList setting it.
  list.ObjectCount = 5;
  InitObjectList(list);
  EXPECT_EQ(list.ListHead.Next, &list.ListTail);
  EXPECT_EQ(list.ListTail.Prev, &list.ListHead);
  EXPECT_EQ(list.ListHead.Prev, nullptr);
  EXPECT_EQ(list.ListTail.Next, nullptr);
  EXPECT_EQ(list.ListHead.DepthVertex.z, kMinKey);
  EXPECT_EQ(list.ListTail.DepthVertex.z, kMaxKey);
  EXPECT_EQ(list.ObjectCount, 0);

  // A resort with nothing between the sentinels must leave them linked to each other.
  ResortObjects(list);
  EXPECT_EQ(list.ListHead.Next, &list.ListTail);
  EXPECT_EQ(list.ListTail.Prev, &list.ListHead);
}

TEST(ObjectList, InsertKeepsAscendingKeysAndCounts) {
  TestList t;
  for (Fixed key : {30, -10, 20, 0, 40}) t.Insert(key);
  EXPECT_EQ(t.list.ObjectCount, 5);
  EXPECT_EQ(t.Keys(), (std::vector<Fixed>{-10, 0, 20, 30, 40}));
}

TEST(ObjectList, InsertGoesInFrontOfEqualKeys) {
  TestList t;
  SceneObject& first = t.Insert(7);
  SceneObject& second = t.Insert(7);
  SceneObject& third = t.Insert(7);
  EXPECT_EQ(t.Order(), (std::vector<SceneObject*>{&third, &second, &first}));
}

TEST(ObjectList, ExtremeKeysStayBetweenTheSentinels) {
  TestList t;
  SceneObject& low = t.Insert(0);
  SceneObject& top1 = t.Insert(kMaxKey);
  SceneObject& top2 = t.Insert(kMaxKey);  // in front of the tail and of top1
  EXPECT_EQ(t.Order(), (std::vector<SceneObject*>{&low, &top2, &top1}));
  EXPECT_EQ(t.list.ListTail.Prev, &top1);

  // The smallest key moves back to directly behind the head, no further.
  top1.DepthVertex.z = kMinKey;
  ResortObjects(t.list);
  EXPECT_EQ(t.Order(), (std::vector<SceneObject*>{&top1, &low, &top2}));
  EXPECT_EQ(top1.Prev, &t.list.ListHead);

  // Ties with both the head and top1: it goes in front of the object of equal key but stays behind
  // the sentinel.
  SceneObject& bottom = t.Insert(kMinKey);
  EXPECT_EQ(t.Order(), (std::vector<SceneObject*>{&bottom, &top1, &low, &top2}));
}

TEST(ObjectList, SingleObjectIsLeftAlone) {
  TestList t;
  SceneObject& only = t.Insert(5);
  only.DepthVertex.z = -5;
  ResortObjects(t.list);
  EXPECT_EQ(t.Order(), (std::vector<SceneObject*>{&only}));
}

// Inserted with ascending keys, the list order equals the insertion order. Negating turns 0 to
// 458752 into 0 to -458752, the exact reverse, which a single pass of neighbour swaps could not
// put right.
TEST(ObjectList, ReversedOrderIsFixedByOneResort) {
  TestList t;
  std::vector<SceneObject*> inserted;
  for (Fixed key = 0; key < 8; ++key) inserted.push_back(&t.Insert(key * 65536));
  for (SceneObject* object : inserted) object->DepthVertex.z = -object->DepthVertex.z;  // the eye turned round
  ResortObjects(t.list);
  std::reverse(inserted.begin(), inserted.end());
  EXPECT_EQ(t.Order(), inserted);
}

// In list order the keys become 5, 3, 5, 3, 1. Sorted they give e, then b before d, then a before
// c, each pair as it stood.
TEST(ObjectList, ResortKeepsEqualKeysInTheirOrder) {
  TestList t;
  SceneObject& a = t.Insert(1);
  SceneObject& b = t.Insert(2);
  SceneObject& c = t.Insert(3);
  SceneObject& d = t.Insert(4);
  SceneObject& e = t.Insert(5);
  a.DepthVertex.z = 5;
  b.DepthVertex.z = 3;
  c.DepthVertex.z = 5;
  d.DepthVertex.z = 3;
  e.DepthVertex.z = 1;
  ResortObjects(t.list);
  EXPECT_EQ(t.Order(), (std::vector<SceneObject*>{&e, &b, &d, &a, &c}));
}

// The resort must give what a stable sort gives, for any shuffle of keys
// with many repeats, the list's extreme keys included.
TEST(ObjectList, ResortMatchesAStableSort) {
  std::mt19937 random(1234);
  for (int round = 0; round < 300; ++round) {
    TestList t;
    // Gives 0 to 11 objects, so empty and single-object lists take part.
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) t.Insert(0);
    // Read from the list because equal keys were inserted each in front of the last, which makes
    // the list order the reverse of the insertion order.
    std::vector<SceneObject*> before = t.Order();
    const Fixed choices[] = {kMinKey, -3, 0, 1, 2, 5, kMaxKey};
    for (SceneObject* object : before) object->DepthVertex.z = choices[random() % std::size(choices)];
    std::stable_sort(before.begin(), before.end(),
                     [](const SceneObject* l, const SceneObject* r) { return l->DepthVertex.z < r->DepthVertex.z; });
    ResortObjects(t.list);
    ASSERT_EQ(t.Order(), before) << "round " << round;
  }
}

}  // namespace
