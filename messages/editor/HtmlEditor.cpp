/*
 * Keeps the program's one factory for HTML controls in a file-level hook. CreateHtmlEditor hands
 * it the parent, or gives nullptr when no factory is provided, so callers must check the result.
 */
#include "messages/editor/HtmlEditor.h"

#include "foundation/ServiceRegistry.h"

namespace {
TServiceHook<IHtmlEditor*(QWidget*)> gFactory{"SetHtmlEditorFactoryHook", "the HTML editing control"};
TServiceHook<IHtmlEditor*(QWidget*)>& Factory() { return gFactory; }
}  // namespace

void SetHtmlEditorFactoryHook(THtmlEditorFactory NewFactory) { Factory().Set(std::move(NewFactory)); }

bool HtmlEditorFactoryInstalled() { return Factory().Installed(); }

IHtmlEditor* CreateHtmlEditor(QWidget* Parent) { return Factory().Provided() ? Factory()(Parent) : nullptr; }
