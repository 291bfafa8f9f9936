#include "foundation/DesktopOpener.h"

#include "foundation/ServiceRegistry.h"

namespace {
TServiceHook<bool(const QUrl&)> gOpener{"SetDesktopOpenerHook", "the desktop's opener of documents and addresses"};
}  // namespace

void SetDesktopOpenerHook(std::function<bool(const QUrl& Url)> Hook) { gOpener.Set(std::move(Hook)); }

bool OpenWithDesktop(const QUrl& Url) { return gOpener.Provided() && gOpener(Url); }
