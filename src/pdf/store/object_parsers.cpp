/*
 * Turns PDF syntax into values that live in the heap of their own block. Both entry points make an
 * `ObjectHeap` and hand it to `ParseValue`, which runs a single-value parser over a stack in that
 * heap and stores the result. Arrays and dictionaries inside are read by nested parsers, whose
 * closing-token handlers return false to give control back.
 */
#include "pdf/store/object_parsers.h"

#include "pdf/store/document_store.h"
#include "pdf/store/lexer.h"

namespace qv::pdf::store {

using data_io::BufferedStream;

namespace {

constexpr KeywordTrie kObjectTrie = Lexer::ObjectSyntax();

}  // namespace

ObjectStoreParser::ObjectStoreParser(AppContext& ctx, bool single_value, const security::Decrypter* decrypter)
    : Parser(ctx, kObjectTrie, single_value, decrypter) {}

Reference ObjectStoreParser::ReadObjectHeader(BufferedStream& input) {
  // A braced list is evaluated from left to right, so the number is read before the generation.
  const Reference header{Lexer::ReadInteger(input), Lexer::ReadInteger(input)};
  Lexer::SkipWhitespaceAndComments(input);
  Lexer::ExpectKeyword(input, "obj");
  return header;
}

ObjectHeapRef ObjectStoreParser::ParseIndirectObject(DocumentStore& store, BufferedStream& input,
                                                     std::optional<int32_t> expected_number) {
  const Reference header = ReadObjectHeader(input);
  // Without an expected number the header is compared with itself and passes.
  Require(store.Context(), header.number == expected_number.value_or(header.number));

  ObjectHeapRef block = New<ObjectHeap>(store.Context(), store);
  block->generation = header.generation;
  // This has to come before `ParseValue`, which passes the block's decrypter on to the parser.
  if (const auto* handler = store.SecurityHandler())
    block->decrypter = handler->DecrypterFor(header, block->heap);
  ParseValue(*block, input, RepresentationCacheKey::kFileTag);
  return block;
}

ObjectHeapRef ObjectStoreParser::ParseBareObject(DocumentStore& store, BufferedStream& input,
                                                 int32_t cache_tag) {
  ObjectHeapRef block = New<ObjectHeap>(store.Context(), store);
  ParseValue(*block, input, cache_tag);
  return block;
}

void ObjectStoreParser::ParseValue(ObjectHeap& block, BufferedStream& input, int32_t cache_tag) {
  ValueStack values(input.Context(), block.heap);
  ObjectStoreParser(input.Context(), true, block.decrypter).Parse(input, values, cache_tag);
  block.value = values.Top();
}

bool ObjectStoreParser::OnR() {
  // The generation was pushed last: "12 0 R" pops 0, then 12.
  const int32_t generation = Values().PopInteger();
  const int32_t number = Values().PopInteger();
  Values().Push(Value::MakeReference({number, generation}));
  return true;
}

bool ArrayParser::OnCloseBracket() {
  Input().Advance(1);
  return false;
}

bool DictParser::OnGreaterThan() {
  Lexer::ExpectKeyword(Input(), ">>");
  return false;
}

}  // namespace qv::pdf::store
