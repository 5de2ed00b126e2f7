#pragma once
// An enemy that only dies: it stands where a target's armed NPC will stand and, on the
// message "Die" (SendMessage, or the scenario verb `message`), leaves the street and counts
// its death through the mission's counting path, as an NPC's death does.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

class PlaceholderEnemy : public eng::Component {
public:
    bool dead = false;

    bool OnMessage(std::string_view message, const std::any& argument) override;
    void Die();

    static void Reflect(eng::TypeBuilder<PlaceholderEnemy>& t);
};
