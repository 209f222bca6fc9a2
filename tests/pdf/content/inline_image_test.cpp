/*
 * Runs content with images written between BI and EI and compares the trace of what arrives with
 * the expected text. An image shows as its width, its data in parentheses and EI, and a faulty one
 * as passed over. Operators placed after EI show whether reading resumed at the right place.
 */
#include <random>

#include "pdf/content/content_testing.h"

namespace qv::pdf::content {
namespace {

using InlineImages = ContentTest;

const std::string kGray = "BI /W 4 /H 2 /BPC 8 /CS /G ";

// The dimensions fix the length, so an EI among the samples does not end them: kGray needs 4 x 2 =
// 8 bytes. Rows are padded to whole bytes, so nine one-bit pixels take two bytes.
TEST_F(InlineImages, DataIsDecodedAndTheContentGoesOn) {
  Check({
      {kGray + "ID  EI EI E EI 1 w", "4 ( EI EI E) EI 1 w"},
      {"BI /Width 1 /Height 1 /BitsPerComponent 16 /ColorSpace /DeviceRGB ID\nabcdefEI 1 w",
       "1 (abcdef) EI 1 w"},
      {"BI /W 9 /H 2 /IM true /F [] ID abcd EI", "9 (abcd) EI"},
      {kGray + "/F /AHx ID 4E4F5E5F6E6F7E45>EI 1 w", "4 (NO^_no~E) EI 1 w"},
      {kGray + "/F [/AHx /RL] /DP [null null] ID FD61FD4580> EI 1 w", "4 (aaaaEEEE) EI 1 w"},
      {kGray + "/Filter /Fl ID " + test::Deflate("EI EI EI") + "\nEI 1 w", "4 (EI EI EI) EI 1 w"},
      {kGray + "/F /Fl /DP [null] ID " + test::Deflate("abcdefgh") + " EI", "4 (abcdefgh) EI"},
  });
}

TEST_F(InlineImages, TheDataBeginsAfterOneLineEnd) {
  Check({
      {kGray + "ID\r\nabcdefgh EI", "4 (abcdefgh) EI"},
      {kGray + "ID\rabcdefgh EI", "4 (abcdefgh) EI"},
      {kGray + "ID\nabcdefgh EI", "4 (abcdefgh) EI"},
      {kGray + "ID\n\rabcdefg EI", "4 (\rabcdefg) EI"},
      {kGray + "ID \nabcdefg EI", "4 (\nabcdefg) EI"},
  });
}

// A surplus is skipped up to an EI that stands alone, not EIx or xEI. The fixed seed keeps the
// noise the same on each run.
TEST_F(InlineImages, WhateverIsLeftOfTheDataIsSkipped) {
  std::minstd_rand random(1);
  std::string noise;
  while (noise.size() < 20000) noise += "EFGH"[random() % 4];
  Check({
      {kGray + "ID abcdefghi EIx xEI EI 1 w", "4 (abcdefgh) EI 1 w"},
      {kGray + "/F /Fl ID " + test::Deflate("abcdefgh" + noise) + " EI 1 w", "4 (abcdefgh) EI 1 w"},
      {kGray + "/F /JBIG2Decode ID (unknown EI 1 w", "1 w"},
  });
}

// Five bytes fill the first row and start the second, which is completed with zeros; three do not
// fill even the first.
TEST_F(InlineImages, OnlyTheLastRowMayBeShort) {
  Check({
      {kGray + "/F /AHx ID 6162636465> EI", "4 (abcde" + std::string(3, '\0') + ") EI"},
      {kGray + "/F /AHx ID 616263> EI", "passed over"},
  });
}

TEST_F(InlineImages, AFaultyOneIsPassedOverToItsEnd) {
  for (const std::string& bad : std::initializer_list<std::string>{
           kGray + "ID(abcdefgh EI", kGray + "/F 1 ID abcdefgh EI",
           kGray + "/F [/AHx] /DP [null null] ID > EI", kGray + "/F [/AHx] /DP << >> ID > EI",
           "BI /W 0 /H 1 /IM true ID  EI", "BI /W 1 /H -1 /IM true ID a EI",
           "BI /W 5 0 R /H 1 /IM true ID a EI", "BI /W 1 /H 1 /BPC 3 /CS /G ID a EI",
           "BI /W 2147483647 /H 2147483647 /BPC 16 /CS /CMYK ID a EI",
           // Its samples are not read as operators.
           "BI /W 0 /H 1 /IM true ID Q q f EI"}) {
    Check({{"5 w " + bad + " 6 w", "5 w passed over 6 w"}});
  }
  // With no EI, the content ends there.
  Check({{"5 w " + kGray + "ID abcdefgh 1 w", "5 w passed over"}});
}

}  // namespace
}  // namespace qv::pdf::content
