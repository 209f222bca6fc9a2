#pragma once

#include "pdf/content/content_parser_client.h"
#include "pdf/store/parser.h"
#include "runtime/function_ref.h"

namespace qv::pdf::content {

/// Reads a content stream and calls its client for each operator.
class ContentParser final : private store::Parser {
 public:
  /// A place between two operators, with all that it takes to go on from there.
  struct Position {
    int64_t offset = 0;
    int64_t compatibility_depth = 0;  ///< BX less EX. While it is positive, unknown operators are skipped.
  };

  /// The client outlives the parser.
  ContentParser(AppContext& ctx, const data_io::StreamRef& content, ContentParserClient& client);

  /// Parses until the client stops it or the content ends, and yields now and then. Raises `Malformed` for an
  /// unknown operator and for operands that are missing, mistyped or out of range.
  void Run();

  /// The same, except that an operator that raises `Malformed`, as its operands or its client find it, is
  /// passed over with its operands: `passed_over` hears of it, and the parse goes on after it. Raises any
  /// other error, and `Malformed` where the content does not move on past what raised it.
  void Run(FunctionRef<void()> passed_over);

  Position Tell() const { return {input_.Position(), compatibility_depth_}; }
  /// Going back may decode the content again from its start.
  void Seek(const Position& position);
  bool AtEnd() { return input_.AtEnd(); }

  /// The bytes that the content stream holds on the heap.
  size_t MemorySize() const { return content_->MemorySize() + data_io::kBlockSize; }

 private:
  /// The handlers of the keywords.
  struct Operators;

  bool OnUnknownToken() override;

  ContentParserClient& client_;
  data_io::StreamRef content_;
  data_io::BufferedDataBlockStream input_;
  int64_t compatibility_depth_ = 0;
};

}  // namespace qv::pdf::content
