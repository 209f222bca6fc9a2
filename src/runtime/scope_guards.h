#pragma once

#include <type_traits>
#include <utility>

#include "runtime/unwindable.h"

namespace qv {

/// Runs an action when the scope ends or an error passes, unless dismissed. The action must not raise.
///
///     Finally roll_back([&] { size_ = old_size; });
///     ...
///     roll_back.Dismiss();
template <class Action>
class Finally final : public Unwindable {
  static_assert(std::is_trivially_destructible_v<Action>, "capture holders by reference");

 public:
  explicit Finally(Action action) : action_(action) {}
  Finally(const Finally&) = delete;
  ~Finally() override {
    if (armed_) action_();
  }

  void Dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};

template <auto Method>
class Finalizer;

/// Stands in for the body of a destructor in a class that lives on the stack, or whose constructor can raise
/// after it has acquired something. Declare it after the members that the method uses.
///
///     void Close();
///     Finalizer<&Decoder::Close> closer_{this};
template <class Owner, void (Owner::*Method)()>
class Finalizer<Method> final : public Unwindable {
 public:
  explicit Finalizer(Owner* owner) : owner_(owner) {}
  Finalizer(const Finalizer&) = delete;
  Finalizer& operator=(const Finalizer&) = delete;
  ~Finalizer() override { (owner_->*Method)(); }

 private:
  Owner* owner_;
};

/// Gives a variable another value until the scope ends or an error passes.
template <class T>
class ScopedValue final : public Unwindable {
  static_assert(std::is_trivially_destructible_v<T>);

 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, value)) {}
  ScopedValue(const ScopedValue&) = delete;
  ~ScopedValue() override { variable_ = saved_; }

 private:
  T& variable_;
  T saved_;
};

}  // namespace qv
