/*
 * Turns a "Die" message into one counted death: OnMessage calls Die, which sets dead before it
 * hides the object and reports to LevelController, so repeats count nothing.
 */
#include "game/mission/PlaceholderEnemy.h"

#include "engine/content/FieldCodecs.h"
#include "game/mission/LevelController.h"

void PlaceholderEnemy::Reflect(eng::TypeBuilder<PlaceholderEnemy>& t) { t.Field("dead", &PlaceholderEnemy::dead); }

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
