#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "foundation/tests/TempFolderTest.h"
#include "messages/EditorSettings.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/testsupport/EditorSettingsFile.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"

// One editor frame on the QTextEdit control, its settings in a real
// settings file of the test's folder with the images folder beside it.
// The questions are answered from a queue (then the cautious answer) and
// their texts kept; the debug log is kept too.
class EditorWorkTest : public TempFolderTest {
protected:
  void SetUp() override {
    MakeDir("Images");
    MakeDir("Pics");
    settingsFile = std::make_unique<TEditorSettingsFile>(Path("Settings.ini"));
    settingsFile->Change([this](TEditorSettings& s) { s.Images.TemporaryImagesFolder = Path("Images"); });
    SetHtmlEditorFactoryHook([](QWidget* parent) { return new TTextEditHtmlEditor(parent); });
    SetDebugLogEntryHook([this](const QString& tag, const QString& text, bool) { log << tag + ": " + text; });
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons buttons, QWidget*) {
      asked << text;
      if (OnQuestion) OnQuestion(text);
      if (answers.empty()) return CautiousAnswer(buttons);
      const TMessageAnswer a = answers.front();
      answers.pop_front();
      return a;
    });
    TfraEditor::IgnoreModifiesMs = 0;
    host.resize(600, 400);
    subject = new QLineEdit(&host);
    frame = new TfraEditor(&host);
    frame->setGeometry(0, 30, 600, 370);
    frame->InitializeEditor(1, subject, events, 3);
  }
  void TearDown() override {
    delete frame;
    SetUserMessageHook({});
    SetHtmlEditorFactoryHook({});
    SetDebugLogEntryHook({});
    TfraEditor::IgnoreModifiesMs = 2700;
  }
  // Runs events until the control has loaded everything asked of it.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      if (!QTest::qWaitFor([this] { return frame->IsEditorReady(); }, 5000)) return;
      QTest::qWait(10);
    }
  }
  void Show(const QString& html) {
    frame->SetHTMLBody(html);
    Settle();
  }
  QString Picture(const QString& name, int w = 40, int h = 30) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    const QString path = Path(name);
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(image.save(path)) << name.toStdString();
    return path;
  }
  QString Source() const { return frame->HtmlControl()->Source(false); }
  QStringList ImagesFolderFiles() const { return QDir(Path("Images")).entryList(QDir::Files); }
  // Runs Work on the next modal dialog once it shows.
  template <typename T>
  void OnDialog(std::function<void(T*)> Work) {
    auto* timer = new QTimer(&host);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Work] {
      if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
        timer->stop();
        timer->deleteLater();
        Work(dialog);
      }
    });
    timer->start(20);
  }

  std::unique_ptr<TEditorSettingsFile> settingsFile;
  TfraEditor::TEvents events;
  std::deque<TMessageAnswer> answers;
  std::function<void(const QString&)> OnQuestion;
  QStringList asked;
  QStringList log;
  QWidget host;
  QLineEdit* subject = nullptr;
  TfraEditor* frame = nullptr;
};
