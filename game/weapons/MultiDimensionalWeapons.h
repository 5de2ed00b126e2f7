#pragma once
// MultiDimensionalWeapons: one weapon of the player's third-person model, as the model's
// component keeps it per weapon number: the weapon in the hands (and a second one for a
// two-handed pair), the one slung on the back while another is drawn, and the points its
// muzzle flash, muzzle smoke and ejected shells come from. Data only.
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

struct MultiDimensionalWeapons {
    eng::Handle<eng::GameObject> weaponObject;
    eng::Handle<eng::GameObject> weaponObject2;
    eng::Handle<eng::GameObject> weaponObjectBack;
    eng::Handle<eng::MeshRenderer> muzzleFlashRenderer;
    eng::Handle<eng::Transform> muzzleSmokePos;
    eng::Handle<eng::Transform> shellEjectPos;
};
