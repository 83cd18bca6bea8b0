/*
 * Turns input that arrives at arbitrary moments into a snapshot that holds still for a frame. The
 * pointer and key handlers mostly just queue, and BeginFrame replays the queues into the touch
 * list, the mouse state and the key lists that the getters read. It must therefore run once per
 * frame, before anything queries input. touches_ and touchChangedAt_ are parallel vectors, so each
 * insertion or removal has to be made in both.
 */
#include "engine/Input.h"

#include <algorithm>

namespace eng {

void Input::BeginFrame(float now) {
    now_ = now;
    // Touches that ended or were cancelled last frame leave; the rest hold still until moved.
    for (size_t i = 0; i < touches_.size();) {
        TouchPhase p = touches_[i].phase;
        if (p == TouchPhase::Ended || p == TouchPhase::Canceled) {
            // No ++i after erasing, as the next touch has moved into slot i.
            touches_.erase(touches_.begin() + static_cast<long>(i));
            touchChangedAt_.erase(touchChangedAt_.begin() + static_cast<long>(i));
            continue;
        }
        touches_[i].phase = TouchPhase::Stationary;
        touches_[i].deltaPosition = {};
        ++i;
    }
    mousePressedThisFrame_ = mouseReleasedThisFrame_ = false;

    // Apply the events that arrived since the last frame. A touch that began
    // and ended between two frames still shows as Began this frame and Ended the next.
    std::vector<PendingEvent> deferred;
    // The lookup is repeated for each event because a Down can grow touches_ and invalidate
    // iterators. Example for Down, Up, Down of one finger in a single batch: frame 1 shows Began
    // and defers the other two, frame 2 shows Ended and defers the second Down, frame 3 removes
    // the old touch and shows Began again.
    for (auto& e : pending_) {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        size_t idx = static_cast<size_t>(it - touches_.begin());
        bool changedThisFrame = it != touches_.end() && touchChangedAt_[idx] == now;
        switch (e.kind) {
        case PendingEvent::Down:
            // A finger has at most one entry, so a new press waits until the previous one has left
            // the list.
            if (it != touches_.end()) {
                deferred.push_back(e);
                break;
            }
            touches_.push_back({e.id, e.pos, {}, 0, TouchPhase::Began});
            touchChangedAt_.push_back(now);
            if (e.id == 0) {
                mouseDown_ = true;
                mousePressedThisFrame_ = true;
                mousePosition_ = e.pos;
            }
            break;
        case PendingEvent::Move:
            // A move without a touch, such as a hovering mouse, changes no touch; PointerMove has
            // already updated mousePosition_.
            if (it == touches_.end()) break;
            // A touch that already ended: the event belongs to the next press of this finger.
            if ((changedThisFrame && it->phase == TouchPhase::Began) || it->phase == TouchPhase::Ended ||
                it->phase == TouchPhase::Canceled) {
                deferred.push_back(e);  // keep Began visible for a frame
                break;
            }
            // Adds up, so several moves in one frame give the whole distance travelled.
            it->deltaPosition += e.pos - it->position;
            it->deltaTime = now - touchChangedAt_[idx];
            it->position = e.pos;
            it->phase = TouchPhase::Moved;
            touchChangedAt_[idx] = now;
            if (e.id == 0) mousePosition_ = e.pos;
            break;
        case PendingEvent::Up:
        case PendingEvent::Cancel:
            if (it == touches_.end()) break;
            if ((changedThisFrame && it->phase == TouchPhase::Began) || it->phase == TouchPhase::Ended ||
                it->phase == TouchPhase::Canceled) {
                deferred.push_back(e);
                break;
            }
            // A cancel carries no position, so the touch keeps its last one.
            if (e.kind == PendingEvent::Up) {
                it->deltaPosition += e.pos - it->position;
                it->position = e.pos;
            }
            it->deltaTime = now - touchChangedAt_[idx];
            it->phase = e.kind == PendingEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            touchChangedAt_[idx] = now;
            if (e.id == 0) {
                mouseDown_ = false;
                mouseReleasedThisFrame_ = true;
            }
            break;
        }
    }
    // Deferred events keep their order and sit ahead of whatever is queued next, so a finger's
    // events are never replayed out of sequence.
    pending_ = std::move(deferred);

    wheelThisFrame_ = wheel_;
    wheelAtThisFrame_ = wheelAt_;
    wheel_ = 0;
    secondaryDown_ = secondaryPending_;
    pressedThisFrame_.clear();
    // A repeated key-down for a held key is not a new press.
    for (KeyCode k : pendingDown_)
        if (std::find(held_.begin(), held_.end(), k) == held_.end()) {
            held_.push_back(k);
            pressedThisFrame_.push_back(k);
        }
    pendingDown_.clear();
    // Releases come after presses, so a key tapped between two frames still reports GetKeyDown for
    // one frame, while GetKey is already false.
    for (KeyCode k : pendingUp_) std::erase(held_, k);
    pendingUp_.clear();
    typedThisFrame_ = std::move(typed_);
    // A moved-from container has unspecified contents, so it is cleared explicitly.
    typed_.clear();
    droppedThisFrame_ = std::move(dropped_);
    dropped_.clear();
}

void Input::PointerDown(int id, Vec2 pos) { pending_.push_back({PendingEvent::Down, id, pos}); }
void Input::PointerMove(int id, Vec2 pos) {
    if (id == 0) mousePosition_ = pos;
    pending_.push_back({PendingEvent::Move, id, pos});
}
void Input::PointerUp(int id, Vec2 pos) { pending_.push_back({PendingEvent::Up, id, pos}); }
void Input::PointerCancel(int id) { pending_.push_back({PendingEvent::Cancel, id, {}}); }
void Input::SecondaryButton(bool down, Vec2 pos) {
    secondaryPending_ = down;
    mousePosition_ = pos;
}
void Input::KeyDown(KeyCode k) { pendingDown_.push_back(k); }
void Input::KeyUp(KeyCode k) { pendingUp_.push_back(k); }

bool Input::GetKey(KeyCode k) const { return std::find(held_.begin(), held_.end(), k) != held_.end(); }
bool Input::GetKeyDown(KeyCode k) const {
    return std::find(pressedThisFrame_.begin(), pressedThisFrame_.end(), k) != pressedThisFrame_.end();
}

void Input::ResetInputAxes() {
    held_.clear();
    pressedThisFrame_.clear();
    wheelThisFrame_ = 0;
    secondaryDown_ = secondaryPending_ = false;
    // The touches stay listed as Canceled until the next BeginFrame removes them.
    for (auto& t : touches_) t.phase = TouchPhase::Canceled;
    mouseDown_ = false;
}

}  // namespace eng
