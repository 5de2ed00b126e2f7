#include "engine/core/Runtime.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <unordered_set>

#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace eng {

// ---- routine waits read the clock through these ------------------------------------------

namespace detail {
uint64_t CurrentFrame() { return Runtime::Get().frameCount(); }
double CurrentGameTime() { return Time::time(); }
double CurrentRealTime() { return Time::realtimeSinceStartup(); }
void ForEachObject(const std::function<bool(GameObject*)>& fn) { Runtime::Get().ForEachObject(fn); }
}  // namespace detail

void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Line(std::string("routine stopped by an error: ") + e.what());
    } catch (...) {
        Log::Line("routine stopped by an unknown error");
    }
}

// ---- state -------------------------------------------------------------------------------

namespace {
struct RoutineEntry {
    uint64_t id = 0;
    Handle<Component> owner;
    const Component* ownerRaw = nullptr;  // identity only, for stopping by owner
    const GameObject* ownerObject = nullptr;
    std::string name;
    bool isInvoke = false;
    Routine::handle_type top;
    bool running = false;
    bool stopped = false;
};

struct PendingDestroy {
    ObjectId id;
    double at;  // game time
};
}  // namespace

struct Runtime::Impl {
    // Creation order (finds return the first match). A deleted object leaves a null slot;
    // the list is closed up once half of it is holes, so removal costs O(1) on average.
    std::vector<std::unique_ptr<GameObject>> objects;
    size_t objectHoles = 0;
    int objectWalks = 0;
    // The components of each frame phase (those that declared it), by phase index.
    ComponentList<Component> phaseLists[3];
    std::vector<Handle<Component>> pendingStart;
    std::vector<RoutineEntry> routines;
    std::vector<PendingDestroy> destroyQueue;
    std::vector<System*> systems;
    uint64_t nextRoutineId = 1;
    int activationDepth = 0;
    std::vector<Handle<GameObject>> deferredActivation;
    bool inFrame = false;                // systems joining now wait for the frame's end
    std::vector<System*> joiningSystems;

    void RemoveObject(GameObject* go) {
        objects[go->runtimeSlot_].reset();
        ++objectHoles;
        if (objectWalks == 0 && objectHoles > 32 && objectHoles * 2 > objects.size()) CloseObjectHoles();
    }

    void CloseObjectHoles() {
        size_t kept = 0;
        for (auto& slot : objects) {
            if (!slot) continue;
            slot->runtimeSlot_ = uint32_t(kept);
            objects[kept++] = std::move(slot);
        }
        objects.resize(kept);
        objectHoles = 0;
    }

    // False when the owner's object runs no routine: the routine list need not be walked.
    static bool MayRunRoutines(const Component* owner) { return owner->gameObject()->liveRoutines_ > 0; }

    // Marks a routine stopped; its object's count of live routines follows.
    static void Stop(RoutineEntry& r) {
        if (r.stopped) return;
        r.stopped = true;
        if (Component* owner = r.owner.get()) --owner->gameObject()->liveRoutines_;
    }

    void SortSystems() {
        std::stable_sort(systems.begin(), systems.end(),
                         [](System* a, System* b) { return a->slot_ < b->slot_; });
    }
};

Runtime& Runtime::Get() {
    // Never destroyed: objects still alive at exit would otherwise be torn down after
    // the engine's other singletons, into systems that no longer exist.
    static Runtime* r = new Runtime();
    return *r;
}

Runtime::Runtime() : impl_(std::make_unique<Impl>()) {}

size_t Runtime::objectCount() const { return impl_->objects.size() - impl_->objectHoles; }
size_t Runtime::routineCount() const {
    size_t n = 0;
    for (auto& r : impl_->routines) n += r.stopped ? 0 : 1;
    return n;
}

void Runtime::Install(SystemSlot slot, System* system) {
    auto& impl = *impl_;
    auto known = [&](const std::vector<System*>& v) { return std::find(v.begin(), v.end(), system) != v.end(); };
    if (known(impl.systems) || known(impl.joiningSystems)) return;
    system->slot_ = slot;
    if (impl.inFrame) {
        impl.joiningSystems.push_back(system);  // sorting now would reorder a phase being walked
        return;
    }
    impl.systems.push_back(system);
    impl.SortSystems();
}

