#pragma once

#include <QString>

// An e-mail address with its display name, passed by value. The display form
// is the name, a blank and the e-mail in angle brackets.
struct TSmtpAddress {
  QString Name;   // display name, may be empty
  QString Email;  // the bare address without brackets; may hold personalization fields
};
