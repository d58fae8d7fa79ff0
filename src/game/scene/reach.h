#pragma once
// What a go-to needs before it is taken: a scene of that name, and the files
// the scene will load for a language. yorie-lint asks this for every go-to
// of every script, so a missing file is found before a player reaches it.
#include <string>
#include <string_view>

#include "base/errors.h"

namespace game::scene {

// Errors: "no such scene: <name> <id>" for a name that is no scene of the
// game; otherwise "failed to find resources of scene(<name> <id>): <cause>"
// (just "(<name>)" without an id)
// when the scene's script (basic, day, night), the credits (demoend) or the
// end card (exhibitionend) of lang is missing or unreadable.
util::Status CheckReachable(const std::string& name, const std::string& id, std::string_view lang);

}  // namespace game::scene
