#include "mainwindow/SendTaskPropertiesHook.h"

#include <QLabel>

#include "foundation/ServiceRegistry.h"

namespace {
TServiceHook<TSendTaskPropertiesFrame(QWidget*)> gHook{"SetSendTaskPropertiesFrameHook",
                                                       "the send-task properties frame"};
}

void SetSendTaskPropertiesFrameHook(TSendTaskPropertiesFactory Hook) { gHook.Set(std::move(Hook)); }

TSendTaskPropertiesFrame CreateSendTaskPropertiesFrame(QWidget* Parent) {
  if (gHook.Provided()) {
    TSendTaskPropertiesFrame frame = gHook(Parent);
    if (frame.Widget) return frame;
  }
  TSendTaskPropertiesFrame placeholder;
  auto* label = new QLabel(QStringLiteral("The task properties are not built yet."), Parent);
  label->setObjectName(QStringLiteral("fraSendTaskProperties"));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  placeholder.Widget = label;
  return placeholder;
}
