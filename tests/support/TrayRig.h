#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/TemplateRef.h"
#include "game/controls/TowerBox.h"

// Pieces of the persistent game objects that the level and controls tests build in code.
namespace qv::test {

// An object that survives level loads, as the game scene's objects do.
inline GameObject* PersistentObject(const std::string& name) {
    GameObject* o = GameObject::Create(name);
    Object::DontDestroyOnLoad(o);
    return o;
}

// A tray box showing one of seven test sprites per tower type.
inline TemplateRef TrayBoxTemplate(std::array<Sprite, 7>& sprites) {
    auto box = std::make_shared<ObjectTemplate>();
    box->name = "Box";
    box->components.push_back({"SpriteRenderer",
                               [](GameObject& o) -> Component* { return o.AddComponent<SpriteRenderer>(); }, {}});
    auto* s = &sprites;
    box->components.push_back({"TowerBox", [s](GameObject& o) -> Component* {
                                   TowerBox* b = o.AddComponent<TowerBox>();
                                   b->towerArc_0 = &(*s)[0];
                                   b->towerUp_1 = &(*s)[1];
                                   b->towerSide_2 = &(*s)[2];
                                   b->towerHorizontal_3 = &(*s)[3];
                                   b->towerVertical_4 = &(*s)[4];
                                   b->towerBomb_5 = &(*s)[5];
                                   b->towerHouse_6 = &(*s)[6];
                                   return b;
                               }, {}});
    return box;
}

} // namespace qv::test
