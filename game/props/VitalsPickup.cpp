/*
 * Handles the "PickUpItem" message for the pickups. The shared handler finds the player, calls the
 * subclass hook Feed to lower hunger or thirst, heals, plays the clip and destroys the object. The
 * Reflect functions register each concrete pickup's fields, inherited ones included.
 */
#include "game/props/VitalsPickup.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "game/player/FPSPlayer.h"

using namespace eng;

// Returns true once the message name matches, even when no player is found or the pickup is
// already being destroyed; then nothing is fed or healed.
bool VitalsPickup::OnMessage(std::string_view message, const std::any& argument) {
    if (message != "PickUpItem") return false;
    // The argument must hold exactly a GameObject*; with another type any_cast gives null.
    auto* const* who = std::any_cast<GameObject*>(&argument);
    FPSPlayer* player = who && *who ? (*who)->GetComponent<FPSPlayer>() : nullptr;
    if (!player || gameObject()->IsDestroying()) return true;
    Feed(*player);
    if (healthToAdd > 0.0f) player->HealPlayer(healthToAdd, false);
    if (pickupSound)
        if (auto* source = player->GetComponent<AudioSource>()) source->PlayOneShot(pickupSound);
    Destroy(gameObject());
    return true;
}

// The sign is flipped: the default 30 becomes UpdateHunger(-30).
void FoodPickup::Feed(FPSPlayer& player) { player.UpdateHunger(-hungerToRemove); }
void DrinkPickup::Feed(FPSPlayer& player) { player.UpdateThirst(-thirstToRemove); }

void HealthPickup::Reflect(TypeBuilder<HealthPickup>& t) {
    // The casts turn base-class member pointers into HealthPickup ones, the class this builder
    // describes.
    t.Field("healthToAdd", static_cast<float HealthPickup::*>(&VitalsPickup::healthToAdd)).Field("pickupSound", static_cast<AudioClip* HealthPickup::*>(&VitalsPickup::pickupSound));
}
void FoodPickup::Reflect(TypeBuilder<FoodPickup>& t) {
    t.Field("healthToAdd", static_cast<float FoodPickup::*>(&VitalsPickup::healthToAdd))
        .Field("hungerToRemove", &FoodPickup::hungerToRemove)
        .Field("pickupSound", static_cast<AudioClip* FoodPickup::*>(&VitalsPickup::pickupSound));
}
void DrinkPickup::Reflect(TypeBuilder<DrinkPickup>& t) {
    t.Field("healthToAdd", static_cast<float DrinkPickup::*>(&VitalsPickup::healthToAdd))
        .Field("thirstToRemove", &DrinkPickup::thirstToRemove)
        .Field("pickupSound", static_cast<AudioClip* DrinkPickup::*>(&VitalsPickup::pickupSound));
}
