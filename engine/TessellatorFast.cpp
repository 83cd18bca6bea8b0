// The tessellator's fast way (see Tessellator.h): a fan for a convex outline,
// ear clipping for a simple polygon with holes.
//
// It takes a contour only when it can show that the contour's even-odd
// region is what it cuts. The contour is split at its repeated points into
// rings: splitting a closed walk where it meets itself keeps every point's
// winding parity, and a bridge walked there and back becomes a ring of two
// points that falls away. Points nearer than a millionth of the coordinates'
// size count as one (float outlines repeat a shared corner a last bit
// apart). If no two ring edges cross or come that near, one ring holds all
// the others and none of those holds another, the region is the outer ring
// less the holes; the holes are joined to the outer ring by bridges and the
// whole is cut into ears. Anything else is refused and goes to GLU.
//
// Everything runs in doubles on the float input, in a counter-clockwise
// frame (outer ring anticlockwise, holes clockwise); the triangles are
// turned back to the contour's own orientation at the end.

#include "engine/Tessellator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace eng {

namespace {

struct Node {
    double x, y;
    int index;  // into the contour
    Node* prev;
    Node* next;
    bool reflex = false;   // a reflex or straight corner, while ears are cut
    bool removed = false;
    int slot = -1;         // where the ear search lists it, while it is reflex
};

// Twice the signed area of (a, b, c): positive for an anticlockwise turn.
double Cross(const Node* a, const Node* b, const Node* c) {
    return (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
}

// p inside or on the anticlockwise triangle (a, b, c).
bool InTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax) >= 0 && (cx - bx) * (py - by) - (cy - by) * (px - bx) >= 0 &&
           (ax - cx) * (py - cy) - (ay - cy) * (px - cx) >= 0;
}