void Runtime::RemoveSystem(System* system) {
    for (auto* list : {&impl_->systems, &impl_->joiningSystems})
        list->erase(std::remove(list->begin(), list->end(), system), list->end());
}

// ---- objects -----------------------------------------------------------------------------

void Runtime::RegisterObject(std::unique_ptr<GameObject> object) {
    object->runtimeSlot_ = uint32_t(impl_->objects.size());
    impl_->objects.push_back(std::move(object));
}

namespace {
constexpr Phase kFramePhases[3] = {Phase::FixedUpdate, Phase::Update, Phase::LateUpdate};
}  // namespace

void Runtime::RegisterComponent(Component* c) {
    c->registered_ = true;
    OnPhasesChanged(c, Phase::None);
    impl_->pendingStart.emplace_back(c);
}

void Runtime::UnregisterComponent(Component* c) {
    for (auto& list : impl_->phaseLists) list.Remove(c);
    c->registered_ = false;
}

void Runtime::OnPhasesChanged(Component* c, Phase before) {
    for (int i = 0; i < 3; ++i) {
        const bool was = HasPhase(before, kFramePhases[i]), now = HasPhase(c->phases_, kFramePhases[i]);
        if (now && !was) impl_->phaseLists[i].Add(c);
        if (was && !now) impl_->phaseLists[i].Remove(c);
    }
}

void Runtime::ActivateComponent(Component* c) {
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy()) return;
    if (impl_->activationDepth > 0) {
        impl_->deferredActivation.emplace_back(go);
        return;
    }
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have deactivated the object or disabled the component.
    if (c->enabled_ && !c->enabledCalled_ && go->activeInHierarchy() && !c->IsDestroying()) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

namespace {
// The components of an object as they are when a walk over them begins (callbacks may add
// components). Most objects have a handful, kept on the stack, so activating a pooled
// object allocates nothing.
class ComponentSnapshot {
public:
    explicit ComponentSnapshot(const std::vector<std::unique_ptr<Component>>& list) : size_(list.size()) {
        if (size_ > kInline) {
            heap_.reserve(size_);
            for (auto& c : list) heap_.push_back(c.get());
        } else {
            for (size_t i = 0; i < size_; ++i) inline_[i] = list[i].get();
        }
    }
    Component* const* begin() const { return size_ > kInline ? heap_.data() : inline_; }
    Component* const* end() const { return begin() + size_; }

private:
    static constexpr size_t kInline = 16;
    Component* inline_[kInline];
    std::vector<Component*> heap_;
    size_t size_;
};
}  // namespace

void Runtime::OnObjectActivated(GameObject* go) {
    for (Component* c : ComponentSnapshot(go->components_)) {
        if (!go->activeInHierarchy()) break;
        ActivateComponent(c);
    }
}

void Runtime::OnObjectDeactivated(GameObject* go) {
    StopRoutinesOfObject(go);
    for (Component* c : ComponentSnapshot(go->components_)) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
}

Runtime::ActivationScope::ActivationScope() { ++Runtime::Get().impl_->activationDepth; }

Runtime::ActivationScope::~ActivationScope() {
    auto& impl = *Runtime::Get().impl_;
    if (--impl.activationDepth > 0) return;
    auto pending = std::move(impl.deferredActivation);
    impl.deferredActivation.clear();
    std::unordered_set<uint32_t> seen;
    for (auto& h : pending) {
        GameObject* go = h.get();
        if (!go || !seen.insert(go->GetInstanceID().index).second) continue;
        if (go->activeInHierarchy()) Runtime::Get().OnObjectActivated(go);
    }
}

void Runtime::ForEachObject(const std::function<bool(GameObject*)>& fn) const {
    // Index loop: fn may create objects (they are visited too); the list is not closed up
    // during the walk, so an object deleted by fn only leaves a hole behind.
    ++impl_->objectWalks;
    for (size_t i = 0; i < impl_->objects.size(); ++i) {
        GameObject* go = impl_->objects[i].get();
        if (go && !fn(go)) break;
    }
    --impl_->objectWalks;
}

