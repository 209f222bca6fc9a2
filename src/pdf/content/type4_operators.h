#pragma once

#include "pdf/store/value_stack.h"

// The operators of calculator programs, named as PostScript names them. Their stack holds booleans, integers
// and reals. A missing operand or one of the wrong type raises `Malformed`; an operand for which there is no
// result, or reaching below the stack, raises `OperationFailed`.

namespace qv::pdf::content::type4_func_detail {

using Operator = void(store::ValueStack&);

Operator Abs, Neg, Add, Mul, Div, Idiv, Mod;
Operator Ceiling, Floor, Round, Truncate, Cvi, Cvr;
Operator Sqrt, Exp, Ln, Log, Sin, Cos, Atan;
Operator And, Or, Xor, Not, Bitshift;
Operator Eq, Ne, Ge, Gt, Le, Lt;
Operator Pop, Exch, Dup, Copy, Index, Roll;

}  // namespace qv::pdf::content::type4_func_detail