double DistanceToSegment(double px, double py, const Node* a, const Node* b) {
    const double dx = b->x - a->x, dy = b->y - a->y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - a->x) * dx + (py - a->y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - (a->x + t * dx), ey = py - (a->y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Points counted into narrow strips across x, four strips to a point, in
// strip order: the points of the strips a box spans lie in one run, so a
// search reads one run and tests y with the rest of the box. (A grid of
// cells reads a run per row, and its loops' ends cost more in mispredicted
// branches than the extra points a strip holds cost in tests.)
class PointStrips {
public:
    void Frame(double minX, double maxX, size_t points) {
        strips_ = static_cast<int>(std::clamp<size_t>(4 * points, 1, 256));
        x0_ = minX;
        sx_ = strips_ / std::max(maxX - minX, 1e-30);
    }
    const std::vector<int>& items() const { return items_; }
    // The run of items() [first, second) in the strips from x0 to x1.
    std::pair<size_t, size_t> Run(double x0, double x1) const {
        return {static_cast<size_t>(start_[static_cast<size_t>(Strip(x0))]),
                static_cast<size_t>(start_[static_cast<size_t>(Strip(x1)) + 1])};
    }
    // Lists points 0 to count - 1 by their strips: counted, then placed.
    template <class XOf> void Fill(size_t count, XOf&& xOf) {
        start_.assign(static_cast<size_t>(strips_) + 1, 0);
        strip_.resize(count);
        for (size_t i = 0; i < count; ++i) {
            strip_[i] = Strip(xOf(i));
            ++start_[static_cast<size_t>(strip_[i]) + 1];
        }
        for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        items_.resize(count);
        fill_.assign(start_.begin(), start_.end() - 1);
        for (size_t i = 0; i < count; ++i) items_[static_cast<size_t>(fill_[static_cast<size_t>(strip_[i])]++)] = static_cast<int>(i);
    }

private:
    int Strip(double x) const { return std::clamp(static_cast<int>((x - x0_) * sx_), 0, strips_ - 1); }

    double x0_ = 0, sx_ = 1;
    int strips_ = 1;
    std::vector<int> start_, fill_, items_, strip_;
};

class FastTessellator {
public:
    bool Run(std::span<const Vec3> contour, Tessellation& out) {
        const size_t n = contour.size();
        if (n < 3 || n > static_cast<size_t>(INT32_MAX / 4)) return false;
        double size = 1;
        for (const Vec3& p : contour) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
            size = std::max({size, std::fabs(static_cast<double>(p.x)), std::fabs(static_cast<double>(p.y))});
        }
        eps_ = 1e-6 * size;

        out.vertices.assign(contour.begin(), contour.end());
        out.elements.clear();
        out.elementCount = 0;
        if (Fan(contour, out)) return true;
        // Most outlines are one ring: that is tried first, and the contour
        // split at its repeated points only when the ring touches itself.
        if (!(OneRing(contour) && CheckRings()) && !(SplitRings(contour) && CheckRings())) return false;
        if (!JoinHoles()) return false;
        const size_t before = out.elements.size();
        if (!ClipEars(outer_, out.elements)) return false;
        // Triangles come out anticlockwise; a clockwise contour wants them the other way round.
        if (!anticlockwise_)
            for (size_t k = before; k < out.elements.size(); k += 3) std::swap(out.elements[k + 1], out.elements[k + 2]);
        out.elementCount = static_cast<int>(out.elements.size() / 3);
        return true;
    }

private:
    // A convex outline with every turn the same way round and its direction
    // reversing at most twice along each axis (so it goes round only once):
    // the fan from the first point.
    static bool Fan(std::span<const Vec3> c, Tessellation& out) {
        const size_t n = c.size();
        int sign = 0, xFlips = 0, yFlips = 0;
        double lastDx = 0, lastDy = 0;
        for (size_t i = 0; i < n; ++i) {
            const Vec3 &a = c[i], &b = c[(i + 1) % n], &d = c[(i + 2) % n];
            const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
            const double turn = dx * (static_cast<double>(d.y) - b.y) - dy * (static_cast<double>(d.x) - b.x);
            const int s = turn > 0 ? 1 : turn < 0 ? -1 : 0;
            if (s == 0 || (sign != 0 && s != sign)) return false;
            sign = s;
            if (dx != 0) {
                if (lastDx != 0 && (dx > 0) != (lastDx > 0)) ++xFlips;
                lastDx = dx;
            }
            if (dy != 0) {
                if (lastDy != 0 && (dy > 0) != (lastDy > 0)) ++yFlips;
                lastDy = dy;
            }
        }
        // Counted along the contour, not across its closing point: a contour
        // that goes round twice still shows three flips at least.
        if (xFlips > 2 || yFlips > 2) return false;
        out.elements.reserve(3 * (n - 2));
        for (size_t i = 1; i + 1 < n; ++i)
            out.elements.insert(out.elements.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
        out.elementCount = static_cast<int>(n - 2);
        return true;
    }

    // Points nearer than eps_ on both axes are one point: each takes the
    // smallest index of its group. Found by a sweep along x.
    void FindTwins(std::span<const Vec3> c) {
        const size_t n = c.size();
        same_.resize(n);
        order_.resize(n);
        for (size_t i = 0; i < n; ++i) same_[i] = order_[i] = static_cast<int>(i);
        std::sort(order_.begin(), order_.end(), [&](int a, int b) { return c[static_cast<size_t>(a)].x < c[static_cast<size_t>(b)].x; });
        auto root = [&](int i) {
            while (same_[static_cast<size_t>(i)] != i) i = same_[static_cast<size_t>(i)];
            return i;
        };
        for (size_t k = 0; k < n; ++k) {
            const Vec3& p = c[static_cast<size_t>(order_[k])];
            for (size_t l = k + 1; l < n; ++l) {
                const Vec3& q = c[static_cast<size_t>(order_[l])];
                if (static_cast<double>(q.x) - p.x > eps_) break;
                if (std::fabs(static_cast<double>(q.y) - p.y) > eps_) continue;
                const int a = root(order_[k]), b = root(order_[l]);
                same_[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
            }
        }
        for (size_t i = 0; i < n; ++i) same_[i] = root(static_cast<int>(i));
    }

    // The whole contour as one ring.
    bool OneRing(std::span<const Vec3> c) {
        nodes_.clear();
        nodes_.reserve(2 * c.size() + 2);
        rings_.clear();
        stack_.resize(c.size());
        for (size_t i = 0; i < c.size(); ++i) stack_[i] = static_cast<int>(i);
        AddRing(c, 0);
        return !rings_.empty();
    }

    // Walks the contour keeping the points since the last closed loop; a
    // point met again closes the loop back to it, which becomes a ring (or
    // falls away with fewer than three points). Rings are linked lists of
    // nodes, near-straight corners filtered out.
    bool SplitRings(std::span<const Vec3> c) {
        const size_t n = c.size();
        FindTwins(c);
        nodes_.clear();
        // Nodes never move once made: room for every point and two more per
        // hole for its bridge (a ring has three points at least).
        nodes_.reserve(2 * n + 2);
        rings_.clear();
        stack_.clear();
        onStack_.assign(n, -1);
        auto close = [&](size_t from) {
            if (stack_.size() - from >= 3) AddRing(c, from);
            for (size_t k = from + 1; k < stack_.size(); ++k) onStack_[static_cast<size_t>(same_[static_cast<size_t>(stack_[k])])] = -1;
            stack_.resize(from + 1);
        };
        for (size_t i = 0; i < n; ++i) {
            const int at = onStack_[static_cast<size_t>(same_[i])];
            if (at >= 0) {
                close(static_cast<size_t>(at));
                continue;
            }
            onStack_[static_cast<size_t>(same_[i])] = static_cast<int>(stack_.size());
            stack_.push_back(static_cast<int>(i));
        }
        if (stack_.size() >= 3) AddRing(c, 0);
        return !rings_.empty();
    }

    void AddRing(std::span<const Vec3> c, size_t from) {
        Node* first = nullptr;
        Node* last = nullptr;
        for (size_t k = from; k < stack_.size(); ++k) {
            const Vec3& p = c[static_cast<size_t>(stack_[k])];
            Node* node = &nodes_.emplace_back(Node{p.x, p.y, stack_[k], last, nullptr});
            if (last) last->next = node;
            if (!first) first = node;
            last = node;
        }
        first->prev = last;
        last->next = first;
        Node* ring = Filter(first);
        if (ring->next == ring || ring->next->next == ring) return;  // nothing left: it had no area
        rings_.push_back({ring, 0});
    }

    // A corner within eps_ of the line through its neighbours, or at its
    // next one's point, adds nothing to the region (it moves the outline by
    // less than eps_) and cannot be cut as an ear; an inset outline has
    // them where its corners were mitred nearly straight. Such a corner is
    // taken out, and its neighbours looked at again. Returns a node still
    // in the ring.
    Node* Filter(Node* start, Node* end = nullptr) {
        if (!end) end = start;
        Node* p = start;
        bool again;
        do {
            again = false;
            const double dx = p->next->x - p->prev->x, dy = p->next->y - p->prev->y;
            const double along = std::sqrt(dx * dx + dy * dy);
            const bool twin = std::fabs(p->x - p->next->x) <= eps_ && std::fabs(p->y - p->next->y) <= eps_;
            if (p->next == p->prev || twin || std::fabs(Cross(p->prev, p, p->next)) <= eps_ * along) {
                p->prev->next = p->next;
                p->next->prev = p->prev;
                p->removed = true;
                p = end = p->prev;
                if (p == p->next) break;
                again = true;
            } else {
                p = p->next;
            }
        } while (again || p != end);
        return end;
    }

    static void Reverse(Node* ring) {
        Node* p = ring;
        do {
            std::swap(p->prev, p->next);
            p = p->prev;  // the former next
        } while (p != ring);
    }

    static bool Inside(double x, double y, const Node* ring) {
        bool in = false;
        const Node* p = ring;
        do {
            const Node* q = p->next;
            if ((p->y > y) != (q->y > y) && x < (q->x - p->x) * (y - p->y) / (q->y - p->y) + p->x) in = !in;
            p = q;
        } while (p != ring);
        return in;
    }

    // No two edges of any rings cross or come within eps_ of each other
    // (neighbours along a ring aside); the biggest ring holds all the others
    // and none of those holds another. Then the rings are turned to the
    // anticlockwise frame.
    bool CheckRings() {
        edges_.clear();
        for (Ring& r : rings_) {
            // Its edges, and twice its area on the way (anticlockwise positive).
            double twiceArea = 0;
            const Node* p = r.first;
            do {
                const Node* q = p->next;
                twiceArea += (p->x - q->x) * (p->y + q->y);
                edges_.push_back({p, q, std::min(p->x, q->x), std::max(p->x, q->x), std::min(p->y, q->y), std::max(p->y, q->y)});
                p = q;
            } while (p != r.first);
            r.twiceArea = twiceArea;
        }
        // A pair is tested when the edges' boxes come within eps_ of each
        // other: with the edges sorted by their left ends, the candidates of
        // an edge are the ones after it that start before it ends. A piece's
        // outline has few of them per edge; that sweep does less work than
        // listing edges in the cells of a grid.
        SortByLeftEnd();
        for (size_t k = 0; k < edges_.size(); ++k) {
            const Edge& e = edges_[k];
            for (size_t l = k + 1; l < edges_.size(); ++l) {
                const Edge& f = edges_[l];
                if (f.minX > e.maxX + eps_) break;
                // Few candidates pass: the tests are combined without a
                // branch for each, and the one branch is easy to foresee.
                const bool overlap = (f.minY <= e.maxY + eps_) & (f.maxY >= e.minY - eps_);
                const bool neighbours = (e.to == f.from) | (f.to == e.from);
                if (overlap & !neighbours && Near(e.from, e.to, f.from, f.to)) return false;
            }
        }
        size_t outer = 0;
        for (size_t i = 1; i < rings_.size(); ++i)
            if (std::fabs(rings_[i].twiceArea) > std::fabs(rings_[outer].twiceArea)) outer = i;
        std::swap(rings_[0], rings_[outer]);
        for (size_t i = 1; i < rings_.size(); ++i) {
            const Node* p = rings_[i].first;
            if (!Inside(p->x, p->y, rings_[0].first)) return false;
            for (size_t j = 1; j < rings_.size(); ++j)
                if (j != i && Inside(p->x, p->y, rings_[j].first)) return false;
        }
        anticlockwise_ = rings_[0].twiceArea > 0;
        for (size_t i = 0; i < rings_.size(); ++i)
            if ((rings_[i].twiceArea > 0) != (i == 0)) Reverse(rings_[i].first);
        outer_ = rings_[0].first;
        return true;
    }

    // Sorts edges_ by their left ends: counted into columns along x, two
    // for every edge, then put in order by insertion, which moves an edge
    // only within its column. A piece's outline spreads its edges across
    // the columns, so this moves less than a general sort.
    void SortByLeftEnd() {
        const size_t n = edges_.size();
        double lo = INFINITY, hi = -INFINITY;
        for (const Edge& e : edges_) lo = std::min(lo, e.minX), hi = std::max(hi, e.minX);
        const size_t columns = std::max<size_t>(2 * n, 1);
        const double scale = hi > lo ? static_cast<double>(columns) / (hi - lo) : 0;
        // Never decreasing with x, so the columns keep the order.
        auto column = [&](double x) { return std::min(columns - 1, static_cast<size_t>((x - lo) * scale)); };
        columnStart_.assign(columns + 1, 0);
        for (const Edge& e : edges_) ++columnStart_[column(e.minX) + 1];
        for (size_t c = 1; c <= columns; ++c) columnStart_[c] += columnStart_[c - 1];
        sorted_.resize(n);
        for (const Edge& e : edges_) sorted_[columnStart_[column(e.minX)]++] = e;
        for (size_t k = 1; k < n; ++k) {
            const Edge e = sorted_[k];
            size_t j = k;
            for (; j > 0 && sorted_[j - 1].minX > e.minX; --j) sorted_[j] = sorted_[j - 1];
            sorted_[j] = e;
        }
        std::swap(edges_, sorted_);
    }

    bool Near(const Node* a, const Node* b, const Node* c, const Node* d) const {
        const double o1 = Cross(a, b, c), o2 = Cross(a, b, d), o3 = Cross(c, d, a), o4 = Cross(c, d, b);
        if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
        return DistanceToSegment(c->x, c->y, a, b) <= eps_ || DistanceToSegment(d->x, d->y, a, b) <= eps_ ||
               DistanceToSegment(a->x, a->y, c, d) <= eps_ || DistanceToSegment(b->x, b->y, c, d) <= eps_;
    }

    // Each hole, from the leftmost, is joined to the outer ring by a bridge
    // from its leftmost point to a corner of the outer ring it can see.
    bool JoinHoles() {
        holes_.clear();
        for (size_t i = 1; i < rings_.size(); ++i) {
            Node* left = rings_[i].first;
            for (Node* p = left->next; p != rings_[i].first; p = p->next)
                if (p->x < left->x || (p->x == left->x && p->y < left->y)) left = p;
            holes_.push_back(left);
        }
        std::sort(holes_.begin(), holes_.end(), [](const Node* a, const Node* b) { return a->x < b->x || (a->x == b->x && a->y < b->y); });
        for (Node* hole : holes_) {
            Node* bridge = FindBridge(hole, outer_);
            if (!bridge) return false;
            Node* back = Split(bridge, hole);
            Filter(back, back->next);
            outer_ = Filter(bridge, bridge->next);
        }
        return true;
    }

    // A corner of the outer ring that the hole's leftmost point h sees: the
    // nearest edge crossed by the ray from h to the left, and its left end,
    // unless a corner inside the triangle between them lies closer in angle
    // to the ray.
    static Node* FindBridge(const Node* h, Node* outer) {
        const double hx = h->x, hy = h->y;
        double qx = -INFINITY;
        Node* m = nullptr;
        Node* p = outer;
        do {
            // Edges running downwards: the ring's inside lies on their right.
            if (hy <= p->y && hy >= p->next->y && p->next->y != p->y) {
                const double x = p->x + (hy - p->y) * (p->next->x - p->x) / (p->next->y - p->y);
                if (x <= hx && x > qx) {
                    qx = x;
                    m = p->x < p->next->x ? p : p->next;
                }
            }
            p = p->next;
        } while (p != outer);
        if (!m) return nullptr;
        const Node* stop = m;
        const double mx = m->x, my = m->y;
        double tanMin = INFINITY;
        p = m;
        do {
            if (hx >= p->x && p->x >= mx && hx != p->x &&
                InTriangle(hy < my ? hx : qx, hy, mx, my, hy < my ? qx : hx, hy, p->x, p->y)) {
                const double tan = std::fabs(hy - p->y) / (hx - p->x);
                if (LocallyInside(p, h) &&
                    (tan < tanMin || (tan == tanMin && (p->x > m->x || (p->x == m->x && SectorContainsSector(m, p)))))) {
                    m = p;
                    tanMin = tan;
                }
            }
            p = p->next;
        } while (p != stop);
        return m;
    }

    // The diagonal from a to b leaves a into the polygon's inside.
    static bool LocallyInside(const Node* a, const Node* b) {
        return Cross(a->prev, a, a->next) > 0 ? Cross(a, b, a->next) <= 0 && Cross(a, a->prev, b) <= 0
                                              : Cross(a, b, a->prev) > 0 || Cross(a, a->next, b) > 0;
    }

    // Of two corners at the same point, m's sector holds p's.
    static bool SectorContainsSector(const Node* m, const Node* p) {
        return Cross(m->prev, m, p->prev) > 0 && Cross(p->next, m, m->next) > 0;
    }

    // Joins a and b by a bridge walked there and back: a -> b ... b' -> a'
    // with b' and a' new nodes at the same points. Returns b'.
    Node* Split(Node* a, Node* b) {
        Node* a2 = &nodes_.emplace_back(Node{a->x, a->y, a->index, nullptr, nullptr});
        Node* b2 = &nodes_.emplace_back(Node{b->x, b->y, b->index, nullptr, nullptr});
        Node* an = a->next;
        Node* bp = b->prev;
        a->next = b;
        b->prev = a;
        a2->next = an;
        an->prev = a2;
        b2->next = a2;
        a2->prev = b2;
        bp->next = b2;
        b2->prev = bp;
        return b2;
    }

    // Cuts ears off the anticlockwise ring until two points are left; a
    // ring with no ear left is filtered once and tried again, then refused.
    bool ClipEars(Node* ear, std::vector<int>& elements) {
        for (int pass = 0; pass < 2; ++pass) {
            FindReflex(ear);
            Node* stop = ear;
            while (ear->prev != ear->next) {
                Node* prev = ear->prev;
                Node* next = ear->next;
                if (IsEar(ear)) {
                    elements.push_back(prev->index);
                    elements.push_back(ear->index);
                    elements.push_back(next->index);
                    prev->next = next;
                    next->prev = prev;
                    ear->removed = true;
                    Unlist(ear);
                    // Cutting an ear narrows its neighbours' corners: a reflex
                    // one may turn convex (or, by rounding, a convex one straight).
                    for (Node* q : {prev, next}) {
                        const bool reflex = Cross(q->prev, q, q->next) <= 0;
                        if (reflex && !q->reflex) lateReflex_.push_back(q);
                        if (!reflex) Unlist(q);
                        q->reflex = reflex;
                    }
                    // Going on past the next corner makes fewer slivers.
                    ear = stop = next->next;
                    continue;
                }
                ear = next;
                if (ear == stop) break;
            }
            if (ear->prev == ear->next) return true;
            ear = Filter(ear);
        }
        return false;
    }

    // Only a reflex or straight corner can lie in an ear: they are listed
    // once, in a grid, and unlisted once they stop being one (Unlist). A
    // corner that turns reflex later (by rounding) goes on a short list of
    // its own.
    void FindReflex(Node* ring) {
        reflex_.clear();
        lateReflex_.clear();
        double minX = INFINITY, maxX = -INFINITY;
        Node* p = ring;
        do {
            p->reflex = Cross(p->prev, p, p->next) <= 0;
            p->slot = -1;
            if (p->reflex) reflex_.push_back(p);
            minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
            p = p->next;
        } while (p != ring);
        reflexStrips_.Frame(minX, maxX, reflex_.size());
        reflexStrips_.Fill(reflex_.size(), [&](size_t i) { return reflex_[i]->x; });
        // The points themselves in the grid's order, so that the search
        // reads them in a row instead of through their nodes.
        const std::vector<int>& items = reflexStrips_.items();
        reflexAt_.resize(items.size());
        for (size_t k = 0; k < items.size(); ++k) {
            Node* q = reflex_[static_cast<size_t>(items[k])];
            reflexAt_[k] = {q->x, q->y, q};
            q->slot = static_cast<int>(k);
        }
        listed_ = items.size();
    }

    // A listed corner that is cut off or turns convex can no longer block an
    // ear, for the rest of the pass: its point in the list becomes one that
    // no box holds, and the search passes over it without a second look.
    void Unlist(Node* q) {
        if (q->slot < 0) return;
        reflexAt_[static_cast<size_t>(q->slot)].x = NAN;
        q->slot = -1;
        --listed_;
    }

    // An anticlockwise corner with no reflex or straight corner of the ring
    // inside its triangle (a corner at the triangle's first point is a
    // bridge's twin, and does not count).
    bool IsEar(const Node* b) const {
        const Node* a = b->prev;
        const Node* c = b->next;
        if (b->reflex) return false;  // kept up to date as ears are cut
        if (listed_ == 0 && lateReflex_.empty()) return true;  // what is left is convex
        const double minX = std::min(a->x, std::min(b->x, c->x)), minY = std::min(a->y, std::min(b->y, c->y));
        const double maxX = std::max(a->x, std::max(b->x, c->x)), maxY = std::max(a->y, std::max(b->y, c->y));
        auto blocks = [&](double x, double y, const Node* p) {
            if (p->removed || !p->reflex || p == a || p == c) return false;
            if (x == a->x && y == a->y) return false;
            return InTriangle(a->x, a->y, b->x, b->y, c->x, c->y, x, y);
        };
        // Few listed points lie in the box once the ear's own corners and the
        // unlisted ones are passed over: the first look is one test without a
        // branch for each side, and its answer is easy to foresee.
        const auto [from, to] = reflexStrips_.Run(minX, maxX);
        for (size_t k = from; k < to; ++k) {
            const ReflexPoint& r = reflexAt_[k];
            const bool inBox = (r.x >= minX) & (r.x <= maxX) & (r.y >= minY) & (r.y <= maxY);
            if (inBox & (r.node != a) & (r.node != c) && blocks(r.x, r.y, r.node)) return false;
        }
        for (const Node* p : lateReflex_)
            if (blocks(p->x, p->y, p)) return false;
        return true;
    }

    struct Ring {
        Node* first;
        double twiceArea;
    };
    struct Edge {
        const Node* from;
        const Node* to;  // from->next, kept here so that the sweep reads no nodes
        double minX, maxX, minY, maxY;
    };

    double eps_ = 0;  // points this near are one, edges this near touch, corners this near a line are straight
    bool anticlockwise_ = true;
    Node* outer_ = nullptr;
    // Kept from one contour to the next.
    std::vector<Node> nodes_;
    std::vector<Ring> rings_;
    std::vector<Edge> edges_, sorted_;
    std::vector<size_t> columnStart_;
    std::vector<Node*> holes_;
    std::vector<Node*> reflex_, lateReflex_;
    PointStrips reflexStrips_;
    struct ReflexPoint {
        double x, y;
        const Node* node;
    };
    std::vector<ReflexPoint> reflexAt_;  // reflex_ in reflexStrips_'s order
    size_t listed_ = 0;                  // of them still listed
    std::vector<int> same_, order_, stack_, onStack_;
};

}  // namespace

bool TessellateFast(std::span<const Vec3> contour, Tessellation& out) {
    thread_local FastTessellator tessellator;
    return tessellator.Run(contour, out);
}

}  // namespace eng