void Runtime::QueueDestroy(Object* object, float delay) {
    if (!object) return;
    impl_->destroyQueue.push_back({object->GetInstanceID(), Time::time() + std::max(0.0f, delay)});
    if (delay <= 0.0f) {
        // Mark at once so loops and finds skip what is already on its way out.
        object->destroying_ = true;
        if (auto* go = dynamic_cast<GameObject*>(object)) {
            std::function<void(Transform*)> mark = [&](Transform* t) {
                t->gameObject()->destroying_ = true;
                for (int i = 0; i < t->childCount(); ++i) mark(t->GetChild(i));
            };
            mark(go->transform());
        }
    }
}

namespace {
void CollectSubtree(Transform* t, std::vector<GameObject*>& out) {
    out.push_back(t->gameObject());
    for (int i = 0; i < t->childCount(); ++i) CollectSubtree(t->GetChild(i), out);
}
}  // namespace

void Runtime::DestroyNow(Object* object) {
    if (!object) return;
    auto& impl = *impl_;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Everything here is in the size of the subtree: no walk over the world's objects.
        std::vector<GameObject*> subtree;
        CollectSubtree(go->transform(), subtree);
        for (GameObject* g : subtree) {
            g->destroying_ = true;
            StopRoutinesOfObject(g);
        }
        // OnDisable then OnDestroy, parents before children.
        for (GameObject* g : subtree)
            for (auto& c : g->components_)
                if (c->enabledCalled_) { c->enabledCalled_ = false; c->OnDisable(); }
        for (GameObject* g : subtree)
            for (auto& c : g->components_)
                if (c->awoken_) { c->awoken_ = false; c->OnDestroy(); }
        go->transform()->SetParent(nullptr, false);
        for (GameObject* g : subtree) {
            for (auto& c : g->components_) UnregisterComponent(c.get());
            // Children are owned through the object list too; break their links first so
            // the transforms' destructors see a consistent tree.
            g->transform()->parent_ = nullptr;
            g->transform()->children_.clear();
        }
        for (GameObject* g : subtree) impl.RemoveObject(g);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        GameObject* go = c->gameObject();
        if (c == go->transform()) {
            Log::Line("Destroying a Transform is not allowed; destroy its GameObject instead");
            return;
        }
        StopAllRoutines(c, true);
        if (c->enabledCalled_) { c->enabledCalled_ = false; c->OnDisable(); }
        if (c->awoken_) { c->awoken_ = false; c->OnDestroy(); }
        UnregisterComponent(c);
        auto& comps = go->components_;
        for (auto it = comps.begin(); it != comps.end(); ++it)
            if (it->get() == c) { comps.erase(it); break; }
        detail::StructureChanged();
    }
}

void Runtime::DestroySceneObjects(int scene) {
    std::vector<Handle<GameObject>> roots;
    for (auto& o : impl_->objects)
        if (o && o->scene_ == scene && !o->transform()->parent()) roots.emplace_back(o.get());
    for (auto& h : roots)
        if (GameObject* go = h.get()) DestroyNow(go);
}

// ---- routines ----------------------------------------------------------------------------

namespace {
// The innermost routine of a chain of nested awaits.
Routine::handle_type Leaf(Routine::handle_type h) {
    while (h.promise().wait.kind == RoutineWait::Kind::Child && h.promise().child && !h.promise().child.done())
        h = h.promise().child;
    return h;
}

bool Ready(const RoutineWait& w, uint64_t frame) {
    if (frame <= w.frame && w.kind != RoutineWait::Kind::None) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::Child: return true;
        case RoutineWait::Kind::GameTime: return Time::time() >= w.until - 1e-9;
        case RoutineWait::Kind::RealTime: return Time::realtimeSinceStartup() >= w.until - 1e-9;
        case RoutineWait::Kind::Until: return !w.predicate || w.predicate();
    }
    return true;
}
}  // namespace

