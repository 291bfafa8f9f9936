#pragma once

#include "mainwindow/MemberPropertyAccess.h"

// The value cells of the panel layout's All Fields grid: one row per
// property, found by the property number kept as the row's object.
class TPropertyCells {
public:
  virtual ~TPropertyCells() = default;
  // The row of property N; with Add a missing row is appended. -1 none.
  virtual int FindPropertyRow(int N, bool Add) = 0;
  virtual void RemovePropertyRow(int N) = 0;
  virtual QString CellText(int Row) const = 0;
  virtual void SetCellText(int Row, const QString& Text) = 0;
};

// The properties in the panel layout: text in the value cells.
class TPanelPropertyAccess : public TMemberPropertyAccess {
public:
  // Both must outlive the access layer.
  TPanelPropertyAccess(TPropertyCells& Cells, const TMemberPropertyContext& Context)
      : fCells(Cells), fContext(Context) {}

  QString GetTextProperty(int N) override;
  void SetTextProperty(int N, const QString& Text) override;
  bool GetBoolProperty(int N) override;
  void SetBoolProperty(int N, bool Value) override;
  TDateTime GetDateProperty(int N) override;
  void SetDateProperty(int N, TDateTime Value) override;
  int GetIntProperty(int N) override;
  void SetIntProperty(int N, int Value) override;

private:
  QString Cell(int N);
  void SetCell(int N, const QString& Text);
  // A stored Boolean cell; an invalid text shows Caption's message and
  // gives Stored.
  bool ReadBool(int N, const QString& Caption, bool Stored);

  TPropertyCells& fCells;
  const TMemberPropertyContext& fContext;
};
