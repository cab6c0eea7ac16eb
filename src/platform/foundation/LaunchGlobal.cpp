#include "foundation/LaunchGlobal.h"
#include <vector>

namespace {
std::vector<LaunchGlobalBase*>& all() {
  // Filled while the program's globals are constructed, before main.
  static std::vector<LaunchGlobalBase*> globals;
  return globals;
}
}  // namespace

LaunchGlobalBase::LaunchGlobalBase() { all().push_back(this); }

void LaunchGlobalBase::restartAll() {
  for (auto* global : all()) global->restart();
}
