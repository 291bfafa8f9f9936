#include "foundation/UserMessages.h"

#include "foundation/ServiceRegistry.h"

namespace {

TServiceHook<TMessageAnswer(TMessageKind, const QString&, TMessageButtons, QWidget*)> gHook{"SetUserMessageHook",
                                                                                             "the message boxes"};

}  // namespace

TMessageAnswer CautiousAnswer(TMessageButtons buttons) {
  switch (buttons) {
    case TMessageButtons::OKCancel:
    case TMessageButtons::YesNoCancel: return TMessageAnswer::Cancel;
    case TMessageButtons::YesNo:
    case TMessageButtons::YesNoAll: return TMessageAnswer::No;
    default: return TMessageAnswer::OK;
  }
}

TMessageAnswer ShowUserMessage(TMessageKind kind, const QString& text, TMessageButtons buttons, QWidget* parent) {
  if (gHook.Provided()) return gHook(kind, text, buttons, parent);
  qWarning("%s", qUtf8Printable(text));
  return CautiousAnswer(buttons);
}

void SetUserMessageHook(TUserMessageHook hook) { gHook.Set(std::move(hook)); }
