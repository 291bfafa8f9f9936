#include "messages/editor/EditorFrameRules.h"

bool MessageModifiedAfter(bool Value, bool HTMLMode, bool ControlCreated, bool IgnoreWindowRunning, bool Current) {
  if (!Value || !HTMLMode || (ControlCreated && !IgnoreWindowRunning)) return Value;
  return Current;
}

THostActionVisibility HostActionVisibility(bool HasPreview, bool HasSend, bool HasClose, bool ReadOnly) {
  THostActionVisibility v;
  v.Preview = HasPreview;
  v.SendHeader = v.SendScheduled = v.SendTestBatch = HasSend;
  v.SendTestNonBatch = !v.SendTestBatch && !ReadOnly;
  v.SaveChanges = HasClose;
  return v;
}
