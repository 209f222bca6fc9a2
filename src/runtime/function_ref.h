#pragma once

#include <type_traits>
#include <utility>

namespace qv {

template <class Signature>
class FunctionRef;

/// A borrowed callable, for parameters. It owns nothing, so a raise may pass it; it must not outlive the
/// lambda that it was made from.
template <class Result, class... Args>
class FunctionRef<Result(Args...)> {
 public:
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<Result, const F&, Args...>>>
  FunctionRef(const F& callable)
      : callable_(&callable), call_([](const void* f, Args... args) {
          return static_cast<Result>((*static_cast<const F*>(f))(std::forward<Args>(args)...));
        }) {}

  Result operator()(Args... args) const { return call_(callable_, std::forward<Args>(args)...); }

 private:
  const void* callable_;
  Result (*call_)(const void*, Args...);
};

}  // namespace qv
