#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "headless/page_picture.h"
#include "platform/system/host_memory.h"

namespace page_driver {

/// Writes pictures as binary PPM files, in large blocks. A picture goes to a file beside the named one, which
/// takes the old one's place only when complete, so an existing file is never written over. Between the two
/// steps neither is there.
class PpmWriter final : public headless::PictureSink {
 public:
  PpmWriter() = default;
  PpmWriter(const PpmWriter&) = delete;
  ~PpmWriter();

  /// Names the file for the next picture. With an empty path the picture is dropped.
  void Start(std::string path);

  void Begin(headless::viewer::ViewSize size) override;
  void AddRow(std::span<const uint8_t> pixels) override;

  /// Returns false, with the reason on standard error, if the file could not be written.
  bool Finish();

 private:
  std::string PartialPath() const { return path_ + ".part"; }
  void Flush();
  /// Puts the complete picture in the old one's place.
  bool Replace() const;
  void Fail();

  std::string path_;
  std::FILE* file_ = nullptr;
  struct FreeBlock {
    void operator()(uint8_t* block) const { platform::FreeMemory(block); }
  };

  std::unique_ptr<uint8_t[], FreeBlock> block_;  ///< From the host, and kept from one picture to the next.
  size_t block_size_ = 0;
  size_t filled_ = 0;
  bool failed_ = false;
};

}  // namespace page_driver
