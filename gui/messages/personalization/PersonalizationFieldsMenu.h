#pragma once

#include <QStringList>

#include <functional>

#include "messages/editor/personalization/PersonalizationMenu.h"

class QAction;
class QMenu;

using TPersonalizationMenuClick = std::function<void(QAction* Item)>;
// Empties Menu and fills it with the field menu for Groups and List (the
// custom fields and the language from the program); field items carry the
// placeholder as hint and call OnField, command items carry their tag and
// call OnCommand.
void BuildPersonalizationFieldsMenu(QMenu* Menu, quint8 Groups, const QStringList& List, bool WithAttachItem,
                                    bool WithConditionalItem, TPersonalizationMenuClick OnField,
                                    TPersonalizationMenuClick OnCommand);
