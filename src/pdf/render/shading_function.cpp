/*
 * Evaluates a shading's colour at one parameter, through either a single function with all the
 * components or an array with one function for each. The constructor checks the shape of every
 * function, so Evaluate can write without checks.
 */
#include "pdf/render/shading_function.h"

namespace qv::pdf::render::pdfssdetail {

PDFSmoothShadeFunction::PDFSmoothShadeFunction(const store::Object& functions, size_t component_count)
    : component_count_(component_count), evaluators_(functions.Context()) {
  if (!functions.IsArray()) {
    Add(functions, component_count);
    return;
  }
  const store::Array array(functions);
  Require(array.Context(), array.Size() == 1 || array.Size() == component_count);
  // For three components, one function must give 3 outputs, while three functions must give 3 / 3
  // = 1 each.
  for (const store::Object function : array) Add(function, component_count / array.Size());
}

void PDFSmoothShadeFunction::Add(const store::Object& function, size_t output_count) {
  AppContext& ctx = function.Context();
  const content::FunctionHandle made = content::MakeFunction(ctx, function.AsDictionary());
  Require(ctx, made->InputCount() == 1 && made->OutputCount() == output_count);
  evaluators_.EmplaceBack(ctx, made);
}

void PDFSmoothShadeFunction::Evaluate(Fixed16_16* components, Fixed16_16 t) {
  for (content::FunctionEvaluator& evaluator : evaluators_) {
    // The pointer moves one component per function; a lone function fills all of them from the
    // first.
    evaluator.Evaluate(components++, sizeof(Fixed16_16), &t, sizeof(Fixed16_16));
  }
}

}  // namespace qv::pdf::render::pdfssdetail
