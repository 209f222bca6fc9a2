#include "support/pdf_builder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace qv::test {

PdfRef PdfBuilder::Add(std::string_view source) {
  objects_.emplace_back(source);
  return {static_cast<int>(objects_.size())};
}

PdfRef PdfBuilder::AddStream(std::string_view entries, std::string_view data) {
  return Add(StreamSource(entries, data));
}

PdfRef PdfBuilder::AddFlateStream(std::string_view entries, std::string_view data) {
  return AddStream(std::string(entries) + " /Filter /FlateDecode", Deflate(data));
}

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
  if (!source.empty() || number > kPages.number) return source;
  if (number == kCatalog.number) return "<< /Type /Catalog /Pages " + kPages + catalog_entries_ + " >>";

  std::string kids;
  for (PdfRef page : pages_) kids += page + " ";
  return "<< /Type /Pages /MediaBox [0 0 612 792] /Kids [" + kids + "] /Count " +
         std::to_string(pages_.size()) + " >>";
}

std::string PdfBuilder::Build() const {
  const int size = static_cast<int>(objects_.size()) + 1;
  std::string file = "%PDF-1.4\n";
  std::string table = "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
  for (int number = 1; number < size; ++number) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", file.size());
    table += line;
    file += std::to_string(number) + " 0 obj\n" + SourceOf(number) + "\nendobj\n";
  }
  return file + table + "trailer\n<< /Size " + std::to_string(size) + " /Root " + kCatalog +
         trailer_entries_ + " >>\nstartxref\n" + std::to_string(file.size()) + "\n%%EOF\n";
}

std::string StreamSource(std::string_view entries, std::string_view data) {
  return "<< " + std::string(entries) + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
         std::string(data) + "\nendstream";
}

std::string Deflate(std::string_view data) {
  uLongf size = compressBound(data.size());
  std::string compressed(size, '\0');
  compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
           data.size());
  compressed.resize(size);
  return compressed;
}

std::string DeflateCutShort(std::string_view data, size_t kept) {
  z_stream stream = {};
  deflateInit(&stream, Z_DEFAULT_COMPRESSION);
  std::string compressed(deflateBound(&stream, kept) + 16, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(std::min(kept, data.size()));
  stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
  stream.avail_out = static_cast<uInt>(compressed.size());
  deflate(&stream, Z_SYNC_FLUSH);
  compressed.resize(stream.total_out);
  deflateEnd(&stream);
  return compressed;
}

}  // namespace qv::test
