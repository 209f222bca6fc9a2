#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/descriptor.h"

namespace platform {

/// Lets each user run one instance of a program, and lets later ones send that one a message. They meet at a
/// lock and a socket in a folder that only the user can enter, and both ends check who the other is.
class SingleInstance {
 public:
  explicit SingleInstance(std::string_view program);

  /// Returns false when another instance runs and has been sent an empty message. An instance that does not
  /// answer within ten seconds, or the lack of a private folder, does not keep this one from running.
  bool Claim();

  /// Becomes readable when a message waits; negative unless this is the instance that others reach.
  int Listener() const { return listener_.Get(); }

  /// Hands `handler` the message that waits. Its sender goes on when the handler returns.
  void Receive(const std::function<void(std::span<const uint8_t>)>& handler) const;

  /// Returns whether the running instance could be reached. It is given a few seconds to handle the message.
  bool Send(std::span<const uint8_t> message) const;

 private:
  void Listen();

  std::string folder_;  ///< Empty when there is no private one.
  Descriptor lock_;
  Descriptor listener_;
};

}  // namespace platform
