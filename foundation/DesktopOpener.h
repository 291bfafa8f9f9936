#pragma once

#include <QUrl>

#include <functional>

// The desktop's opener: hands a document or an address to the program the
// desktop has chosen for it. The program installs the real one at start-up
// (InstallControlServices); without one nothing is opened, the missing
// service is logged once and the answer is false.

void SetDesktopOpenerHook(std::function<bool(const QUrl& Url)> Hook);
// True when the installed opener took Url.
bool OpenWithDesktop(const QUrl& Url);
