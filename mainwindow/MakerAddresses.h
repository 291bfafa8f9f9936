#pragma once

#include <QString>

// The maker's addresses the help commands and the update check use: values
// of the program's registry key ("SOFTWARE\Vantrel\Quorvant"), empty until
// set. No address is built in.
enum class TMakerAddress { SupportPage, ForumPage, HomePage, SupportEmail, UpdateService };

// The registry value that holds the address ("SupportPageURL", ...).
QString MakerAddressValueName(TMakerAddress Which);
// The address as set, trimmed; '' when not set.
QString MakerAddress(TMakerAddress Which);
// The information that the address is not set, naming its value.
QString MakerAddressNotSetText(TMakerAddress Which);
// The program's registry key.
QString ProgramRegistryKey();
