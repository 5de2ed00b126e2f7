#pragma once
// A decal left by a shot: it stays `markDuration` seconds, fades out over `fadeDuration`
// and goes back to its pool entry (`objectPoolIndex`; -1 deactivates it instead). Each
// spawn starts it afresh at full colour.
#include "engine/core/Component.h"

namespace eng {
class MeshRenderer;
template <class C> class TypeBuilder;
}  // namespace eng

class BulletMark : public eng::Component {
public:
    float markDuration = 8.0f;
    float fadeDuration = 2.0f;
    int objectPoolIndex = -1;

    static void Reflect(eng::TypeBuilder<BulletMark>& t);
    BulletMark();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    eng::MeshRenderer* renderer_ = nullptr;  // on the same object: lives as long as this component
    float age_ = 0;
    float startAlpha_ = 1;
};
