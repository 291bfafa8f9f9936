#pragma once

#include <QString>
#include <vector>

// The small component base the engine components stand on: a name, an owner
// that frees the components it owns, the owner's list of components with
// insert and remove notifications, and the flag that is set while the
// properties are being read from a stored form.
class TComponent {
public:
  explicit TComponent(TComponent* owner = nullptr);
  // Frees the owned components, last first, after leaving the owner.
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return fOwner; }
  const QString& Name() const { return fName; }
  void SetName(const QString& name);
  const std::vector<TComponent*>& Components() const { return fComponents; }

  // True between BeginLoading and EndLoading.
  bool Loading() const { return fLoading; }
  bool Destroying() const { return fDestroying; }
  void BeginLoading() { fLoading = true; }
  // Clears the loading flag and calls Loaded.
  void EndLoading();

protected:
  // After the properties were read from a stored form.
  virtual void Loaded() {}
  // A component was inserted into or removed from this owner, or a
  // component this one asked notices of is being removed.
  virtual void Notification(TComponent* /*component*/, bool /*inserted*/) {}
  // The name changed.
  virtual void NameChanged() {}
  // Asks a notice when the other component is destroyed.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);
  // Marks the component as being destroyed; a descendant's destructor calls
  // it before its own teardown.
  void MarkDestroying() { fDestroying = true; }
  // Frees the owned components now, last first (a descendant whose owned
  // components call back into it frees them in its own destructor).
  void FreeOwnedComponents();

private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* fOwner;
  QString fName;
  std::vector<TComponent*> fComponents;     // owned, in order of insertion
  std::vector<TComponent*> fFreeNotifies;   // told when this one goes
  bool fLoading = false;
  bool fDestroying = false;
};