RoutineHandle Runtime::StartRoutine(Component* owner, std::string name, Routine routine, bool isInvoke) {
    if (!owner || !routine.valid()) return {};
    if (!owner->gameObject()->activeInHierarchy() || owner->IsDestroying()) {
        Log::Line("Coroutine couldn't be started because the game object '" + owner->gameObject()->name +
                  "' is inactive!");
        return {};
    }
    RoutineEntry e;
    e.id = impl_->nextRoutineId++;
    e.owner = owner;
    e.ownerRaw = owner;
    e.ownerObject = owner->gameObject();
    e.name = std::move(name);
    e.isInvoke = isInvoke;
    e.top = routine.Release();
    uint64_t id = e.id;
    impl_->routines.push_back(std::move(e));
    ++owner->gameObject()->liveRoutines_;
    // Run to the first wait now. The entry is found again by index: the routine may
    // start others, which are appended after it.
    const size_t index = impl_->routines.size() - 1;
    impl_->routines[index].running = true;
    auto top = impl_->routines[index].top;
    top.resume();
    RoutineEntry& entry = impl_->routines[index];
    entry.running = false;
    if (top.done()) Impl::Stop(entry);
    return entry.stopped ? RoutineHandle{} : RoutineHandle{id};
}

void Runtime::StopRoutine(RoutineHandle handle) {
    for (auto& r : impl_->routines)
        if (r.id == handle.id) Impl::Stop(r);
}

void Runtime::StopRoutines(const Component* owner, std::string_view name, bool isInvoke) {
    if (!Impl::MayRunRoutines(owner)) return;
    for (auto& r : impl_->routines)
        if (r.ownerRaw == owner && r.name == name && r.isInvoke == isInvoke) Impl::Stop(r);
}

void Runtime::StopAllRoutines(const Component* owner, bool includeInvokes) {
    if (!Impl::MayRunRoutines(owner)) return;
    for (auto& r : impl_->routines)
        if (r.ownerRaw == owner && (includeInvokes || !r.isInvoke)) Impl::Stop(r);
}

void Runtime::StopRoutinesOfObject(const GameObject* object) {
    // Most objects run no routine: destroying them never walks the routine list.
    for (auto& r : impl_->routines) {
        if (object->liveRoutines_ == 0) return;
        if (r.ownerObject == object) Impl::Stop(r);
    }
}

bool Runtime::HasRoutine(const Component* owner, std::string_view name, bool isInvoke) const {
    if (!Impl::MayRunRoutines(owner)) return false;
    for (auto& r : impl_->routines)
        if (!r.stopped && r.ownerRaw == owner && r.name == name && r.isInvoke == isInvoke) return true;
    return false;
}

namespace {
void DestroyFinished(std::vector<RoutineEntry>& routines) {
    // Frames are destroyed only when no routine is running, so a routine that stops
    // itself (or its owner) is never freed under its own feet.
    for (auto& r : routines)
        if (r.stopped && !r.running && r.top) {
            r.top.destroy();
            r.top = {};
        }
    routines.erase(std::remove_if(routines.begin(), routines.end(), [](const RoutineEntry& r) { return !r.top; }),
                   routines.end());
}
}  // namespace

// ---- the frame ---------------------------------------------------------------------------

namespace {
// A system that joins during a frame takes part from the next one (Install), so the
// list is walked in place: no copy, no allocation in an idle frame.
template <class Fn>
void ForSystems(const std::vector<System*>& systems, Fn&& fn) {
    for (size_t i = 0; i < systems.size(); ++i) fn(systems[i]);
}

template <class Fn>
void ForPhase(ComponentList<Component>& list, Fn&& fn) {
    // Components joining during the walk wait for the next one, and none is updated
    // before its Start has run.
    list.ForEach([&](Component* c) {
        if (c->hasStarted() && !c->IsDestroying() && c->isActiveAndEnabled()) fn(c);
    });
}
}  // namespace

