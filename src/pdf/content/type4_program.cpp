/*
 * Compiles the text of a calculator function into arrays of operations and runs them on a value
 * stack. The parser turns each token into an operation, copies each procedure into the heap at its
 * closing brace, and stops at the brace that closes the outermost one. Running a program walks its
 * array in order and calls itself for the chosen branch of a conditional. Programs are plain
 * pointers into the heap, so they must not be used once that heap is gone.
 */
#include "pdf/content/type4_program.h"

#include <variant>

#include "pdf/store/lexer.h"
#include "runtime/stack_guard.h"
#include "runtime/vector.h"

namespace qv::pdf::content {

using store::HandlerFor;
using store::Lexer;
using store::Value;
using namespace type4_func_detail;

// The branches of one conditional. For a plain `if`, `if_false` is the empty program, so a false
// condition runs nothing.
struct Type4ConditionalRecord {
  Type4Program if_true;
  Type4Program if_false;
};

/// An operator, a constant, a choice, or a procedure that waits for its `if` or `ifelse`.
struct Type4Op {
  std::variant<Operator*, Value, const Type4ConditionalRecord*, Type4Program> action;
};

/// Compiles in its token handlers: the operations of all open procedures lie in one row, and a closing brace
/// moves those of the innermost into the heap.
class Type4FunctionParser final : public store::Parser {
 public:
  Type4FunctionParser(AppContext& ctx, TransientHeap& heap)
      : Parser(ctx, kTrie), heap_(heap), ops_(ctx), starts_(ctx) {}

  Type4Program Program() const { return program_; }

 private:
  static const store::KeywordTrie kTrie;

  bool OnUnknownToken() override { ThrowError(Context(), RuntimeCode::Malformed); }
  // Parsing stops at the outermost closing brace, so data that ends earlier lacks that brace or
  // holds no procedure at all.
  void OnEndOfData() override { ThrowError(Context(), RuntimeCode::Malformed); }

  void OpenProcedure() {
    Input().Advance(1);
    starts_.PushBack(ops_.size());
  }

  // Takes `{ dup 0 lt { neg } if }`: the inner brace opens at 3, so closing it copies `neg` out,
  // cuts the row back to 3 operations and appends the procedure as the fourth. `if` then replaces
  // that one with a conditional, and the last brace copies all 4.
  bool CloseProcedure() {
    Input().Advance(1);
    Require(Context(), !starts_.empty());
    // The copy comes before the row is cut, as the span points into `ops_`, and before the start
    // is popped, as that start marks where the span begins.
    const std::span<Type4Op> body = heap_.Copy(CurrentProcedure());
    ops_.Truncate(starts_.Back());
    starts_.PopBack();
    program_ = {body.data(), body.size()};
    // With no procedure left open there is nothing to append to, and false ends the parse.
    if (starts_.empty()) return false;
    Append({program_});
    return true;
  }

  void OnNumber() {
    const Value number = Lexer::ReadNumber(Input());
    // Appending comes first, so a number outside all braces raises `OperationFailed` even when it
    // is also badly formed.
    Append({number});
    Require(Context(), number.IsNumber());
  }

  template <bool kValue>
  void OnBoolean() {
    Append({Value::MakeBoolean(kValue)});
  }

  // One keyword may stand for several operators in a row: `sub` is `Neg` then `Add`, so 5 3
  // becomes 5 -3 and then 2.
  template <Operator*... kOperators>
  void Emit() {
    (Append({kOperators}), ...);
  }

  void OnIf() { AppendConditional({}); }
  // The procedure nearest to `ifelse` is the false branch, so it is taken off first; the true
  // branch lies beneath it.
  void OnIfElse() { AppendConditional(TakeLastProcedure()); }

  void AppendConditional(Type4Program if_false) {
    const Type4Program if_true = TakeLastProcedure();
    Append({heap_.New<Type4ConditionalRecord>(if_true, if_false)});
  }

  Type4Program TakeLastProcedure() {
    // Asking the innermost procedure, not the whole row, keeps an `if` at the start of a nested
    // procedure from taking an operation of the enclosing one, as in `{ {neg} { if } }`.
    Require(Context(),
            !CurrentProcedure().empty() && std::holds_alternative<Type4Program>(ops_.Back().action));
    // Copied before the pop, which ends the life of the element.
    const Type4Program procedure = *std::get_if<Type4Program>(&ops_.Back().action);
    ops_.PopBack();
    return procedure;
  }

  void Append(const Type4Op& op) {
    RequireOpenProcedure();
    ops_.PushBack(op);
  }

  std::span<const Type4Op> CurrentProcedure() const {
    RequireOpenProcedure();
    return ops_.Span().subspan(starts_.Back());
  }

