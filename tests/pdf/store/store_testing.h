#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "pdf/store/stream_data.h"
#include "support/test_context.h"
#include "support/test_document.h"

namespace qv::pdf::store {

using test::PdfBuilder;
using test::PdfRef;
using test::TestDocument;

/// One of the forms in which qpdf has written the same five pages.
inline std::string ReadVariant(const std::string& name) {
  std::ostringstream bytes;
  bytes << std::ifstream(VELMORA_TEST_DATA "/variants/" + name + ".pdf").rdbuf();
  return bytes.str();
}

/// `text` with the first occurrence of `from`, which must be there, replaced.
inline std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  return text.replace(text.find(from), from.size(), to);
}

inline std::string ReadAll(const data_io::StreamRef& stream) {
  std::string data;
  for (auto block = stream->NextBlock(); !block->IsEmpty(); block = stream->NextBlock()) {
    data += AsText(block->Bytes());
  }
  return data;
}

/// Values in something like PDF's own syntax, but unescaped and with reals as "r", their sign and the hex
/// digits of their raw magnitude.
inline std::string Spell(AppContext& ctx, std::span<const Value> values) {
  std::ostringstream out;
  for (const Value& value : values) {
    if (&value != values.data()) out << ' ';
    switch (value.Type()) {
      case ValueType::Null: out << "null"; break;
      case ValueType::Boolean: out << std::boolalpha << value.AsBoolean(ctx); break;
      case ValueType::Integer: out << std::dec << value.AsInteger(ctx); break;
      case ValueType::LargeInteger: out << "large" << std::dec << value.AsSaturatedInteger(ctx); break;
      case ValueType::Real: {
        const int64_t raw = value.AsWide(ctx).raw;
        out << 'r' << (raw < 0 ? "-" : "") << std::hex << (raw < 0 ? -raw : raw);
        break;
      }
      case ValueType::Name: out << '/' << value.AsName(ctx); break;
      case ValueType::String: out << '(' << AsText(value.AsString(ctx)) << ')'; break;
      case ValueType::Array: out << '[' << Spell(ctx, value.AsArray(ctx).elements) << ']'; break;
      case ValueType::Dictionary: out << '{' << Spell(ctx, value.AsDictionary(ctx).elements) << '}'; break;
      case ValueType::Reference: out << '@' << std::dec << value.AsReference(ctx).number; break;
    }
  }
  return out.str();
}

inline std::string Spell(const Object& object) { return Spell(object.Context(), {&object.RawValue(), 1}); }

/// A file in memory that counts how often it is read.
class CountingStore final : public data_io::DataStore {
 public:
  CountingStore(AppContext& ctx, std::string_view bytes)
      : DataStore(ctx), file_(test::MakeMemoryFile(ctx, bytes)) {}

  data_io::BlockHandle GetBlock(int64_t offset) override {
    ++requests;
    return file_->GetBlock(offset);
  }
  int64_t Length() override { return file_->Length(); }
  size_t MemorySize() const override { return sizeof(*this); }

  int requests = 0;

 private:
  data_io::StoreRef file_;
};

class StoreTest : public testing::Test {
 protected:
  static constexpr ErrorRecord kMalformed = RuntimeCode::Malformed;

  std::optional<ErrorRecord> ErrorOf(FunctionRef<void()> work) { return Try(ctx, work); }

  /// The object of this source text, in a document that lasts until the next call.
  Object Parse(std::string_view source) {
    const PdfRef object = Open(source);
    return document_->Get(object);
  }

  test::TestContext ctx;

 private:
  PdfRef Open(std::string_view source) {
    PdfBuilder pdf;
    const PdfRef object = pdf.Add(source);
    document_ = New<TestDocument>(ctx, pdf);
    return object;
  }

  Owned<TestDocument> document_;
};

}  // namespace qv::pdf::store
