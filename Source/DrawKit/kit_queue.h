#pragma once
// The kit's intrusive ring list: each node carries its own next and previous links, and a node used as
// a list head links to itself when the list is empty. Shapes keep their child contours this way, and a
// node alone in no list also links to itself, so that unlinking it twice is harmless.

class CQueue {
  public:
    CQueue() : next(this), previous(this) {}
    // The list's one virtual operation: it does nothing of its own, and lets an owner delete its members
    // through their base.
    virtual ~CQueue() {}
    // A copy would link to another object's neighbours.
    CQueue(const CQueue&) = delete;
    CQueue& operator=(const CQueue&) = delete;

    bool IsEmpty() const { return next == this; }
    // Links node in as the last member of the list this node heads.
    void Append(CQueue* node) {
        node->previous = previous;
        node->next = this;
        previous->next = node;
        previous = node;
    }
    // Takes this node out of whatever list holds it; it then links to itself.
    void Unlink() {
        previous->next = next;
        next->previous = previous;
        next = this;
        previous = this;
    }

    CQueue* next;
    CQueue* previous;
};
