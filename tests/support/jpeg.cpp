/*
 * Encodes and decodes JPEG images in memory with libjpeg, as rows of interleaved samples without
 * padding. Both functions keep the library's standard error handler, which ends the process on a
 * fatal error, so neither reports failure to its caller.
 */
#include "support/jpeg.h"

#include <cstdio>
#include <cstdlib>

// Needs FILE and size_t to have been declared.
#include <jpeglib.h>

namespace qv::test {

std::string EncodeJpeg(const JpegFormat& format, std::string pixels) {
  jpeg_error_mgr errors;
  jpeg_compress_struct info{.err = jpeg_std_error(&errors)};
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer the library allocates one itself, and the caller must free it.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = format.width;
  info.image_height = format.height;
  info.input_components = format.channels;
  info.in_color_space = format.channels == 1 ? JCS_GRAYSCALE : format.channels == 3 ? JCS_RGB : JCS_CMYK;
  // Needs the input colour space and resets the other parameters, so the choices below must follow
  // it.
  jpeg_set_defaults(&info);
  if (format.channels == 4) jpeg_set_colorspace(&info, JCS_YCCK);
  if (format.progressive) jpeg_simple_progression(&info);
  info.arith_code = format.arithmetic;
  info.restart_interval = format.restart_interval;
  // Comes after the colour space is set, since that also resets the sampling factors.
  if (!format.subsampled) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;

  jpeg_start_compress(&info, TRUE);
  const JOCTET comment[40] = {};  // Something for the reader to skip.
  // Markers are allowed only between the start and the first scanline.
  jpeg_write_marker(&info, JPEG_COM, comment, sizeof(comment));
  while (info.next_scanline < format.height) {
    auto* row = reinterpret_cast<JSAMPLE*>(&pixels[info.next_scanline * format.width * format.channels]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string jpeg(buffer, buffer + size);
  std::free(buffer);
  return jpeg;
}

std::string DecodeJpeg(std::string_view jpeg, int denominator) {
  jpeg_error_mgr errors;
  jpeg_decompress_struct info{.err = jpeg_std_error(&errors)};
  // Silences warnings, which would otherwise go to stderr.
  errors.output_message = [](j_common_ptr) {};
  jpeg_create_decompress(&info);
  // The source is not copied, so `jpeg` must stay valid until decoding ends.
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  jpeg_read_header(&info, TRUE);
  // Reading the header sets the default scale, so this must follow it. The output size is known
  // only after the start.
  info.scale_denom = denominator;
  jpeg_start_decompress(&info);

  const size_t row_bytes = info.output_width * info.output_components;
  std::string pixels(row_bytes * info.output_height, '\0');
  while (info.output_scanline < info.output_height) {
    auto* row = reinterpret_cast<JSAMPLE*>(&pixels[info.output_scanline * row_bytes]);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_destroy_decompress(&info);
  return pixels;
}

}  // namespace qv::test
