#pragma once
// Shortcuts for the usual tween targets. Each one targets what it animates, so the tween
// stops silently when that object is destroyed.
//
// Colour alpha, CanvasGroup alpha and slider values go through a getter/setter pair:
//   Tween::Float([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.0f, 0.2f).SetTarget(g)
//   tw::Fade([img] { return img->color; }, [img](Color c) { img->color = c; }, 0.0f, 0.2f).SetTarget(img)
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace eng {

class Transform;

namespace tw {

// localScale, uniform or per axis.
Tween Scale(Handle<Transform> t, float to, float duration);
Tween Scale(Handle<Transform> t, Vector3 to, float duration);

// localPosition, whole or one axis (the other axes stay free for other tweens).
Tween LocalMove(Handle<Transform> t, Vector3 to, float duration);
Tween LocalMoveX(Handle<Transform> t, float to, float duration);
Tween LocalMoveY(Handle<Transform> t, float to, float duration);
Tween LocalMoveZ(Handle<Transform> t, float to, float duration);

// localRotation as Euler degrees. shortestPath turns each axis the short way round;
// false plays the angles as written, so 0 -> 360 spins once.
Tween LocalRotate(Handle<Transform> t, Vector3 eulerTo, float duration, bool shortestPath = true);

// Only the alpha of a colour read and written through a getter/setter pair.
Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float toAlpha, float duration);

}  // namespace tw
}  // namespace eng
