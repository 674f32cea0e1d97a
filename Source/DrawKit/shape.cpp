// Building, copying and walking shapes.
#include "DrawKit/shape.h"

#include <cstring>
#include <new>

#include "DrawKit/bezier_flattener.h"
#include "DrawKit/fixed_product.h"
#include "DrawKit/kit_memory.h"

namespace {

// The path block grows by this many elements, and a new path starts with as many.
constexpr int16_t kGrowElements = 30;
// Four segments and the closing element behind them, at index 4.
constexpr int16_t kFixedFigureElements = 5;
constexpr int32_t kOnePixel = 0x10000;
// An oval's control points lie 36162/65536 of the way from the centre line to the side.
constexpr int32_t kOvalCentreWeight = 29374;
// The two weights add up to 65536, so a control coordinate is a weighted mean of centre and side:
// with the centre at 100 and the side at 200 it comes to about 155.18.
constexpr int32_t kOvalSideWeight = 36162;

PathElement* alloc_elements(int32_t n) {
    return static_cast<PathElement*>(kit_alloc_block(uint32_t(n) * uint32_t(sizeof(PathElement))));
}

// The value-initialised element starts with every flag clear and extra zeroed, so a built element
// carries no corner mark unless one is set afterwards.
PathElement plain_element(uint32_t kind, const FixedPoint& anchor, const FixedPoint& c1,
                          const FixedPoint& c2) {
    PathElement e{};
    set_segment_kind(e, kind);
    e.anchor = anchor;
    e.c1 = c1;
    e.c2 = c2;
    return e;
}

// Only the low 16 bits count: an answer of 0x10000 does not stop a walk, 0x10001 does. Without
// kWalkStopOnNonzero no answer does.
bool stops(uint16_t flags, int32_t result) {
    return (flags & kWalkStopOnNonzero) && int16_t(result) != 0;
}

} // namespace

void shape_walker_init(ShapeWalker& walker, uint16_t flags) {
    // This nulls every callback, so callbacks must be set after the call, not before it.
    walker = ShapeWalker{};
    walker.flags = flags;
    walker.flatness = kOnePixel;
}

CShape::CShape() = default;

CShape::~CShape() {
    // The shape owns its children: each must come from new and belong to one list only. Unlinking
    // first moves children.next on, which is what ends the loop, and each child's destructor
    // clears its own subtree in turn.
    while (!children.IsEmpty()) {
        CQueue* child = children.next;
        child->Unlink();
        delete child;
    }
    if (elements) kit_free_block(elements);
}

CShape* CShape::FirstChild() const {
    return children.IsEmpty() ? nullptr : static_cast<CShape*>(children.next);
}

CShape* CShape::NextChild(const CShape* child) const {
    // The list is a ring closed by the children member itself, which is not a CShape, so the end
    // is tested before the cast. The child must be in this shape's own list, or the ring's end is
    // not recognised.
    return child->next == &children ? nullptr : static_cast<CShape*>(child->next);
}

// ---- Building ----------------------------------------------------------------------------------------

void CShape::BeginPath() {
    // This clears kShapeOpen too; the first appended anchor sets it again, so Finish on a path
    // without anchors skips ClosePath. An out-of-memory mark from before survives and keeps the
    // path empty.
    flags &= kShapeOutOfMemory;
    // A block held from before would be lost: the new path takes its place.
    if (elements) kit_free_block(elements);
    count = 0;
    capacity = kGrowElements;
    elements = alloc_elements(capacity);
    if (!elements) {
        capacity = 0;
        flags |= kShapeOutOfMemory;
    }
}

bool CShape::EnsureRoom() {
    // A shape on which BeginPath was never called has no block and takes its first one here.
    if (count < capacity && elements) return true;
    // The counts are 16-bit: a path cannot grow past them, as if memory had run short.
    if (int32_t(capacity) + kGrowElements > INT16_MAX) {
        flags |= kShapeOutOfMemory;
        return false;
    }
    const int16_t grown = int16_t(capacity + kGrowElements);
    const uint32_t bytes = uint32_t(grown) * uint32_t(sizeof(PathElement));
    // The result is held apart until it is known to be non-null, so on failure elements and
    // capacity still describe the path as it was.
    void* block = elements ? kit_realloc_block(elements, bytes) : kit_alloc_block(bytes);
    if (!block) {
        flags |= kShapeOutOfMemory;
        return false;
    }
    elements = static_cast<PathElement*>(block);
    capacity = grown;
    return true;
}

