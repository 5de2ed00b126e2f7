#include "engine/tween/Shortcuts.h"

#include "engine/core/Transform.h"

namespace eng::tw {

// Every setter re-checks its own handle as well: the tween's target check already
// covers it, but a setter must never be the one to dereference a dead transform.

Tween Scale(Handle<Transform> t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }

Tween Scale(Handle<Transform> t, Vector3 to, float duration) {
    return Tween::To([t] { return t ? t->localScale() : Vector3::one(); },
                     [t](Vector3 v) { if (t) t->SetLocalScale(v); }, to, duration)
        .SetTarget(t);
}

Tween LocalMove(Handle<Transform> t, Vector3 to, float duration) {
    return Tween::To([t] { return t ? t->localPosition() : Vector3{}; },
                     [t](Vector3 v) { if (t) t->SetLocalPosition(v); }, to, duration)
        .SetTarget(t);
}

namespace {

Tween MoveAxis(Handle<Transform> t, int axis, float to, float duration) {
    return Tween::Float([t, axis] { return t ? t->localPosition()[axis] : 0.0f; },
                        [t, axis](float v) {
                            if (!t) return;
                            Vector3 p = t->localPosition();
                            p[axis] = v;
                            t->SetLocalPosition(p);
                        },
                        to, duration)
        .SetTarget(t);
}

}  // namespace

Tween LocalMoveX(Handle<Transform> t, float to, float duration) { return MoveAxis(t, 0, to, duration); }
Tween LocalMoveY(Handle<Transform> t, float to, float duration) { return MoveAxis(t, 1, to, duration); }
Tween LocalMoveZ(Handle<Transform> t, float to, float duration) { return MoveAxis(t, 2, to, duration); }

Tween LocalRotate(Handle<Transform> t, Vector3 eulerTo, float duration, bool shortestPath) {
    // The start angles are read back as [0, 360); for the short way round each one is
    // restated as the equivalent angle nearest its goal.
    auto getter = [t, eulerTo, shortestPath] {
        Vector3 e = t ? t->localEulerAngles() : Vector3{};
        if (shortestPath)
            for (int i = 0; i < 3; ++i) e[i] = eulerTo[i] - Mathf::DeltaAngle(e[i], eulerTo[i]);
        return e;
    };
    return Tween::To(getter, [t](Vector3 e) { if (t) t->SetLocalEulerAngles(e); }, eulerTo, duration)
        .SetTarget(t);
}

Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float toAlpha, float duration) {
    auto get = [getter] { return getter ? getter().a : 1.0f; };
    // Reads the colour at every step, so a tween on the rgb channels can run alongside.
    auto set = [getter, setter](float a) {
        if (!getter || !setter) return;
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return Tween::Float(get, set, toAlpha, duration);
}

}  // namespace eng::tw
