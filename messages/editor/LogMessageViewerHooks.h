#pragma once

#include <QString>

#include <functional>

class QTabWidget;
class QToolButton;
class QWidget;

// The main window's services the sent-message viewer calls. A command whose
// service is not installed shows "This command is not available." (the
// missing service logged once) and does nothing else.

// E-mails the file with Text as the message's subject.
void SetEmailLogFileHook(std::function<void(const QString& FileName, const QString& Text)> Hook);
void EmailLogFile(QWidget* Parent, const QString& FileName, const QString& Text);
// The support request with the file attached.
void SetSendSupportRequestHook(std::function<void(const QString& FileName)> Hook);
void SendSupportRequest(QWidget* Parent, const QString& FileName);
// The member search for the field captioned Caption and Value; true when the search was shown.
void SetSearchForFieldValueHook(std::function<bool(const QString& Caption, const QString& Value)> Hook);
bool SearchForFieldValue(const QString& Caption, const QString& Value);
bool SearchForFieldValueAvailable();
// Makes sure the HTML control can start (default: nothing).
void SetCheckDHTMLAvailableHook(std::function<void()> Hook);
void CheckViewerDHTMLAvailable();
// The program's ribbon look for a ribbon window's pager and File button (default: Qt's own look).
void SetViewerRibbonAppearanceHook(std::function<void(QTabWidget* Pager, QToolButton* FileButton)> Hook);
void ApplyViewerRibbonAppearance(QTabWidget* Pager, QToolButton* FileButton);