// The caller must have made room. The anchor has no segment until the next LineTo or CurveTo gives
// it one, and appending to a closed path opens it again.
void CShape::AppendAnchor(const FixedPoint& point) {
    elements[count++] = plain_element(kSegmentNone, point, point, point);
    flags |= kShapeOpen;
}

void CShape::MoveTo(const FixedPoint& point) {
    if ((flags & kShapeOutOfMemory) || !EnsureRoom()) return;
    AppendAnchor(point);
}

void CShape::LineTo(const FixedPoint& point) {
    if ((flags & kShapeOutOfMemory) || !EnsureRoom()) return;
    // On an empty path there is no anchor to draw from, so the call acts as MoveTo.
    if (count > 0) {
        // The reference is taken after EnsureRoom, which may have moved the block. Only c2 needs
        // setting, because AppendAnchor already put c1 on the anchor: from (0, 0) to (10, 0),
        // element 0 becomes a cubic with c1 (0, 0) and c2 (10, 0).
        PathElement& previous = elements[count - 1];
        set_segment_kind(previous, kSegmentCubic);
        previous.c2 = point;
    }
    AppendAnchor(point);
}

void CShape::CurveTo(const FixedPoint& c1, const FixedPoint& c2, const FixedPoint& point) {
    if ((flags & kShapeOutOfMemory) || !EnsureRoom()) return;
    if (count > 0) {
        PathElement& previous = elements[count - 1];
        set_segment_kind(previous, kSegmentCubic);
        previous.c1 = c1;
        previous.c2 = c2;
    }
    AppendAnchor(point);
}

bool CShape::FitStorage() {
    // One slot beyond the anchors is kept for the closing element.
    const int16_t wanted = int16_t(count + 1);
    if (capacity == wanted) return true;
    void* block = kit_realloc_block(elements, uint32_t(wanted) * uint32_t(sizeof(PathElement)));
    if (!block) {
        flags |= kShapeOutOfMemory;
        return false;
    }
    elements = static_cast<PathElement*>(block);
    capacity = wanted;
    return true;
}

void CShape::WriteClosingElement() {
    if (elements && count > 0 && capacity > count) elements[count] = elements[0];
}

void CShape::ClosePath() {
    if (!(flags & kShapeOpen) || count < 1 || !elements) return;
    flags &= ~kShapeOpen;
    PathElement& last = elements[count - 1];
    // A square given as five anchors, the last equal to the first, ends with count 4; given as
    // four anchors, it keeps count 4 and its last one gets a straight segment back to the first.
    // Either way the block has five slots. A lone anchor equals itself, so the path becomes empty.
    if (last.anchor == elements[0].anchor) {
        --count;
    } else {
        set_segment_kind(last, kSegmentCubic);
        last.c2 = elements[0].anchor;
    }
    // A failed resize is tolerated: WriteClosingElement checks for a free slot itself, and the
    // walk takes the last segment's end from element 0. The out-of-memory flag stays set, though,
    // and stops further building.
    static_cast<void>(FitStorage());
    WriteClosingElement();
}

void CShape::Finish() {
    if (flags & kShapeOpen) ClosePath();
    ComputeBounds();
}

bool CShape::TakeFiveElements() {
    // The figure replaces whatever path the shape had.
    if (elements) kit_free_block(elements);
    elements = alloc_elements(kFixedFigureElements);
    if (!elements) {
        capacity = 0;
        count = 0;
        return false;
    }
    capacity = kFixedFigureElements;
    // The count is set before any element is written, so the caller must fill all five slots.
    count = 4;
    return true;
}

