#pragma once

#include <QString>

#include <functional>

#include "platform/MailClient.h"

// The system's table of automation classes, for the mail client: a factory
// per class name ("Outlook.Application"), and the running instance of each.
// A versioned name ("Outlook.Application.16") falls back to the class of the
// name without its number. Class names compare without case. Main thread only.

using TMailClientFactory = std::function<PMailClient()>;

// Registers the factory of a class; an empty factory removes the class (and
// forgets its running instance).
void RegisterMailClientClass(const QString& ClassName, TMailClientFactory Factory);
bool MailClientClassRegistered(const QString& ClassName);
// The running instance of the class; null when none runs. Raises
// EMailClientError "Invalid class string" for a class without a factory.
PMailClient GetActiveMailClient(const QString& ClassName);
// Starts an instance, which becomes the running one. Raises EMailClientError
// "Invalid class string" for a class without a factory, or what the factory
// raises.
PMailClient CreateMailClient(const QString& ClassName);
// Forgets the running instance of the class.
void ReleaseActiveMailClient(const QString& ClassName);
