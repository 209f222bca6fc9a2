/*
 * Assembles a PDF in memory as text and compresses test data with zlib. The Add methods funnel
 * into Add, which appends source text to objects_, and a page is also noted in pages_. Nothing is
 * laid out until Build walks the objects in number order, asks SourceOf for each text and records
 * the offsets for the cross-reference table. Catalog and page tree are therefore generated late,
 * when all pages and extra entries are known. The Deflate functions stand apart from the builder's
 * state, apart from AddFlateStream, which uses Deflate.
 */
#include "support/pdf_builder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace qv::test {

PdfRef PdfBuilder::Add(std::string_view source) {
  // An object's number is its index plus one. The vector starts with two empty slots for kCatalog
  // and kPages, so the first object added becomes number 3.
  objects_.emplace_back(source);
  return {static_cast<int>(objects_.size())};
}

PdfRef PdfBuilder::AddStream(std::string_view entries, std::string_view data) {
  return Add(StreamSource(entries, data));
}

PdfRef PdfBuilder::AddFlateStream(std::string_view entries, std::string_view data) {
  return AddStream(std::string(entries) + " /Filter /FlateDecode", Deflate(data));
}

// A number that was never handed out makes at() throw.
void PdfBuilder::Set(PdfRef object, std::string_view source) { objects_.at(object.number - 1) = source; }

PdfRef PdfBuilder::AddPage(std::string_view content, std::string_view resources, std::string_view entries) {
  return AddBarePage(std::string(entries) + " /Resources << " + std::string(resources) + " >> /Contents " +
                     AddStream("", content));
}

PdfRef PdfBuilder::AddBarePage(std::string_view entries) {
  return pages_.emplace_back(Add("<< /Type /Page /Parent " + kPages + " " + std::string(entries) + " >>"));
}

std::string PdfBuilder::SourceOf(int number) const {
  const std::string& source = objects_[number - 1];
  // An empty slot 1 or 2 means that Set has not replaced it, so its text is generated below. Once
  // replaced, it no longer picks up the added pages or catalog entries.
  if (!source.empty() || number > kPages.number) return source;
  if (number == kCatalog.number) return "<< /Type /Catalog /Pages " + kPages + catalog_entries_ + " >>";

  std::string kids;
  for (PdfRef page : pages_) kids += page + " ";
  return "<< /Type /Pages /MediaBox [0 0 612 792] /Kids [" + kids + "] /Count " +
         std::to_string(pages_.size()) + " >>";
}

std::string PdfBuilder::Build() const {
  // Object 0 heads the free list and counts towards the size: with three objects and no free
  // entries, both numbers are 4.
  const int used = static_cast<int>(objects_.size()) + 1;
  const int size = used + free_entries_;
  std::string file = "%PDF-1.4\n";
  std::string table = "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
  for (int number = 1; number < used; ++number) {
    char line[32];
    // A classic table entry is exactly 20 bytes, including the space before the newline. The
    // offset must be taken before the object is appended, since it points at the object's first
    // byte.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", file.size());
    table += line;
    file += std::to_string(number) + " 0 obj\n" + SourceOf(number) + "\nendobj\n";
  }
  constexpr std::string_view kFreeLine = "0000000000 00001 f \n";
  table.reserve(table.size() + kFreeLine.size() * free_entries_);
  for (int i = 0; i < free_entries_; ++i) table += kFreeLine;
  // The table starts right after the last object, so the length of `file` alone is its offset.
  return file + table + "trailer\n<< /Size " + std::to_string(size) + " /Root " + kCatalog +
         trailer_entries_ + " >>\nstartxref\n" + std::to_string(file.size()) + "\n%%EOF\n";
}

std::string StreamSource(std::string_view entries, std::string_view data) {
  // Length counts only the data, not the newline that precedes endstream.
  return "<< " + std::string(entries) + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
         std::string(data) + "\nendstream";
}

namespace {

/// What deflateInit2 takes as its window for deflate without zlib's header and checksum.
constexpr int kRawDeflate = -MAX_WBITS;

/// Compresses `data` in one call of deflate that ends with `flush`: with Z_FINISH a whole stream, with a
/// flush a stream that stops on a byte boundary and never ends. `window_bits` as deflateInit2 takes them.
std::string DeflateInOneCall(std::string_view data, int level, int window_bits, int flush) {
  z_stream stream = {};
  deflateInit2(&stream, level, Z_DEFLATED, window_bits, /*memLevel, as deflateInit sets it*/ 8, Z_DEFAULT_STRATEGY);
  // The spare bytes leave room for the marker that a flush appends, as the whole output must fit
  // in one call.
  std::string compressed(deflateBound(&stream, data.size()) + 16, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
  stream.avail_out = static_cast<uInt>(compressed.size());
  deflate(&stream, flush);
  compressed.resize(stream.total_out);
  deflateEnd(&stream);
  return compressed;
}

}  // namespace

std::string Deflate(std::string_view data) {
  // In and out: first the room available, then the bytes that compress wrote.
  uLongf size = compressBound(data.size());
  std::string compressed(size, '\0');
  compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
           data.size());
  compressed.resize(size);
  return compressed;
}

std::string DeflateBomb(std::string_view head, size_t spaces, std::string_view tail) {
  // Pieces of raw deflate that each end on a byte after a full flush can follow one another, so a megabyte of
  // spaces is compressed once and repeated.
  const auto piece = [](std::string_view data, int flush) {
    return DeflateInOneCall(data, Z_BEST_COMPRESSION, kRawDeflate, flush);
  };
  const auto checksum = [](uLong sum, std::string_view data) {
    return adler32(sum, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  };
  const std::string blanks(size_t{1} << 20, ' ');
  const std::string blanks_piece = piece(blanks, Z_FULL_FLUSH);
  const uLong blanks_sum = checksum(adler32(0, nullptr, 0), blanks);

  // Raw pieces carry no zlib header, so its two bytes are put in front by hand, and the checksum
  // is added at the end.
  std::string once = "\x78\xda" + piece(head, Z_FULL_FLUSH);
  uLong sum = checksum(adler32(0, nullptr, 0), head);
  for (size_t i = 0; i < spaces / blanks.size(); ++i) {
    once += blanks_piece;
    // Derives the checksum of the joined data from both sums and the second length, without
    // reading the megabyte again.
    sum = adler32_combine(sum, blanks_sum, static_cast<z_off_t>(blanks.size()));
  }
  // What does not fill a megabyte goes with the tail: 2.5 MiB of spaces give two repeated pieces
  // and 524288 spaces here.
  const std::string rest = blanks.substr(0, spaces % blanks.size()) + std::string(tail);
  once += piece(rest, Z_FINISH);
  sum = checksum(sum, rest);
  // Adler-32 is stored with its highest byte first.
  for (int shift = 24; shift >= 0; shift -= 8) once += static_cast<char>(sum >> shift & 0xFF);
  return Deflate(once);
}

std::string DeflateCutShort(std::string_view data, size_t kept) {
  // A sync flush writes out all input but no final block and no checksum. A `kept` beyond the data
  // takes all of it.
  return DeflateInOneCall(data.substr(0, kept), Z_DEFAULT_COMPRESSION, MAX_WBITS, Z_SYNC_FLUSH);
}

}  // namespace qv::test
