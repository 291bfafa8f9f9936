#include "gui/controls/GridServices.h"

namespace {
bool gLayoutsActive = false;
}

TGridServices& GridServices() {
  static TGridServices services;
  return services;
}

bool GridLayoutsActive() { return gLayoutsActive; }
void SetGridLayoutsActive(bool Value) { gLayoutsActive = Value; }
