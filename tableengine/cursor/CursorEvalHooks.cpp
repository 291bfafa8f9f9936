#include "tableengine/cursor/CursorEvalHooks.h"

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/storage/ExpEvalHooks.h"

const TExpEvalHooks& CursorEvalHooks() {
  static const TExpEvalHooks hooks = [] {
    TExpEvalHooks made;
    made.LastAutoIncValue = [](void* source) -> int64_t {
      return static_cast<TDataCursor*>(source)->GetLastAutoIncValue();
    };
    return made;
  }();
  return hooks;
}
