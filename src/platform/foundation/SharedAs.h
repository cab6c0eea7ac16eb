// An object's own shared owner seen as one of its classes or interfaces: how a screen hands itself
// to a dialog, a timer or a sensor as their delegate, keeping itself alive as the platform does.
#pragma once
#include <memory>

template <class T, class Self>
std::shared_ptr<T> sharedAs(Self* self) {
  return std::shared_ptr<T>(self->shared_from_this(), static_cast<T*>(self));
}
