#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "headless/page_picture.h"

namespace page_driver {

/// Writes a picture as a binary PPM file. With an empty path it drops the picture.
class PpmWriter final : public headless::PictureSink {
 public:
  explicit PpmWriter(std::string path) : path_(std::move(path)) {}

  void Begin(headless::viewer::ViewSize size) override;
  void AddRow(std::span<const uint8_t> pixels) override;

  /// Returns false, with the reason on standard error, if the file could not be written.
  bool Finish();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  std::vector<uint8_t> row_;
  bool failed_ = false;
};

}  // namespace page_driver
