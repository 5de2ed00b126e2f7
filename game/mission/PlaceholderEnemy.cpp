#include "game/mission/PlaceholderEnemy.h"

#include "game/mission/LevelController.h"

bool PlaceholderEnemy::OnMessage(std::string_view message, const std::any&) {
    if (message != "Die") return false;
    Die();
    return true;
}

// A second "Die" is no second death.
void PlaceholderEnemy::Die() {
    if (dead) return;
    dead = true;
    gameObject()->SetActive(false);
    LevelController::CountEnemyDeath();
}
