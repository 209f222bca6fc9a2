/*
 * Has libtiff compress raw rows into a single strip in a memory file and reads back the bare
 * strip, without the TIFF structure around it.
 */
#include "encoders.h"

#include <sys/mman.h>
#include <tiffio.h>
#include <unistd.h>

namespace qv::data_io {

std::string EncodeTiffStrip(const TiffFormat& format, std::string rows) {
  const int file = memfd_create("strip", 0);
  TIFF* tiff = TIFFFdOpen(file, "strip", "wb");
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, format.columns);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, format.bits_per_component);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, format.colors);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // The scanline size follows from the fields set above, so they must come first.
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(rows.size() / TIFFScanlineSize(tiff)));
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, format.compression);
  // This tag and the fax ones belong to a codec, so libtiff accepts them only after the
  // compression is set.
  if (format.predictor != 1) TIFFSetField(tiff, TIFFTAG_PREDICTOR, format.predictor);
  if (format.compression == COMPRESSION_CCITTFAX3) {
    TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, format.group3_options);
    TIFFSetField(tiff, TIFFTAG_FAXMODE, format.fax_mode);
  }
  // libtiff takes wide samples in the order of the machine.
  if (format.bits_per_component == 16 && TIFFIsByteSwapped(tiff)) {
    // The swap works in place on the function's own copy of the rows.
    TIFFSwabArrayOfShort(reinterpret_cast<uint16_t*>(rows.data()), std::ssize(rows) / 2);
  }
  TIFFWriteEncodedStrip(tiff, 0, rows.data(), std::ssize(rows));

  std::string strip(TIFFGetStrileByteCount(tiff, 0), '\0');
  // This must come before TIFFClose, which also closes the descriptor.
  strip.resize(pread(file, strip.data(), strip.size(), TIFFGetStrileOffset(tiff, 0)));
  TIFFClose(tiff);
  return strip;
}

}  // namespace qv::data_io
