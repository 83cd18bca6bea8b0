#pragma once
// The scene graph: objects with a name, tag, layer and active flag, a
// transform in a parent/child hierarchy, and components that get a
// per-frame step. A Scene owns its root objects; an object owns its children
// and its components. Destroying an object destroys its subtree at the end of
// the frame, so pointers stay valid for the rest of the frame; anything kept
// longer holds a Handle (engine/Handle.h), which reads null once it is destroyed.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"

namespace eng {

class Engine;
class GameObject;
class Scene;

class Transform {
public:
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    // Reparents; with worldPositionStays the world pose is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A descendant by name, or by a path of names separated by '/'; inactive ones too.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

    void Translate(Vec3 delta) { localPosition += delta; }

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

class Component : public HandleTarget {
public:
    Component() = default;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    Scene& scene() const;

    // Components with a lower order step first each frame (the game core runs before its screens).
    int updateOrder = 0;

    bool enabled() const { return enabled_; }
    bool isDestroyed() const { return destroyed_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;

    // Deferred calls by name (see Scheduler).
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // A copy for Instantiate. Components that can be copied derive from
    // Cloneable<T>; the copy is made before it is attached to the new object.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

protected:
    // Lifecycle, as in most engines: Awake when first active, OnEnable and
    // OnDisable as activity changes, Start before the first Update, Update
    // once per frame while active and enabled, OnDestroy before removal.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    Component(const Component& other) : HandleTarget(other), updateOrder(other.updateOrder), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not
    bool destroyed_ = false;
};

// Mixin that gives a copyable component its Clone.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class GameObject : public HandleTarget {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool destroyed() const { return destroyed_; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Attaches an existing component (used by AddComponent and Instantiate).
    Component* Attach(std::unique_ptr<Component> c);
    void RemoveComponent(Component* c);  // destroyed at the end of the frame

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene* scene, std::string n);
    void PropagateActivity(bool wasActive);
    void EnableComponents();
    void DisableComponents();

    Scene* scene_;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
};

// A scene: the objects of one screen set (the launch scene, the main scene).
class Scene {
public:
    explicit Scene(Engine& engine, std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // A copy of a template object and its subtree (children, components,
    // transform, flags) under a new parent (or the template's parent when none).
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Marks an object and its subtree; removed after the frame's steps.
    void Destroy(GameObject* go);
    void Destroy(Component* c);

    // The first object active in the hierarchy with this name, or null.
    GameObject* Find(std::string_view name) const;
    // Any object with this name, active or not (scene wiring and tests).
    GameObject* FindIncludingInactive(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Every object, depth first in hierarchy order.
    void ForEach(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;

    // Frame steps, run by the engine.
    void StepComponents();
    void LateStepComponents();
    void RemoveDestroyed();

private:
    friend class GameObject;
    friend class Transform;
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject* parentOrNull);
    // The enabled components of the active objects, lowest updateOrder first,
    // then in hierarchy order; the storage is kept from frame to frame.
    const std::vector<Component*>& Collect();
    void Gather(const GameObject& g);
    struct Stepping {
        Component* component;
        int order;
        uint32_t position;  // in hierarchy order
        bool operator==(const Stepping&) const = default;
    };

    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool anyDestroyed_ = false;
    std::vector<Stepping> gathered_, lastGathered_;  // hierarchy order: this walk and the last one
    std::vector<Component*> ordered_;               // the last walk in stepping order
};

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& c : children_)
        if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) {
        auto sub = ch->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> T* Scene::FindObjectOfType(bool includeInactive) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T> std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& r : roots_) {
        auto sub = r->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

}  // namespace eng
