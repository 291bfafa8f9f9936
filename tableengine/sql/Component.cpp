/*
 * Keeps ownership and free notices between components consistent: an owner deletes what it owns,
 * and free notifications are recorded on both sides so that neither keeps a pointer to a component
 * that is gone. Destruction sends the free notices first, then deletes the owned components, and
 * leaves the owner last.
 */
#include "tableengine/sql/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : fOwner(owner) {
  if (fOwner) fOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  fDestroying = true;
  // A copy is walked because RemoveFreeNotification erases from fFreeNotifies during the loop.
  const std::vector<TComponent*> notifies = fFreeNotifies;
  for (TComponent* other : notifies) {
    other->RemoveFreeNotification(this);
    other->Notification(this, false);
  }
  FreeOwnedComponents();
  if (fOwner) fOwner->RemoveComponent(this);
}

// Each deleted component takes itself off fComponents through RemoveComponent, which is what ends
// the loop.
void TComponent::FreeOwnedComponents() {
  while (!fComponents.empty()) delete fComponents.back();
}

void TComponent::SetName(const QString& name) {
  if (fName == name) return;
  fName = name;
  NameChanged();
}

void TComponent::EndLoading() {
  fLoading = false;
  Loaded();
}

void TComponent::FreeNotification(TComponent* other) {
  if (!other || other == this) return;
  if (std::find(other->fFreeNotifies.begin(), other->fFreeNotifies.end(), this) == other->fFreeNotifies.end())
    other->fFreeNotifies.push_back(this);
  if (std::find(fFreeNotifies.begin(), fFreeNotifies.end(), other) == fFreeNotifies.end())
    fFreeNotifies.push_back(other);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  if (!other) return;
  std::erase(fFreeNotifies, other);
  std::erase(other->fFreeNotifies, this);
}

void TComponent::InsertComponent(TComponent* component) {
  fComponents.push_back(component);
  for (TComponent* c : fComponents)
    if (c != component) c->Notification(component, true);
}

void TComponent::RemoveComponent(TComponent* component) {
  std::erase(fComponents, component);
  component->fOwner = nullptr;
  for (TComponent* c : fComponents) c->Notification(component, false);
}
