// A shading's Function as the shading painters ask it (pdfssdetail holds the details of smooth shading).
#pragma once

#include "im/shading.h"
#include "pdf/content/function_evaluator.h"
#include "runtime/vector.h"

namespace qv::pdf::render::pdfssdetail {

/// The Function of a shading: one that gives all the components of a colour, or one for each.
class PDFSmoothShadeFunction final : public im::SmoothShadeFunction {
 public:
  /// Raises `Malformed` for functions that take anything but one number, or that do not add up to a colour.
  PDFSmoothShadeFunction(const store::Object& functions, size_t component_count);

  size_t OutputCount() const override { return component_count_; }
  void Evaluate(Fixed16_16* components, Fixed16_16 t) override;

 private:
  void Add(const store::Object& function, size_t output_count);

  size_t component_count_;
  Vector<content::FunctionEvaluator> evaluators_;
};

}  // namespace qv::pdf::render::pdfssdetail
