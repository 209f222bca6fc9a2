/*
 * Maps a trackbar onto a fixed table of zoom percentages. The thumb's position is an index into
 * kSteps, and moving it replaces m_percent, which is also what the label shows.
 */
#include "app/dialogs/zoom_dialog.h"

#include <array>

#include "app/text_functions.h"
#include "platform/ui/controls.h"

namespace qv::app {
namespace {

constexpr std::array kSteps = {8,   16,  25,  33,  50,  75,  100, 125, 150, 200,
                               250, 300, 350, 400, 500, 600, 700, 800, 900, 1000};
constexpr int kLastStep = kSteps.size() - 1;

/// Ties go down.
int NearestStep(int percent) {
  // Compares doubled values to avoid halves: 112 stays at 100, as 225 is not below 224, and 113
  // moves on to 125. Values outside the table end at its first or last step.
  int step = 0;
  while (step < kLastStep && kSteps[step] + kSteps[step + 1] < 2 * percent) ++step;
  return step;
}

}  // namespace

void CZoomDialog::OnInitDialog() {
  Localize(bar::kOkCancel, {control::kZoomLabel, control::kZoomPercent});
  Item(control::kZoomLeast).SetWindowText(FormatInt64(kSteps.front()));
  Item(control::kZoomMost).SetWindowText(FormatInt64(kSteps.back()));
  ShowPercent();

  auto& trackbar = Item<ui::CSliderCtrl>(control::kZoomTrackbar);
  trackbar.SetBuddies(Item(control::kZoomLeast), Item(control::kZoomMost));
  trackbar.SetRange(0, kLastStep);
  // Places the thumb at the nearest step without changing m_percent.
  trackbar.SetPos(NearestStep(m_percent));
}

void CZoomDialog::OnScroll(ui::ScrollBar, ui::ScrollCode) {
  m_percent = kSteps[Item<ui::CSliderCtrl>(control::kZoomTrackbar).GetPos()];
  ShowPercent();
}

void CZoomDialog::ShowPercent() { Item(control::kZoomPercent).SetWindowText(FormatInt64(m_percent) + u" %"); }

}  // namespace qv::app
