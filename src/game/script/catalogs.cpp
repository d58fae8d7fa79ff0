/*
 * Holds the installed catalogue pointer; null falls back to an empty FixedCatalogs, so
 * CurrentCatalogs always has an object.
 */
#include "game/script/catalogs.h"

namespace game::script {
namespace {

const FixedCatalogs kEmptyCatalogs;
const Catalogs* current = &kEmptyCatalogs;

}  // namespace

const Catalogs& CurrentCatalogs() { return *current; }

void SetCatalogs(const Catalogs* c) { current = c ? c : &kEmptyCatalogs; }

}  // namespace game::script
