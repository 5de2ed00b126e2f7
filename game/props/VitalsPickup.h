#pragma once
// Health, food and drink pickups: objects tagged "Usable" that the player picks up with
// the use control ("PickUpItem" with the player object). Each plays its sound at the
// player and is gone.
//
//   HealthPickup   heals healthToAdd
//   FoodPickup     feeds hungerToRemove (and heals healthToAdd, 0 by default)
//   DrinkPickup    quenches thirstToRemove (and heals healthToAdd)
#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

class FPSPlayer;

class VitalsPickup : public eng::Component {
public:
    float healthToAdd = 0.0f;
    eng::AudioClip* pickupSound = nullptr;

    bool OnMessage(std::string_view message, const std::any& argument) override;

protected:
    virtual void Feed(FPSPlayer& player) = 0;
};

class HealthPickup : public VitalsPickup {
public:
    HealthPickup() { healthToAdd = 25.0f; }
    static void Reflect(eng::TypeBuilder<HealthPickup>& t);

protected:
    void Feed(FPSPlayer&) override {}
};

class FoodPickup : public VitalsPickup {
public:
    float hungerToRemove = 30.0f;
    static void Reflect(eng::TypeBuilder<FoodPickup>& t);

protected:
    void Feed(FPSPlayer& player) override;
};

class DrinkPickup : public VitalsPickup {
public:
    float thirstToRemove = 30.0f;
    static void Reflect(eng::TypeBuilder<DrinkPickup>& t);

protected:
    void Feed(FPSPlayer& player) override;
};
