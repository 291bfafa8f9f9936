#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "tableengine/sql/FieldTypes.h"

// One named value handed to SQL or to a custom function.
struct TLORNEXParam {
  QString Name;
  TFieldType DataType = ftUnknown;
  QVariant Value;  // null for NULL
  bool IsNull() const { return Value.isNull(); }
};

// A collection of parameters, found by name without regard to case.
class TLORNEXParams {
public:
  TLORNEXParam& Add(const QString& name, TFieldType dataType, const QVariant& value) {
    fItems.push_back(std::make_unique<TLORNEXParam>(TLORNEXParam{name, dataType, value}));
    return *fItems.back();
  }
  int Count() const { return static_cast<int>(fItems.size()); }
  TLORNEXParam& operator[](int index) { return *fItems[static_cast<std::size_t>(index)]; }
  TLORNEXParam* FindParam(const QString& name) {
    for (auto& p : fItems)
      if (p->Name.compare(name, Qt::CaseInsensitive) == 0) return p.get();
    return nullptr;
  }
  void Clear() { fItems.clear(); }

private:
  std::vector<std::unique_ptr<TLORNEXParam>> fItems;
};
