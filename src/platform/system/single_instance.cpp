/*
 * Settles which process of a user is the running instance, and carries messages to it over a local
 * socket. Claim tries for a file lock in a private folder. The winner binds the socket in Listen,
 * while the others probe it with an empty Send until it answers or the attempts run out. Send and
 * Receive check the peer's user before any message is sent or read. The claim lasts as long as the
 * lock file stays open in lock_.
 */
#include "platform/system/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace platform {
namespace {

// 40 pauses of 250 ms make ten seconds; time spent inside Send comes on top.
constexpr int kAttempts = 40;
constexpr std::chrono::milliseconds kPauseBetweenAttempts{250};
constexpr timeval kPatience = {.tv_sec = 2};
constexpr size_t kMaxMessageSize = 128 * 1024;

std::string MakePrivateFolder(std::string_view program) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = std::string(runtime && *runtime == '/' ? runtime : "/tmp") + '/' +
                             std::string(program) + '-' + std::to_string(geteuid());
  // The result is ignored, since the folder may exist already; the checks below decide. lstat does
  // not follow a symbolic link, so a link in the folder's place is refused.
  mkdir(folder.c_str(), S_IRWXU);
  struct stat status;
  const bool is_private = lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
                          status.st_uid == geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
  return is_private ? folder : std::string();
}

std::optional<sockaddr_un> SocketAddress(const std::string& folder) {
  sockaddr_un address = {.sun_family = AF_UNIX};
  const std::string path = folder + "/socket";
  // The comparison keeps one byte for the closing zero, which the zeroed address supplies and
  // unlink in Listen needs.
  if (folder.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
  path.copy(address.sun_path, path.size());
  return address;
}

Descriptor MakeSocket(int flags = 0) {
  // SOCK_SEQPACKET keeps message boundaries, so a single recv takes one whole message.
  return Descriptor(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | flags, 0));
}

void LimitWaiting(const Descriptor& socket) {
  for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
    setsockopt(socket.Get(), SOL_SOCKET, option, &kPatience, sizeof kPatience);
  }
}

bool PeerIsSameUser(const Descriptor& socket) {
  ucred peer;
  socklen_t size = sizeof peer;
  return getsockopt(socket.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

}  // namespace

SingleInstance::SingleInstance(std::string_view program) : folder_(MakePrivateFolder(program)) {}

bool SingleInstance::Claim() {
  if (!SocketAddress(folder_)) return true;
  // If the lock file cannot be opened, the loop is skipped and the program runs without a
  // listener.
  lock_ = Descriptor(open((folder_ + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR));
  // The holder of the lock may be just starting, or just ending.
  for (int attempt = 0; lock_ && attempt < kAttempts; ++attempt) {
    if (flock(lock_.Get(), LOCK_EX | LOCK_NB) == 0) {
      Listen();
      return true;
    }
    if (Send({})) return false;
    std::this_thread::sleep_for(kPauseBetweenAttempts);
  }
  return true;
}

void SingleInstance::Listen() {
  const sockaddr_un address = *SocketAddress(folder_);
  // bind fails on a path that exists, so the socket file of an ended instance must go first. Call
  // this only while holding the lock, or a live instance would lose its address.
  unlink(address.sun_path);
  Descriptor socket = MakeSocket(SOCK_NONBLOCK);
  if (bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      listen(socket.Get(), SOMAXCONN) == 0) {
    listener_ = std::move(socket);
  }
}

void SingleInstance::Receive(const std::function<void(std::span<const uint8_t>)>& handler) const {
  const Descriptor sender(accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
  if (!sender || !PeerIsSameUser(sender)) return;
  LimitWaiting(sender);
  std::vector<uint8_t> message(kMaxMessageSize);
  // MSG_TRUNC reports the full length of the message even when it exceeds the buffer. One of
  // 131073 bytes is thus seen to be over the limit of 131072 and dropped, not handed on cut short.
  const ssize_t size = recv(sender.Get(), message.data(), message.size(), MSG_TRUNC);
  if (size >= 0 && size <= std::ssize(message)) handler(std::span(message).first(size));
}

bool SingleInstance::Send(std::span<const uint8_t> message) const {
  const std::optional<sockaddr_un> address = SocketAddress(folder_);
  const Descriptor receiver = MakeSocket();
  // Set before connect, which can also block when the listener's queue is full.
  LimitWaiting(receiver);
  if (!address ||
      connect(receiver.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      !PeerIsSameUser(receiver) || send(receiver.Get(), message.data(), message.size(), MSG_NOSIGNAL) < 0) {
    return false;
  }
  // The receiver answers by hanging up.
  char nothing;
  // Returns when the receiver closes its end, or after the two seconds of kPatience. Either way
  // the message was sent, so the result is not looked at.
  recv(receiver.Get(), &nothing, sizeof nothing, 0);
  return true;
}

}  // namespace platform
