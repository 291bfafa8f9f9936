#pragma once

#include <QString>

// A Yes/No question through the user-message routine; true on Yes.
bool UserConfirms(const QString& Text);
// A warning through the user-message routine; always false.
bool RefuseWith(const QString& Text);
