/*
 * Times the parser on about a megabyte of generated path segments, text lines or page objects. Lex
 * joins pieces from the generator it is given, then parses the whole text once per iteration with
 * a parser whose added keywords only discard operands, so no drawing or object building is
 * measured.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "pdf/store/lexer.h"
#include "runtime/app_context.h"

namespace qv::pdf::store {
namespace {

constexpr size_t kContentSize = 1'000'000;

/// Drops the operands at each operator.
class SkimmingParser final : public Parser {
 public:
  explicit SkimmingParser(AppContext& ctx) : Parser(ctx, kTrie) {}

 private:
  // Without this the operands of the whole megabyte would pile up on the stack.
  static bool Drop(Parser& parser) {
    parser.Values().Clear();
    return true;
  }

  static constexpr KeywordTrie kTrie = Lexer::ObjectSyntax().WithKeywords(
      {{"l", Drop}, {"Td", Drop}, {"Tf", Drop}, {"TJ", Drop}, {"endobj", Drop}});
};

// The first number gets six decimals from to_string: 123456 becomes 123.456000, a longer token
// than the second, such as 45.25.
std::string PathSegment(std::minstd_rand& random) {
  return std::to_string(random() % 600'000 / 1000.0) + " " + std::to_string(random() % 800) + ".25 l\n";
}

std::string TextLine(std::minstd_rand& random) {
  // The kerning numbers touch the parentheses around them, so tokens here must end at delimiters
  // and not just at spaces.
  return "/F1 10 Tf 0 -12 Td [(The)-250(tide)" + std::to_string(random() % 90) + "(turned) <00410042>] TJ\n";
}

/// A page object, of names, references and small collections.
std::string PageObject(std::minstd_rand& random) {
  const std::string number = std::to_string(random() % 9000 + 1);
  return number + " 0 obj\n<< /Contents " + number +
         " 0 R /MediaBox [ 0 0 612 792 ] /Parent 4 0 R /Resources << " +
         "/Font 2010 0 R /ProcSet [ /PDF /Text /ImageB /ImageC ] >> /Rotate 0 /Type /Page >>\nendobj\n";
}

void Lex(benchmark::State& state, std::string (*make_piece)(std::minstd_rand&)) {
  std::minstd_rand random(1);
  std::string content;
  while (content.size() < kContentSize) content += make_piece(random);

  CTessikAppBase host;
  AppContext ctx(host);
  ctx.Budget().SetLimits(kViewerLimits);
  for (auto _ : state) {
    data_io::BufferedDataStore input(ctx, New<data_io::RawDataStore>(ctx, AsBytes(content)));
    const TransientHeap::Frame frame(ctx.Arena());
    // Declared after the frame, so the stack that uses the arena is destroyed before the frame
    // ends.
    ValueStack operands(ctx, ctx.Arena());
    SkimmingParser(ctx).Parse(input, operands);
  }
  state.SetBytesProcessed(state.iterations() * content.size());
}

BENCHMARK_CAPTURE(Lex, paths, PathSegment);
BENCHMARK_CAPTURE(Lex, text, TextLine);
BENCHMARK_CAPTURE(Lex, objects, PageObject);

}  // namespace
}  // namespace qv::pdf::store
