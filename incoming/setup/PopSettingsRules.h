#pragma once

#include <QString>
#include <QStringList>

#include "foundation/ServerSettings.h"

// The encryption choices of the POP settings, in list order.
enum class TPopEncryption : int { None = 0, SSL = 1, TLS = 2, Auto = 3 };

// The texts of the encryption list: "None", "SSL", "TLS", "Auto".
QStringList PopEncryptionNames();
// The list entry of a stored SSLMethod (0 None, 3 SSL, 4 TLS, 2 Auto; any other None).
TPopEncryption PopEncryptionOf(int SSLMethod);
int SSLMethodOf(TPopEncryption Encryption);
// The port after the user picked Encryption: 110 becomes 995 with
// encryption, 995 becomes 110 without; other ports stay.
int PortAfterEncryptionChange(TPopEncryption Encryption, int Port);
// The password may travel without encryption only to a loopback server.
bool PopHostNeedsEncryption(const QString& Host);

// The checks of a set of POP settings before they are kept; questions and
// warnings go through the user-message routine. False when the user wants to
// correct them. The server name is taken trimmed.
bool CheckPopSettings(const TPopSettings& Settings, bool AllowEmptyHost);

// A time-out in seconds the POP connection uses (values below 5 give 30).
int EffectivePopTimeOut(int Seconds);
