#pragma once

#include <functional>

class QWidget;

// The send-task properties frame TfraSendTaskProperties comes from the
// sending-task windows, which install its maker.
struct TSendTaskPropertiesFrame {
  QWidget* Widget = nullptr;  // made with the panel as its parent; freed with it
  // Shows the task of that index.
  std::function<void(int TaskIndex)> LoadTask;
};

using TSendTaskPropertiesFactory = std::function<TSendTaskPropertiesFrame(QWidget* Parent)>;

// Installs the maker; an empty one restores the placeholder.
void SetSendTaskPropertiesFrameHook(TSendTaskPropertiesFactory Hook);
// The frame made in Parent: the installed one, else a label saying the frame
// is not built yet (and the missing service logged).
TSendTaskPropertiesFrame CreateSendTaskPropertiesFrame(QWidget* Parent);
