#pragma once

#include <QString>
#include <functional>

#include "incoming/webforms/WebFormOptionsRules.h"

class QWidget;
class TdmML;
class TWebFormMapping;

// The web-form windows as the program opens them.

// The open database the windows read groups and custom fields from (null
// when none is open), and the schema-name-cache hook: a saved schema
// refreshes every schema combo.
void InstallWebFormWindowServices(std::function<TdmML*()> Database);

// "Web Form Message Formatting" over the schema SchemaName ('' or "Default
// Schema": the default one) in Mode; OK stores the schema (and in the
// general options the subject rules). True when OK was pressed.
bool EditWebFormSchema(TWebFormOptionsMode Mode, const QString& SchemaName, QWidget* Owner = nullptr);
// The same from the Options window: mode 0 over the processing schema.
bool EditWebFormOptions(QWidget* Owner = nullptr);
// "Web Form Creation Wizard" over Schema as it stands (saved or not).
void ShowWebFormWizard(TWebFormMapping& Schema, QWidget* Owner = nullptr);
// The wizard over the processing schema.
void ShowWebFormWizard(QWidget* Owner = nullptr);
