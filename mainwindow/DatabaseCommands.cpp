#include "mainwindow/DatabaseCommands.h"

#include <QAction>
#include <QWidget>

#include "mainwindow/MailingListDataModule.h"
#include "memberdb/dmML.h"
#include "memberdb/forms/dlgDBProperties.h"

namespace {

TdmML* OpenModule() { return dmML() ? dmML()->MemberDatabase() : nullptr; }

QAction* AddCommand(QWidget& Window, const char* Name, const QString& Text, const QKeySequence& Keys,
                    void (*Command)(TdmML&)) {
  auto* action = new QAction(Text, &Window);
  action->setObjectName(Name);
  action->setShortcut(Keys);
  action->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(action, &QAction::triggered, &Window, [Command] {
    if (TdmML* db = OpenModule()) Command(*db);
  });
  Window.addAction(action);
  return action;
}

}  // namespace

QList<QAction*> InstallDatabaseCommands(QWidget& Window) {
  return {
      AddCommand(Window, "actNewDatabase", QStringLiteral("New Mailing List..."), QKeySequence::New,
                 [](TdmML& db) { db.NewDatabase(); }),
      AddCommand(Window, "actOpenDatabase", QStringLiteral("Open Mailing List..."), QKeySequence::Open,
                 [](TdmML& db) { db.PromptOpenExistingDatabase(); }),
      AddCommand(Window, "actDatabaseProperties", QStringLiteral("Mailing List Properties..."),
                 QKeySequence(Qt::ALT | Qt::Key_Return), [](TdmML& db) {
                   if (db.DatabaseOpen) RunDBPropertiesCommand(db);
                 }),
  };
}