  // Also guards the callers that go on to read `starts_.Back()`, which needs at least one open
  // procedure.
  void RequireOpenProcedure() const {
    if (starts_.empty()) ThrowError(Context(), RuntimeCode::OperationFailed);
  }

  template <Operator*... kOperators>
  static constexpr store::TokenHandler kEmits = HandlerFor<&Type4FunctionParser::Emit<kOperators...>>;

  TransientHeap& heap_;
  Vector<Type4Op> ops_;
  Vector<size_t> starts_;  ///< Where each open procedure begins in `ops_`.
  Type4Program program_;   ///< The procedure closed last.
};

// clang-format off
constinit const store::KeywordTrie Type4FunctionParser::kTrie = store::KeywordTrie()
    .WithCharacters("%", Lexer::OnComment)
    .WithCharacters("+-.0123456789", HandlerFor<&Type4FunctionParser::OnNumber>)
    .WithCharacters("{", HandlerFor<&Type4FunctionParser::OpenProcedure>)
    .WithCharacters("}", HandlerFor<&Type4FunctionParser::CloseProcedure>)
    .WithKeywords({
        {"true", HandlerFor<&Type4FunctionParser::OnBoolean<true>>},
        {"false", HandlerFor<&Type4FunctionParser::OnBoolean<false>>},
        {"if", HandlerFor<&Type4FunctionParser::OnIf>},
        {"ifelse", HandlerFor<&Type4FunctionParser::OnIfElse>},
        {"abs", kEmits<type4_func_detail::Abs>}, {"neg", kEmits<Neg>}, {"add", kEmits<Add>}, {"sub", kEmits<Neg, Add>},
        {"mul", kEmits<Mul>}, {"div", kEmits<Div>}, {"idiv", kEmits<Idiv>}, {"mod", kEmits<Mod>},
        {"ceiling", kEmits<Ceiling>}, {"floor", kEmits<Floor>}, {"round", kEmits<Round>},
        {"truncate", kEmits<Truncate>}, {"cvi", kEmits<Cvi>}, {"cvr", kEmits<Cvr>},
        {"sqrt", kEmits<Sqrt>}, {"exp", kEmits<Exp>}, {"ln", kEmits<Ln>}, {"log", kEmits<Log>},
        {"sin", kEmits<Sin>}, {"cos", kEmits<Cos>}, {"atan", kEmits<Atan>},
        {"and", kEmits<And>}, {"or", kEmits<Or>}, {"xor", kEmits<Xor>}, {"not", kEmits<Not>},
        {"bitshift", kEmits<Bitshift>},
        {"eq", kEmits<Eq>}, {"ne", kEmits<Ne>}, {"ge", kEmits<Ge>}, {"gt", kEmits<Gt>}, {"le", kEmits<Le>},
        {"lt", kEmits<Lt>},
        {"pop", kEmits<Pop>}, {"exch", kEmits<Exch>}, {"dup", kEmits<Dup>}, {"copy", kEmits<Copy>},
        {"index", kEmits<Index>}, {"roll", kEmits<Roll>},
    });
// clang-format on

Type4Program Type4Program::Compile(AppContext& ctx, const data_io::StreamRef& source, TransientHeap& heap) {
  data_io::BufferedDataBlockStream input(ctx, source);
  // Parsing asks for a value stack, but this parser's own handlers gather their results in `ops_`
  // instead.
  store::ValueStack values(ctx, heap);
  Type4FunctionParser parser(ctx, heap);
  parser.Parse(input, values);
  return parser.Program();
}

void Type4Program::Execute(store::ValueStack& stack, data_io::YieldPacer& pacer) const {
  // Conditionals nest as deeply as the braces in the file, and each level is one more call of this
  // function.
  CheckStack(stack.Context());
  // Charges for the whole procedure up front, so that long runs of cheap operations count towards
  // yielding too.
  pacer.Step(stack.Context(), size_);
  for (const Type4Op& op : std::span(first_, size_)) {
    if (const auto* body = std::get_if<Operator*>(&op.action)) {
      // One roll or copy can move the whole stack.
      pacer.Step(stack.Context(), stack.Size());
      (*body)(stack);
    } else if (const auto* constant = std::get_if<Value>(&op.action)) {
      stack.Push(*constant);
    } else if (const auto* choice = std::get_if<const Type4ConditionalRecord*>(&op.action)) {
      (stack.PopBoolean() ? (*choice)->if_true : (*choice)->if_false).Execute(stack, pacer);
    } else {
      // What remains is a bare procedure that was never taken by a conditional while compiling.
      ThrowError(stack.Context(), RuntimeCode::OperationFailed);
    }
  }
}

}  // namespace qv::pdf::content
