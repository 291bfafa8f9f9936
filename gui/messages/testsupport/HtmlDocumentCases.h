#pragma once

#include <QList>
#include <QString>

#include <functional>

class IHtmlEditor;

// The document operations every HTML control must do alike: each case
// loads Html, runs Operate (when set) and checks the editor with EXPECTs.
struct THtmlDocumentCase {
  const char* Name;
  QString Html;
  std::function<void(IHtmlEditor&)> Operate;
  std::function<void(IHtmlEditor&)> Check;
};
const QList<THtmlDocumentCase>& HtmlDocumentCases();

// Waits (running events) until the editor's document is ready; false
// after TimeoutMs.
bool WaitForDocument(IHtmlEditor& Editor, int TimeoutMs = 30000);
// Loads Html and waits for it; false when it never becomes ready.
bool LoadAndWait(IHtmlEditor& Editor, const QString& Html);
// Runs one case on Editor (loads, operates, waits, checks).
void RunHtmlDocumentCase(IHtmlEditor& Editor, const THtmlDocumentCase& Case);
