#pragma once
// The shop's weapon list, content/weapons.json. Its order is the order of the weapon
// carousel and of the mission's purchasable weapons (shop index i is inventory slot i + 2),
// so a bad entry rejects the whole list rather than shifting the indices after it.
#include <string>
#include <vector>

#include "engine/content/Reflect.h"

struct WeaponInfo {
    std::string key;     // short name, also the display object's name
    std::string name;    // English
    std::string nameCh;  // Chinese
    int price = 0;       // coins
    // Bar fill fractions, 0..1.
    float Damage = 0, Accuracy = 0, FireRate = 0, Portablity = 0, Bullets = 0;
    std::string sprite;  // picture under content/textures shown in the shop
};

// Reads {"weapons": [ ... ]}; false with "weapons[i].field: what" on the first problem.
bool ParseWeaponList(const eng::Json& root, std::vector<WeaponInfo>& out, std::string& error);
// Loads and parses a file under content/; logs the problem and returns nothing when bad.
std::vector<WeaponInfo> LoadWeaponList(const std::string& relativePath);
