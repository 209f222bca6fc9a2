/*
 * Splits the Domain into adjoining subdomains, each with a function of its own. The constructor
 * builds the pieces in ascending order and demands that all take one input and give equally many
 * outputs. An evaluation clips the input, finds its piece by binary search, maps the input to that
 * piece's Encode interval and leaves the outputs to the piece's function.
 */
#include "pdf/content/type3_function.h"

namespace qv::pdf::content {

Type3Function::Type3Function(AppContext& ctx, const store::Dictionary& dictionary, int depth) : pieces_(ctx) {
  const Intervals domain = ReadDomain(ctx, dictionary);
  input_count_ = domain.size();
  Require(ctx, input_count_ == 1);
  domain_ = domain[0];
  ReadRange(ctx, dictionary);  // A bad one is refused although none is applied.

  const store::Array functions = dictionary.GetArray("Functions");
  const store::Array bounds = dictionary.GetArray("Bounds");
  const store::Array encode = dictionary.GetArray("Encode");
  const size_t count = functions.Size();
  Require(ctx, bounds.Size() + 1 == count && CountIntervals(ctx, encode) == count);
  const Intervals targets = ReadIntervals(ctx, encode, count);

  pieces_.Reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const FunctionHandle function = MakeFunction(ctx, functions.GetDictionary(i), depth + 1);
    if (i == 0) output_count_ = function->OutputCount();
    Require(ctx, function->InputCount() == 1 && function->OutputCount() == output_count_);

    const bool first = i == 0;
    const bool last = i + 1 == count;
    // A Domain of 0 to 1 with Bounds 0.3 and 0.7 gives 0 to 0.3, 0.3 to 0.7 and 0.7 to 1.
    const Interval subdomain = {first ? domain_.from : pieces_.Back().subdomain.to,
                                last ? domain_.to : bounds.GetFixed(i)};
    // A bound may touch an end of the Domain, but not another bound.
    Require(ctx, count == 1 || subdomain.Length() > 0 || (subdomain.Length() == 0 && (first || last)));
    pieces_.PushBack({function, subdomain, targets[i]});
  }
}

const Type3Function::Piece& Type3Function::SelectSubdomain(Fixed16_16 x) const {
  // The last piece is left out of the search and so is the answer when no other fits, which gives
  // it the upper end of the Domain.
  return *std::partition_point(pieces_.begin(), pieces_.end() - 1,
                               [x](const Piece& piece) { return piece.subdomain.to <= x; });
}

void Type3Function::Evaluate(std::span<Fixed16_16> outputs, std::span<const Fixed16_16> inputs,
                             Binding binding) {
  const Fixed16_16 x = domain_.Clip(inputs[0]);
  const Piece& piece = SelectSubdomain(x);
  Fixed16_16 encoded = piece.subdomain.MapTo(piece.encode, x);
  // For bytes the inner function gets only inputs that a byte can hold.
  if (binding == Binding::Byte) encoded = FixedFromByte(ByteFromFixed(ClampToUnit(encoded)));
  piece.function->Evaluate(outputs, {&encoded, 1}, binding);
}

}  // namespace qv::pdf::content
