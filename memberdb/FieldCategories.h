#pragma once

#include <QString>

// Whether a personalization field belongs to the field pickers' category
// ("Common Fields", "Acknowledgement Fields", "Address Fields", "Sending
// Fields", "Custom Fields", "Other Fields", "Advanced Fields"; "All
// Personalization Fields" holds every field). Names compare without regard
// to case; Title is a common field when TitleIsCommon, else another field.
bool IsFieldInCategory(const QString& FieldName, const QString& Category, bool TitleIsCommon);
