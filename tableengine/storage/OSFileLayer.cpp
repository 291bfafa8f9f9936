/*
 * Hands out one shared system layer, built on the first call.
 */
#include "tableengine/storage/OSFileLayer.h"

std::shared_ptr<TOSFileLayer> SystemFileLayer() {
  static const std::shared_ptr<TOSFileLayer> layer = std::make_shared<TOSFileLayer>();
  return layer;
}
