/*
 * Keeps the tree of objects and takes the components on them through their lives. An object is
 * owned by its parent's child list or by the scene's roots_, so changing parents moves a
 * unique_ptr between lists. The flags awoken_, started_, live_ and destroyed_ record which
 * callbacks a component has had, and the code that switches, steps or destroys it tests them
 * first. Destroy runs the callbacks and marks; the memory goes later, in RemoveDestroyed, which is
 * why the walks here test destroyed_.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"

namespace eng {

// ---------- Transform ----------

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = owner_;
    GameObject* np = newParent ? newParent->owner_ : nullptr;
    if (np == go->parent_) return;
    // Checked before anything is changed, so a throw leaves the tree as it was. The walk starts at
    // the new parent itself, which also catches an object made its own parent.
    for (GameObject* g = np; g; g = g->parent_)
        if (g == go) throw std::logic_error("SetParent: an object cannot become its own descendant");
    // Read before the move, because these go through the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = go->activeInHierarchy();

    auto& from = go->scene_->SiblingsOf(go->parent_);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == go; });
    // Taken out of its slot first: erasing a slot that still owned the object would delete it.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    go->parent_ = np;
    go->scene_->SiblingsOf(np).push_back(std::move(self));

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
        // Axis by axis: world scale 2 under a parent scaled 4 gives local 0.5. An axis the parent
        // scales to 0 cannot be undone, so the world value is stored instead of dividing by zero.
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    go->PropagateActivity(wasActive);
}

// Counts children already marked destroyed too, since they stay in the list until RemoveDestroyed.
int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_->children_[static_cast<size_t>(index)]->transform_;
}

// Matches direct children against the part before the first slash and searches below them for the
// rest. When two children are called Panel and the first has no Title, "Panel/Title" goes on to
// the second. Inactive children are found, destroyed ones are not.
Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& c : owner_->children_) {
        if (c->destroyed_ || c->name != head) continue;
        if (slash == std::string_view::npos) return &c->transform_;
        if (auto* t = c->transform_.Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    auto& sib = owner_->scene_->SiblingsOf(owner_->parent_);
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == owner_) return static_cast<int>(i);
    return -1;
}

void Transform::SetAsLastSibling() {
    auto& sib = owner_->scene_->SiblingsOf(owner_->parent_);
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == owner_; });
    // Closes the gap and keeps the others in order: A B C D with B moved becomes A C D B. Sibling
    // order also decides which of two components with equal updateOrder steps first.
    std::rotate(it, it + 1, sib.end());
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat world) {
    Transform* p = parent();
    // From world = parent * local follows local = inverse parent * world; normalising keeps
    // rounding errors from building up.
    localRotation = p ? (p->rotation().Inverse() * world).Normalized() : world;
}

// Leaves rotations out: a turned child of an unevenly scaled parent is really sheared, which three
// factors cannot express.
Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vec3::Scale(p->lossyScale(), localScale) : localScale;
}

Vec3 Transform::localEulerAngles() const {
    // Inverse of Quat::Euler (z, then x, then y), each angle in 0..360.
    const Quat& q = localRotation;
    float sinx = 2 * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine just past 1, and asin would then return NaN.
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    // asin covers -90..90 only, so a steeper x comes back as the same turn written otherwise:
    // Euler (120, 0, 0) reads as (60, 180, 180).
    float ex = std::asin(sinx);
    float ey = std::atan2(2 * (q.w * q.y + q.x * q.z), 1 - 2 * (q.x * q.x + q.y * q.y));
    float ez = std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.x * q.x + q.z * q.z));
    auto wrap = [](float r) {
        float d = r * kRad2Deg;
        while (d < 0) d += 360;
        while (d >= 360) d -= 360;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

// ---------- Component ----------

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
Scene& Component::scene() const { return owner_->scene(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

// On an inactive object, or before Attach has set an owner, only the flag changes;
// EnableComponents or Attach acts on it later. live_ is set before the callback, so a SetEnabled
// call from inside it meets the right state.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (on && !live_) {
        live_ = true;
        OnEnable();
    } else if (!on && live_) {
        live_ = false;
        OnDisable();
    }
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    engine().scheduler().Invoke(this, std::move(name), delay, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) { engine().scheduler().CancelInvoke(this, name); }
void Component::CancelInvoke() { engine().scheduler().CancelAllInvokes(this); }
bool Component::IsInvoking(const std::string& name) const { return engine().scheduler().IsInvoking(this, name); }
RoutineId Component::StartCoroutine(Routine routine) { return engine().scheduler().Start(this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { engine().scheduler().Stop(id); }
void Component::StopAllCoroutines() { engine().scheduler().StopAll(this); }

// ---------- GameObject ----------

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) { transform_.owner_ = this; }

GameObject::~GameObject() {
    // Children first, then own components, in reverse order of attachment.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

Engine& GameObject::engine() const { return scene_->engine(); }

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->active_ || g->destroyed_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (active_ == on) return;
    bool was = activeInHierarchy();
    active_ = on;
    PropagateActivity(was);
}

// `wasActive` must be read before the change. Callbacks run only if the effective state flipped:
// switching on a child of an inactive parent calls nothing until the parent comes on.
void GameObject::PropagateActivity(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    if (now)
        EnableComponents();
    else
        DisableComponents();
}

void GameObject::EnableComponents() {
    if (!active_ || destroyed_) return;
    // Awake for all components first, then OnEnable, then the children.
    for (size_t i = 0; i < components_.size(); ++i) {
        // By index, as an Awake may attach another component and move the vector's storage. Attach
        // wakes that one itself, and awoken_ keeps this loop from doing it twice.
        Component* c = components_[i].get();
        if (!c->awoken_ && !c->destroyed_) {
            c->awoken_ = true;
            c->Awake();
        }
    }
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->enabled_ && !c->live_ && !c->destroyed_) {
            c->live_ = true;
            c->OnEnable();
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->EnableComponents();
}

void GameObject::DisableComponents() {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->active_) children_[i]->DisableComponents();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
    }
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->awoken_ = raw->started_ = raw->live_ = raw->destroyed_ = false;
    components_.push_back(std::move(c));
    // Registered before Awake, which may already hand out handles to the component.
    engine().handles().Add(*raw);
    if (activeInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled_ && !raw->destroyed_) {
            raw->live_ = true;
            raw->OnEnable();
        }
    }
    return raw;
}

void GameObject::RemoveComponent(Component* c) { scene_->Destroy(c); }

// ---------- Scene ----------

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() {
    // OnDestroy for everything still alive, then free children before parents.
    ForEach([this](GameObject& g) {
        for (auto& c : g.components_)
            if (!c->destroyed_) {
                // Marked before the callbacks, so a Destroy call on the component from inside them
                // returns at once.
                c->destroyed_ = true;
                if (c->live_) {
                    c->live_ = false;
                    c->OnDisable();
                }
                if (c->awoken_) c->OnDestroy();
                HandleRegistry::Release(*c);
            }
        HandleRegistry::Release(g);
    });
    // Work whose owner is gone goes before the owners' memory does.
    engine_->scheduler().DropOrphans();
    roots_.clear();
}

std::vector<std::unique_ptr<GameObject>>& Scene::SiblingsOf(GameObject* parentOrNull) {
    return parentOrNull ? parentOrNull->children_ : roots_;
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> go(new GameObject(this, std::move(name)));
    go->parent_ = parent;
    GameObject* raw = go.get();
    SiblingsOf(parent).push_back(std::move(go));
    engine_->handles().Add(*raw);
    return raw;
}

namespace {
void CopyInto(Scene& scene, const GameObject& src, GameObject* dstParent, GameObject*& outRoot) {
    GameObject* dst = scene.CreateObject(src.name, dstParent);
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->transform().localPosition = src.transform().localPosition;
    dst->transform().localRotation = src.transform().localRotation;
    dst->transform().localScale = src.transform().localScale;
    // Keep the copy inactive while it is filled, so that Awake sees complete children.
    dst->SetActive(false);
    if (!outRoot) outRoot = dst;
    for (auto& c : src.components()) {
        if (c->isDestroyed()) continue;
        std::unique_ptr<Component> copy = c->Clone();
        if (!copy) throw std::logic_error("Instantiate: a component of '" + src.name + "' cannot be copied");
        dst->Attach(std::move(copy));
    }
    for (auto& ch : src.children())
        if (!ch->destroyed()) {
            // A non-null root tells the nested call that it is not the top: it then restores its
            // own active flag at the end, which fires no callback while the top is still off.
            GameObject* unused = dst;
            CopyInto(scene, *ch, dst, unused);
        }
    if (dst != outRoot) dst->SetActive(src.activeSelf());
}
}  // namespace

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent) {
    GameObject* root = nullptr;
    // Without a parent given, the copy goes under the original's own parent, not to the roots.
    CopyInto(*this, original, parent ? parent : original.parent(), root);
    // Switched on last, so Awake and OnEnable run through the whole finished copy in one pass.
    root->SetActive(original.activeSelf());
    return root;
}

// Switches the subtree off while it is still unmarked, then marks it from the top down. Nothing is
// freed here, so pointers held by a running step loop stay good until RemoveDestroyed. A component
// that never had Awake gets no OnDestroy.
void Scene::Destroy(GameObject* go) {
    if (!go || go->destroyed_) return;
    bool wasActive = go->activeInHierarchy();
    if (wasActive) go->DisableComponents();
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->destroyed_ = true;
        for (auto& c : g->components_)
            if (!c->destroyed_) {
                c->destroyed_ = true;
                if (c->awoken_) c->OnDestroy();
                HandleRegistry::Release(*c);
            }
        HandleRegistry::Release(*g);
        for (auto& ch : g->children_) mark(ch.get());
    };
    mark(go);
    anyDestroyed_ = true;
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    if (c->live_) {
        c->live_ = false;
        c->OnDisable();
    }
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    HandleRegistry::Release(*c);
    anyDestroyed_ = true;
}

// Visits parents before children, siblings in list order; a destroyed object hides its whole
// subtree. The loops go by index because `fn` may create objects, and one appended to a list still
// being walked is visited too.
void Scene::ForEach(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
        if (g.destroyed_) return;
        if (!includeInactive && !g.active_) return;
        fn(g);
        for (size_t i = 0; i < g.children_.size(); ++i) walk(*g.children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

GameObject* Scene::Find(std::string_view name) const {
    GameObject* found = nullptr;
    ForEach(
        [&](GameObject& g) {
            if (!found && g.name == name) found = &g;
        },
        false);
    return found;
}

GameObject* Scene::FindIncludingInactive(std::string_view name) const {
    GameObject* found = nullptr;
    ForEach([&](GameObject& g) {
        if (!found && g.name == name) found = &g;
    });
    return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEach(
        [&](GameObject& g) {
            if (g.tag == tag) out.push_back(&g);
        },
        false);
    return out;
}

// The size before the push is the entry's position in the walk. Testing the object's own flags is
// enough, since the walk does not go below an inactive or destroyed parent.
void Scene::Gather(const GameObject& g) {
    if (g.destroyed_ || !g.active_) return;
    for (auto& c : g.components_)
        if (c->enabled_ && !c->destroyed_)
            gathered_.push_back({c.get(), c->updateOrder, static_cast<uint32_t>(gathered_.size())});
    for (size_t i = 0; i < g.children_.size(); ++i) Gather(*g.children_[i]);
}

const std::vector<Component*>& Scene::Collect() {
    gathered_.clear();
    for (size_t i = 0; i < roots_.size(); ++i) Gather(*roots_[i]);
    // Nothing added, removed, moved or reordered since the last walk (the
    // usual case between a frame's steps and its late steps): same order.
    if (gathered_ == lastGathered_) return ordered_;
    // Copied before the sort, because the next walk comes out in tree order and has to be compared
    // with tree order.
    lastGathered_ = gathered_;
    // Ordered by updateOrder, then by position; the position makes every key
    // distinct, so a plain sort (no buffer) gives the stable order.
    std::sort(gathered_.begin(), gathered_.end(), [](const Stepping& a, const Stepping& b) {
        return a.order != b.order ? a.order < b.order : a.position < b.position;
    });
    // With updateOrder 5, 0 and 5 at positions 0, 1 and 2, the components are now in the order 1,
    // 0, 2.
    ordered_.clear();
    for (const Stepping& s : gathered_) ordered_.push_back(s.component);
    return ordered_;
}

// Runs over a list fixed at the start: a component created by a Start or Update is not in it and
// starts next frame at the earliest. One destroyed meanwhile keeps its memory, and the test before
// each call skips it.
void Scene::StepComponents() {
    const std::vector<Component*>& list = Collect();
    // Start for everything first (as of this frame), then the steps.
    for (Component* c : list)
        if (!c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    for (Component* c : list)
        if (c->started_ && c->isActiveAndEnabled()) c->Update();
}

void Scene::LateStepComponents() {
    // Collected again, as the updates may have changed the scene. A component added since then has
    // had no Start, so its LateUpdate waits for a later frame.
    const std::vector<Component*>& list = Collect();
    for (Component* c : list)
        if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
}

void Scene::RemoveDestroyed() {
    if (!anyDestroyed_) return;
    // Reset before the sweep, so a Destroy made by a destructor is kept for the next frame.
    anyDestroyed_ = false;
    // Work whose owner is gone goes before the owners' memory does.
    engine_->scheduler().DropOrphans();
    // Drops destroyed objects with everything below them first, then goes through the survivors
    // for dead components and into their children.
    std::function<void(std::vector<std::unique_ptr<GameObject>>&)> sweep = [&](auto& list) {
        std::erase_if(list, [](auto& g) { return g->destroyed_; });
        for (auto& g : list) {
            std::erase_if(g->components_, [](auto& c) { return c->destroyed_; });
            sweep(g->children_);
        }
    };
    sweep(roots_);
}

}  // namespace eng