void CShape::MakeRect(const LongRect& r) {
    if (TakeFiveElements()) {
        const FixedPoint corners[4] = {
            {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        // The corners run clockwise on the screen, and the remainder brings the fourth side back
        // to corner 0. With c1 on its start and c2 on its end, each side is a straight cubic.
        for (int i = 0; i < 4; ++i)
            elements[i] = plain_element(kSegmentCubic, corners[i], corners[i], corners[(i + 1) % 4]);
        elements[4] = elements[0];
    }
    ComputeBounds();
}

void CShape::MakeOval(const LongRect& r) {
    if (TakeFiveElements()) {
        // The sum is taken in 64 bits because two large 16.16 coordinates can overflow 32.
        const int32_t cx = int32_t((int64_t(r.left) + r.right) / 2);
        const int32_t cy = int32_t((int64_t(r.top) + r.bottom) / 2);
        const auto k = [](int32_t centre, int32_t side) {
            return wrap_add32(fixed_product(centre, kOvalCentreWeight), fixed_product(side, kOvalSideWeight));
        };
        // The quarters run bottom, right, top, left, counter-clockwise on the screen, while the
        // orientation asked for below is clockwise. For a rectangle from (0, 0) to (200, 100),
        // this one leaves (100, 100) through about (155.18, 100) and (200, 77.59) for (200, 50).
        elements[0] = plain_element(kSegmentCubic, {cx, r.bottom}, {k(cx, r.right), r.bottom},
                                    {r.right, k(cy, r.bottom)});
        elements[1] =
            plain_element(kSegmentCubic, {r.right, cy}, {r.right, k(cy, r.top)}, {k(cx, r.right), r.top});
        elements[2] =
            plain_element(kSegmentCubic, {cx, r.top}, {k(cx, r.left), r.top}, {r.left, k(cy, r.top)});
        elements[3] =
            plain_element(kSegmentCubic, {r.left, cy}, {r.left, k(cy, r.bottom)}, {k(cx, r.left), r.bottom});
        elements[4] = elements[0];
        SetOrientation(0);
    }
    ComputeBounds();
}

void CShape::MakeQuadCurves() {
    flags = (flags & ~kShapeOpen) | kShapeMarked;
    if (TakeFiveElements()) {
        const FixedPoint zero{0, 0};
        for (int i = 0; i < kFixedFigureElements; ++i)
            elements[i] = plain_element(kSegmentCubic, zero, zero, zero);
    }
    ComputeBounds();
}

CShape* CShape::Clone() const {
    // The copy belongs to no list, even when the original is a child; the caller links it or
    // deletes it.
    CShape* copy = new (std::nothrow) CShape();
    if (!copy) return nullptr;
    copy->capacity = capacity;
    copy->count = count;
    copy->flags = flags;
    copy->attribute_a = attribute_a;
    copy->attribute_b = attribute_b;
    copy->line_styles = line_styles;
    copy->attribute_c = attribute_c;
    copy->fill_color = fill_color;
    copy->stroke_color = stroke_color;
    copy->stroke_width = stroke_width;
    copy->miter_limit = miter_limit;
    copy->attribute_d = attribute_d;
    copy->bounds = bounds;
    copy->fill_opacity = fill_opacity;
    copy->stroke_opacity = stroke_opacity;
    if (elements) {
        // A path that fills its block, say 30 anchors in 30 slots, gets a block of 31, of which 30
        // are copied.
        const int32_t slots = capacity > count ? capacity : count + 1;
        copy->elements = alloc_elements(slots);
        if (!copy->elements) {
            delete copy;
            return nullptr;
        }
        // The path and its closing element; an open path filled to its last slot has no closing element.
        const int32_t copied = capacity > count ? count + 1 : capacity;
        std::memcpy(copy->elements, elements, size_t(copied) * sizeof(PathElement));
    }
    for (const CShape* child = FirstChild(); child; child = NextChild(child)) {
        CShape* child_copy = child->Clone();
        if (!child_copy) {
            // The destructor also frees the path block and the children already added.
            delete copy;
            return nullptr;
        }
        copy->AddChild(child_copy);
    }
    return copy;
}

// ---- Walking -----------------------------------------------------------------------------------------

int32_t CShape::WalkElements(ShapeWalker& walker, void* context) {
    const uint16_t wf = walker.flags;
    const bool open = (flags & kShapeOpen) != 0;
    // These are reset for each shape visited, so they tell of a stop only when the walk was in
    // fact stopped.
    walker.stop_index = -1;
    walker.stop_shape = nullptr;
    // A shape without a path has no anchors to visit.
    const bool has_path = elements && count > 0;

    if (has_path && (wf & kWalkPoints) && walker.start_point) {
        const FixedPoint first = elements[0].anchor;
        const int32_t result = walker.start_point(context, first, &elements[0]);
        if (stops(wf, result)) {
            walker.stop_index = 0;
            walker.stop_shape = this;
            return result;
        }
    } else if (walker.first_element) {
        // This runs only when the start point was not reported, and a shape without a path still
        // gets the call, possibly with null elements.
        walker.first_element(context, this, elements);
    }

    for (int16_t i = 0; has_path && i < count; ++i) {
        PathElement& e = elements[i];
        if ((wf & kWalkSegments) && walker.segment) {
            FixedPoint* previous_c2 = i > 0 ? &elements[i - 1].c2 : open ? nullptr : &elements[count - 1].c2;
            const int32_t result = walker.segment(context, &e, previous_c2, e.anchor, e.c1);
            if (stops(wf, result)) {
                walker.stop_shape = this;
                return result;
            }
        } else if ((wf & kWalkPoints) && walker.point && segment_kind(e) == kSegmentCubic) {
            // The segment after the last element ends at the first anchor, as the closing element does.
            const FixedPoint& end = i + 1 < count ? elements[i + 1].anchor : elements[0].anchor;
            CBezierFlattener& flattener = kit_flattener();
            flattener.Flatten(e.anchor, e.c1, e.c2, end, walker.flatness);
            int16_t n = 0;
            FixedPoint* points = nullptr;
            flattener.GetPoints(n, points);
            // Point 0 is the segment's start, already reported by start_point or as the previous
            // segment's end. A rectangle whose sides flatten to two points each thus reports its
            // first corner, then the other three, then the first again.
            for (int16_t k = 1; k < n; ++k) {
                const int32_t result = walker.point(context, points[k], &e);
                if (stops(wf, result)) {
                    walker.stop_index = i;
                    walker.stop_shape = this;
                    return result;
                }
            }
        }
    }

    if (has_path && open && (wf & kWalkCloseOpen) && (wf & kWalkPoints) && walker.point) {
        const FixedPoint first = elements[0].anchor;
        // The answer is dropped, so this closing point cannot stop the walk.
        static_cast<void>(walker.point(context, first, &elements[0]));
    }
    if (walker.end_of_elements) {
        const int32_t result = walker.end_of_elements(context, this);
        // With the flag set even a zero answer is returned from here and recorded as the end of
        // this shape; Walk then decides whether it stops.
        if (wf & kWalkStopOnNonzero) {
            walker.stop_index = -1;
            walker.stop_shape = this;
            return result;
        }
    }
    return 0;
}

int32_t CShape::Walk(ShapeWalker& walker, void* context) {
    const uint16_t wf = walker.flags;
    // Without kWalkInvert a finished walk answers 0 and a stopped one 1, and that 1 stops each
    // parent in turn.
    const int32_t inverted = (wf & kWalkInvert) ? 1 : 0;
    if (walker.begin_shape) walker.begin_shape(context, this);
    if (stops(wf, WalkElements(walker, context))) return 1 - inverted;
    // This return, like a stop, skips end_shape, so a begin_shape callback cannot count on a
    // matching end.
    if (wf & kWalkNoChildren) return inverted;
    // The next child is found through the current one after its callbacks have run, so they must
    // not unlink or delete it.
    for (CShape* child = FirstChild(); child; child = NextChild(child)) {
        if (stops(wf, child->Walk(walker, context))) return 1 - inverted;
        if (walker.after_child) walker.after_child(context, child, this);
    }
    if (walker.end_shape) walker.end_shape(context, this);
    return inverted;
}
