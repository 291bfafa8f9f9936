/*
 * Creates the process-wide formats on the first call and shares that object.
 */
#include "tableengine/storage/FormatSettings.h"

TEngineFormatSettings& ProcessFormatSettings() {
  static TEngineFormatSettings settings;
  return settings;
}
