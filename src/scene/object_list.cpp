/*
 * Keeps objects in ascending depth key, so the farthest come first once transformed.
 * InitObjectList must run before the others, whose walks rely on its linked sentinels and their
 * extreme keys.
 */
#include "scene/object_list.h"

#include <limits>

namespace {

Fixed Key(const SceneObject& node) { return node.DepthVertex.z; }

}  // namespace

void InitObjectList(ObjectList& list) {
  list.ListHead.Prev = nullptr;
  list.ListHead.Next = &list.ListTail;
  list.ListTail.Prev = &list.ListHead;
  list.ListTail.Next = nullptr;
  list.ListHead.DepthVertex.z = std::numeric_limits<Fixed>::min();
  list.ListTail.DepthVertex.z = std::numeric_limits<Fixed>::max();
  list.ObjectCount = 0;
}

void InsertObject(ObjectList& list, SceneObject& object) {
  SceneObject* node = list.ListHead.Next;
  while (Key(object) > Key(*node)) node = node->Next;  // the tail's key stops the walk
  object.Next = node;
  object.Prev = node->Prev;
  node->Prev->Next = &object;
  node->Prev = &object;
  ++list.ObjectCount;
}

void ResortObjects(ObjectList& list) {
  SceneObject* p = list.ListHead.Next;
  SceneObject* q = p->Next;
  // Everything up to p is sorted and q is the next to place; an empty list leaves q null, but then
  // no step runs.
  for (int step = 1; step < list.ObjectCount; ++step) {
    if (Key(*q) < Key(*p)) {
      SceneObject* n = q->Next;
      SceneObject* stop = p->Prev;
      while (Key(*q) < Key(*stop)) stop = stop->Prev;  // the head's key stops the walk
      q->Prev->Next = q->Next;
      q->Next->Prev = q->Prev;
      q->Prev = stop;
      q->Next = stop->Next;
      stop->Next->Prev = q;
      stop->Next = q;
      // Unlinking q made n->Prev the old p, which still holds the largest key of the sorted part.
      p = n->Prev;
      q = n;
    } else {
      p = q;
      q = q->Next;
    }
  }
}

void StaticUpdate(SceneObject&, SceneContext&) {}
