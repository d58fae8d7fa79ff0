#pragma once
// What a go-to needs before it is taken: a scene of that name, and the files
// the scene will load for a language. yorie-lint asks this for every go-to
// of every script, so a missing file is found before a player reaches it.
#include <string>
#include <string_view>

#include "base/errors.h"
#include "game/savedata/savedata.h"

namespace game::scene {

// Errors: "no such scene: <name> <id>" for a name that is no scene of the
// game; otherwise "failed to find resources of scene(<name> <id>): <cause>"
// (just "(<name>)" without an id)
// when the scene's script (basic, day, night), the credits (demoend) or the
// end card (exhibitionend) of lang is missing or unreadable.
util::Status CheckReachable(const std::string& name, const std::string& id, std::string_view lang);

// Whether the scene a slot resumes can use what the slot holds, as the
// scenes read it: the day or night number as the game writes it, an
// inventory of items of the catalogue, survivors of the face catalogue (each
// one in the room has a place there), a player character of that catalogue,
// a gift target among the survivors, scold
// reasons of the catalogue, and backlog keys of the scene's pages and lines.
// The progress itself is checked by CheckReachable. The catalogues are
// loaded for lang when none are.
util::Status CheckPlayable(const savedata::Data& d, std::string_view lang);

}  // namespace game::scene