void Runtime::Step(float unscaledDeltaTime) {
    auto& impl = *impl_;
    auto& t = Time::S();
    ++frame_;
    t.frameCount = frame_;
    t.unscaledDeltaTime = unscaledDeltaTime;
    t.deltaTime = std::min(unscaledDeltaTime * t.timeScale, t.maximumDeltaTime);
    t.smoothDeltaTime = t.frameCount <= 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;
    t.time += t.deltaTime;
    t.unscaledTime += unscaledDeltaTime;
    t.realtime += unscaledDeltaTime;

    impl.inFrame = true;
    ForSystems(impl.systems, [&](System* s) { s->BeginFrame(); });

    auto runStarts = [&] {
        // Start may create components that must start too: repeat until settled.
        for (int guard = 0; guard < 16 && !impl.pendingStart.empty(); ++guard) {
            auto pending = std::move(impl.pendingStart);
            impl.pendingStart.clear();
            std::vector<Handle<Component>> keep;
            for (auto& h : pending) {
                Component* c = h.get();
                if (!c || c->started_) continue;
                if (c->IsDestroying() || !c->isActiveAndEnabled() || !c->awoken_) {
                    keep.push_back(h);
                    continue;
                }
                c->started_ = true;
                c->Start();
            }
            bool more = !impl.pendingStart.empty();
            for (auto& h : keep) impl.pendingStart.push_back(h);
            if (!more) break;
        }
    };

    runStarts();

    // Fixed steps on scaled time.
    t.accumulator += t.deltaTime;
    const float frameDelta = t.deltaTime;
    while (t.fixedDeltaTime > 0 && t.accumulator + 1e-6f >= t.fixedDeltaTime) {
        t.accumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixed = true;
        t.deltaTime = t.fixedDeltaTime;
        ForPhase(impl.phaseLists[0], [](Component* c) { c->FixedUpdate(); });
        ForSystems(impl.systems, [&](System* s) { s->FixedStep(t.fixedDeltaTime); });
        t.inFixed = false;
        t.deltaTime = frameDelta;
    }
    if (t.accumulator < 0) t.accumulator = 0;

    runStarts();
    ForPhase(impl.phaseLists[1], [](Component* c) { c->Update(); });

    // Routines: each resumes at most once a frame. Entries are reached by index: a
    // resumed routine may start others (appended, so earlier indices stay put) and
    // nothing is erased until the walk ends.
    {
        const size_t n = impl.routines.size();
        for (size_t i = 0; i < n; ++i) {
            RoutineEntry* e = &impl.routines[i];
            if (e->stopped) continue;
            if (!e->owner || !e->owner->gameObject()->activeInHierarchy()) {
                Impl::Stop(*e);
                continue;
            }
            Routine::handle_type leaf = Leaf(e->top);
            if (!Ready(leaf.promise().wait, frame_)) continue;
            e->running = true;
            auto top = e->top;
            leaf.resume();
            e = &impl.routines[i];
            e->running = false;
            if (top.done()) Impl::Stop(*e);
        }
        DestroyFinished(impl.routines);
    }

    SceneManager::AdvanceAsync();
    ForSystems(impl.systems, [&](System* s) { s->Update(); });
    ForPhase(impl.phaseLists[2], [](Component* c) { c->LateUpdate(); });
    ForSystems(impl.systems, [&](System* s) { s->LateUpdate(); });
    ForSystems(impl.systems, [&](System* s) { s->Render(); });

    // Destruction queue.
    {
        auto queue = std::move(impl.destroyQueue);
        impl.destroyQueue.clear();
        for (auto& d : queue) {
            if (d.at > t.time + 1e-9) {
                impl.destroyQueue.push_back(d);
                continue;
            }
            if (Object* o = Object::Resolve(d.id)) DestroyNow(o);
        }
        DestroyFinished(impl.routines);
    }

    SceneManager::ApplyPending();
    ForSystems(impl.systems, [&](System* s) { s->EndFrame(); });
    impl.inFrame = false;
    if (!impl.joiningSystems.empty()) {
        for (System* sys : impl.joiningSystems) impl.systems.push_back(sys);
        impl.joiningSystems.clear();
        impl.SortSystems();
    }
}

void Runtime::Reset() {
    Runtime& rt = Get();
    auto& impl = *rt.impl_;
    for (auto& r : impl.routines) r.stopped = true;
    DestroyFinished(impl.routines);
    for (System* s : impl.systems) s->OnReset();
    // Delete roots and their subtrees; callbacks run as in a scene unload.
    std::vector<Handle<GameObject>> roots;
    for (auto& o : impl.objects)
        if (o && !o->transform()->parent()) roots.emplace_back(o.get());
    for (auto& h : roots)
        if (GameObject* go = h.get()) rt.DestroyNow(go);
    impl.objects.clear();
    impl.objectHoles = 0;
    for (auto& list : impl.phaseLists) list.Clear();
    impl.pendingStart.clear();
    impl.destroyQueue.clear();
    impl.deferredActivation.clear();
    impl.activationDepth = 0;
    rt.frame_ = 0;
    rt.quitRequested_ = false;
    rt.exitCode_ = 0;
    Time::S() = Time::State{};
    SceneManager::Reset();
}

}  // namespace eng
