/*
 * Checks how images are painted, by comparing pixels, events and painted rectangles with results
 * that can be worked out beforehand. Small helpers make sample data and dictionary entries, and
 * the fixture adds them to the shared pdf as a stream and returns the resources that name it /I. A
 * test passes those resources with a content stream to Draw or Paint. Many expected pictures are
 * themselves drawn, from plain fills or from the same samples in a simpler encoding, so such a
 * test compares two paths through the renderer instead of stored pictures.
 */
#include <random>

#include "support/drawing.h"
#include "support/jpeg.h"

namespace qv::test {
namespace {

using im::DeviceColor;

/// Rows of samples of any depth, padded to bytes.
std::string Pack(int width, int height, int bits, const std::function<int(int x, int y)>& sample) {
  std::string data;
  for (int y = 0; y < height; ++y) {
    // Rounds up to whole bytes, and the zeros stay as padding: 83 samples of 1 bit take 11 bytes,
    // of which the last 5 bits are unused.
    std::string row((width * bits + 7) / 8, '\0');
    for (int bit = 0; bit < width * bits; ++bit) {
      // Goes bit by bit, highest first in both the sample and the byte, so that samples may
      // straddle bytes. With 2 bits, the samples 1 and 2 become 01 10 and the byte 0x60. An RGB
      // pixel can be passed as one sample of 24 bits, red on top.
      row[bit / 8] |= (sample(bit / bits, y) >> (bits - 1 - bit % bits) & 1) << (7 - bit % 8);
    }
    data += row;
  }
  return data;
}

// Built from a range and not from a literal, so zero bytes are kept and do not end the string.
std::string Bytes(std::initializer_list<uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

std::string Noise(size_t size) {
  // The size is the seed, so two calls for the same size return the same bytes. Tests rely on this
  // when they make the data of an image and of its twin separately, and failures can be repeated.
  std::minstd_rand random(size);
  std::string data(size, '\0');
  for (char& byte : data) byte = static_cast<char>(random() >> 8);
  return data;
}

std::string Size(int width, int height) {
  // Ends in a space so that callers can append further entries directly.
  return "/Subtype /Image /Width " + std::to_string(width) + " /Height " + std::to_string(height) + " ";
}

DeviceColor Gray(uint8_t level) { return {level, level, level}; }

const std::string kGray8 = "/ColorSpace /DeviceGray /BitsPerComponent 8 ";
const std::string kRGB8 = "/ColorSpace /DeviceRGB /BitsPerComponent 8 ";
// Stretches the unit square, which every image fills, over the 100 by 100 page. The matrix stays
// in force afterwards, so content that draws something else later has to wrap this in q and Q.
const std::string kWholePage = "100 0 0 100 0 0 cm /I Do";

// Fixture that turns image entries and data into resources, and reads single-row images back as
// colours.
class Images : public DrawingTest {
 protected:
  /// The resources in which /I is this image.
  std::string Image(const std::string& entries, std::string_view data) {
    // Each call adds another stream to pdf. The returned text refers to that object, so it must be
    // used before pdf is reset, and masks that the entries refer to must be in the same pdf. /Half
    // and /Clear are there for tests of constant alpha.
    return "/ExtGState << /Half << /ca 0.5 >> /Clear << /ca 0 >> >> /XObject << /I " +
           pdf.AddStream(entries, data) + " >>";
  }

  /// The colours of an image of one row, painted over blue.
  std::vector<DeviceColor> Row(int width, const std::string& entries, std::string_view data) {
    // Blue shows wherever the image leaves a sample out. Red is left as the fill colour, so a
    // stencil paints red.
    const Picture picture =
        Paint("0 0 1 rg 0 0 100 100 re f 1 0 0 rg " + kWholePage, Image(Size(width, 1) + entries, data));
    std::vector<DeviceColor> colors;
    // Reads the middle of each sample's stretch of the page, away from the edges between samples.
    // For a width of 3 the columns are 100/6, 300/6 and 500/6, that is 16, 50 and 83.
    for (int x = 0; x < width; ++x) colors.push_back(picture.At((200 * x + 100) / (2 * width), 50));
    return colors;
  }
};

TEST_F(Images, FillTheUnitSquareWithTheirFirstRowOnTop) {
  const Drawing drawing = Draw("40 0 0 20 10 30 cm /I Do",
                               Image(Size(2, 2) + kRGB8, Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0})));
  // Page coordinates go up, so the first row, red and green, is the upper half from 40 to 50, and
  // the second, blue and black, lies below it from 30 to 40.
  const Picture expected = Paint(
      "1 0 0 rg 10 40 20 10 re f 0 1 0 rg 30 40 20 10 re f 0 0 1 rg 10 30 20 10 re f 0 g 30 30 20 10 re f");
  EXPECT_EQ(drawing.picture, expected);
  EXPECT_EQ(drawing.painted, (std::vector<IntRect>{{10, 30, 50, 50}}));
  EXPECT_TRUE(drawing.events.empty());
}

TEST_F(Images, TakeTheConstantAlphaAsFillsDo) {
  const std::string red = Bytes({255, 0, 0});
  const PdfRef stencil = pdf.AddStream(Size(1, 1) + "/ImageMask true", Bytes({0}));
  const PdfRef half_opaque = pdf.AddStream(Size(1, 1) + kGray8, Bytes({128}));
  const std::string backdrop = "0 0 1 rg 0 0 100 100 re f ";
  // Each is red over blue, as strong as a fill of red at that alpha.
  const struct {
    std::string entries;
    std::string draw;
    std::string alpha;
  } cases[] = {
      {Size(1, 1) + kRGB8, kWholePage, "0.5"},
      {Size(1, 1) + kRGB8 + "/Mask " + stencil, kWholePage, "0.5"},
      {Size(1, 1) + kRGB8 + "/Mask [0 10 0 10 0 10]", kWholePage, "0.5"},
      {Size(1, 1) + kRGB8 + "/SMask " + half_opaque, kWholePage, "0.251"},
      {Size(1, 1) + "/ImageMask true /Decode [1 0]", "1 0 0 rg " + kWholePage, "0.5"},
      {"", "100 0 0 100 0 0 cm BI /W 1 /H 1 /BPC 8 /CS /RGB /F /AHx ID FF0000> EI", "0.5"},
      {Size(1, 1) + kRGB8, "/Clear gs " + kWholePage, "0"},
  };
  for (const auto& [entries, draw, alpha] : cases) {
    const std::string resources = Image(entries, red);
    const Drawing drawing = Draw(backdrop + "/Half gs " + draw, resources);
    const std::string fill = "/A << /ca " + alpha + " >> /Clear << /ca 0 >>";
    const Picture twin = Paint(backdrop + "/A gs 1 0 0 rg 0 0 100 100 re f", "/ExtGState << " + fill + " >>");
    // One level of difference is allowed for rounding, as the image and the fill may reach the
    // same blend by different arithmetic.
    EXPECT_LE(LargestDifference(drawing.picture, twin), 1) << entries << draw;
    EXPECT_EQ(drawing.events, std::vector{pdf::render::kConstantAlphaEvent}) << entries << draw;
  }
}

TEST_F(Images, OnePictureIsTheSameInEveryDepthAndForm) {
  constexpr int kWidth = 83, kHeight = 45;
  // The pattern repeats every 7 samples in both directions, so it never lines up with bytes or
  // with reduction blocks of 2, 4, 8 or 16. A shifted row or a misplaced block would therefore
  // change the picture.
  const auto is_white = [](int x, int y) { return (x * x + 3 * y * y + x * y) % 7 < 4; };
  struct Form {
    std::string entries;
    int bits;
    int black;
    int white;
  };
  const std::string gray = "/ColorSpace /DeviceGray /BitsPerComponent ";
  // No form uses the third entry, red, so a sample read at the wrong depth or decoded to the wrong
  // index can show up as a colour.
  const std::string indexed = "/ColorSpace [/Indexed /DeviceRGB 2 <FFFFFF 000000 FF0000>] /BitsPerComponent ";
  const std::string ink =
      "/ColorSpace [/Separation /Ink /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>]";
  // Black and white are the raw samples that must decode to those colours. At 2 bits with /Decode
  // [0 3], sample 1 becomes 0 + 1 * 3 / 3 = 1, which is white. At 4 bits with /Decode [15 0],
  // sample 14 becomes index 1, black. The 16-bit pairs have unlike bytes, so reading the low byte
  // first would swap the two colours.
  const Form forms[] = {
      {gray + "1", 1, 0, 1},
      {gray + "1 /Decode [1 0]", 1, 1, 0},
      {gray + "2", 2, 0, 3},
      {gray + "2 /Decode [0 3]", 2, 0, 1},
      {gray + "4 /Decode [1 0]", 4, 15, 0},
      {gray + "8 /Decode [1 0]", 8, 255, 0},
      {gray + "16", 16, 0x00FF, 0xFF00},
      {gray + "16 /Decode [1 0]", 16, 0xFF00, 0x00FF},
      {kRGB8, 24, 0, 0xFFFFFF},
      {kRGB8 + "/Decode [0 1 1 0 0 1]", 24, 0x00FF00, 0xFF00FF},
      {"/ColorSpace /DeviceRGB /BitsPerComponent 1", 3, 0, 7},
      {indexed + "1", 1, 1, 0},
      {indexed + "1 /Decode [1 0]", 1, 0, 1},
      {indexed + "4", 4, 1, 0},
      {indexed + "4 /Decode [15 0]", 4, 14, 15},
      {indexed + "8 /Decode [0 255]", 8, 1, 0},
      {ink + "/BitsPerComponent 1", 1, 1, 0},
      {ink + "/BitsPerComponent 8", 8, 255, 0},
  };
  // Enlarged and cropped, then reduced by 2, 4, 8 and 16, each with a short last block.
  for (const std::string matrix :
       {"166 0 0 90 -37 30", "40 0 0 22 -9 5", "20 0 0 11 5 5", "10 0 0 5 5 5", "0 5 2.5 0 5 5"}) {
    const auto paint = [&](const Form& form) {
      const auto sample = [&](int x, int y) { return is_white(x, y) ? form.white : form.black; };
      // Drops the streams of forms drawn before. It has to come before Image, which adds the new
      // stream to pdf.
      pdf = {};
      return Paint(matrix + " cm /I Do",
                   Image(Size(kWidth, kHeight) + form.entries, Pack(kWidth, kHeight, form.bits, sample)));
    };
    // The reference is plain 8-bit gray, drawn anew under each matrix so that only the encoding
    // differs.
    const Picture expected = paint({kGray8, 8, 0, 255});
    // Without this, a renderer that drew nothing at all would pass every comparison below.
    ASSERT_GT(expected.Ink(), 1);
    for (const Form& form : forms) {
      EXPECT_LE(LargestDifference(paint(form), expected), 1) << form.entries << " under " << matrix;
    }
  }
}

TEST_F(Images, ReductionAveragesBlocksAndRepeatsTheLastSamples) {
  const auto sample = [](int x, int y) { return 10 * x + 40 * y; };
  // Five samples over 2.5 units make blocks of 2 by 2, and the last column and row have only one
  // sample left to fill theirs.
  const Picture picture =
      Paint("2.5 0 0 2.5 0 0.5 cm /I Do", Image(Size(5, 5) + kGray8, Pack(5, 5, 8, sample)));
  // Each expected level is the mean over x plus the mean over y. The top left block averages 0,
  // 10, 40 and 50 to 25. In the last column x is 4 alone, which gives 40, and in the last row y is
  // 4 alone, which gives 160.
  EXPECT_EQ(picture.At(0, 2), Gray(5 + 20));
  EXPECT_EQ(picture.At(1, 1), Gray(25 + 100));
  EXPECT_EQ(picture.At(2, 2), Gray(40 + 20));
  EXPECT_EQ(picture.At(2, 0), Gray(40 + 160));
}

TEST_F(Images, ScansKeepTheirThinStrokesAtEveryReduction) {
  // Strokes one sample wide in every thirteenth column, as a scan's lines of text and rules are.
  const auto strokes = [](int x, int /*y*/) { return x % 13 == 6 ? 0 : 1; };
  const struct {
    std::string format;
    int bits;
  } formats[] = {{"/ColorSpace /DeviceGray /BitsPerComponent 1 ", 1},
                 {"/ColorSpace /DeviceGray /BitsPerComponent 8 ", 8},
                 {kRGB8, 24},
                 {"/ImageMask true ", 1}};
  for (const auto& [format, bits] : formats) {
    // Less than twice the page, then more, and the same turned by a quarter.
    for (const int width : {130, 195, 260, 377}) {
      for (const bool turned : {false, true}) {
        // The highest sample is white, or in a stencil unpainted, and 0 is the black stroke in
        // every format.
        const std::string samples = Pack(width, 20, bits, [&](int x, int y) {
          return strokes(x, y) * (bits == 24 ? 0xFFFFFF : (1 << bits) - 1);
        });
        const Picture picture =
            Paint(std::string(turned ? "0 100 -100 0 100 0" : "100 0 0 100 0 0") + " cm /I Do",
                  Image(Size(width, 20) + format, samples));
        int runs = 0;
        bool dark = false;
        for (int i = 0; i < 100; ++i) {
          // At width 377 a pixel spans 3.77 samples. A stroke averaged by area and split evenly
          // between two pixels darkens each by 0.13, to about 221, which is still below 230. The
          // scan follows the image's x axis, which runs up the page when turned.
          const bool now = (turned ? picture.At(50, i) : picture.At(i, 50)).green < 230;
          // Counts only the step from light to dark, so a stroke spread over neighbouring pixels
          // is one run, while two strokes that merge or one that fades away make the count wrong.
          runs += now && !dark;
          dark = now;
        }
        EXPECT_EQ(runs, width / 13) << format << width << (turned ? " turned" : "");
      }
    }
  }
}

TEST_F(Images, AColourIsReducedAsItsThreeChannelsWouldBe) {
  constexpr int kWidth = 50;
  // The image is 50 * factor samples wide and factor high, drawn 50 by 1, so every pixel stands
  // for one block of factor by factor samples.
  for (const int factor : {2, 4, 8, 16, 32}) {
    const std::string size = Size(kWidth * factor, factor);
    const std::string rgb = Noise(3 * kWidth * factor * factor);
    std::string channels[3];
    // Splits the interleaved bytes into three gray images of the same size, each holding one
    // channel.
    for (size_t i = 0; i < rgb.size(); ++i) channels[i % 3] += rgb[i];
    const auto paint = [&](const std::string& format, const std::string& data) {
      return Paint("50 0 0 1 0 0 cm /I Do", Image(size + format, data));
    };
    const Picture color = paint(kRGB8, rgb);
    const Picture red = paint(kGray8, channels[0]);
    const Picture green = paint(kGray8, channels[1]);
    const Picture blue = paint(kGray8, channels[2]);
    for (int x = 0; x < kWidth; ++x) {
      // No tolerance here: reducing three interleaved channels has to round exactly as reducing
      // one does.
      ASSERT_EQ(color.At(x, 0), (DeviceColor{red.At(x, 0).red, green.At(x, 0).green, blue.At(x, 0).blue}))
          << factor << " at " << x;
    }
  }
}

TEST_F(Images, LabDecodesOntoTheRangesOfItsSpace) {
  const std::string lab =
      "/ColorSpace [/Lab << /WhitePoint [0.96 1 0.82] /Range [-100 100 -100 100] >>] /BitsPerComponent 8 ";
  const std::vector<DeviceColor> plain = Row(2, lab, Bytes({128, 200, 90, 255, 128, 128}));
  // Spells out the default, which for Lab is 0 to 100 for L and the space's /Range for the other
  // two.
  EXPECT_EQ(Row(2, lab + "/Decode [0 100 -100 100 -100 100]", Bytes({128, 200, 90, 255, 128, 128})), plain);
  // Other bytes reach the same colours through another /Decode. For L, 64/255 * 200 equals 128/255
  // * 100. For a, which is reversed, 100 - 200 * 55/255 equals -100 + 200 * 200/255. In the second
  // pixel L comes to about 157 and has to be clamped to 100.
  EXPECT_EQ(Row(2, lab + "/Decode [0 200 100 -100 -100 100]", Bytes({64, 55, 90, 200, 127, 128})), plain);
}

TEST_F(Images, StencilsPaintTheFillColour) {
  // The two samples are 0 and 1. A 0 paints unless /Decode is [1 0], and a 1 leaves the backdrop.
  const std::string data = Bytes({0b0100'0000});
  EXPECT_EQ(Row(2, "/ImageMask true", data), (std::vector{kRed, kBlue}));
  EXPECT_EQ(Row(2, "/ImageMask true /Decode [0 1]", data), (std::vector{kRed, kBlue}));
  EXPECT_EQ(Row(2, "/ImageMask true /Decode [1 0]", data), (std::vector{kBlue, kRed}));

  const std::string stripes = Image(Size(400, 400) + "/ImageMask true", std::string(50 * 400, '\x11'));
  // Each byte 0x11 has two of its eight bits set, so three quarters of the samples paint, at half
  // alpha: 3750 of 10000. Four samples fall on each pixel across, so this also checks that a
  // reduced stencil gives partial cover.
  EXPECT_NEAR(Paint("/Half gs " + kWholePage, stripes).Ink(), 100 * 100 * 0.75 * 0.5, 50);
}

TEST_F(Images, MasksNeedNotHaveTheImagesSize) {
  const std::string green = Bytes({0, 255, 0});
  const auto over_blue = [&](const std::string& mask) {
    const Picture picture =
        Paint("0 0 1 rg 0 0 100 100 re f " + kWholePage, Image(Size(1, 1) + kRGB8 + mask, green));
    // The middles of the thirds of the page, one for each sample of the masks, while the image
    // itself is a single sample.
    return std::vector{picture.At(16, 50), picture.At(50, 50), picture.At(83, 50)};
  };
  const PdfRef stencil = pdf.AddStream(Size(3, 1) + "/ImageMask true", Bytes({0b0100'0000}));
  // /Decode applies to soft masks too: 255, 204 and 0 become alphas of 0, 51 and 255. An alpha of
  // 51 is 0.2, so green over blue gives 51 and 204.
  const PdfRef soft = pdf.AddStream(Size(3, 1) + kGray8 + "/Decode [1 0]", Bytes({255, 204, 0}));
  EXPECT_EQ(over_blue("/Mask " + stencil), (std::vector{kGreen, kBlue, kGreen}));
  // With both present the soft mask alone counts: the stencil would show the first third and hide
  // the middle one.
  EXPECT_EQ(over_blue("/Mask " + stencil + " /SMask " + soft), (std::vector{kBlue, {0, 51, 204}, kGreen}));
  // A soft mask named None is none.
  EXPECT_EQ(over_blue("/SMask /None"), (std::vector{kGreen, kGreen, kGreen}));
  // /None does not count as a soft mask, so the stencil applies again.
  EXPECT_EQ(over_blue("/Mask " + stencil + " /SMask /None"), (std::vector{kGreen, kBlue, kGreen}));
}

TEST_F(Images, ColourKeysAreInTheImagesOwnDepth) {
  // A pixel is left out only if every channel is in its range, ends included. The first has 10, 0
  // and 5 and vanishes; the second has 11 in green and stays.
  EXPECT_EQ(Row(3, kRGB8 + "/Mask [0 10 0 10 0 10]", Bytes({10, 0, 5, 0, 11, 0, 0, 255, 0})),
            (std::vector{kBlue, {0, 11, 0}, kGreen}));
  const std::string gray = "/ColorSpace /DeviceGray /BitsPerComponent ";
  // The key is compared with raw samples, before /Decode. Samples 1 and 2 vanish, while 0 and 3
  // stay and come out inverted, as white and black.
  EXPECT_EQ(Row(4, gray + "2 /Mask [1 2] /Decode [1 0]", Bytes({0b00'01'10'11})),
            (std::vector{kWhite, kBlue, kBlue, kBlack}));
  // The samples are 0x00FF and 0xFF00, or 255 and 65280. Only the second is within the range,
  // which could not be expressed in 8 bits.
  EXPECT_EQ(Row(2, gray + "16 /Mask [65000 65535]", Bytes({0, 255, 255, 0})), (std::vector{kBlack, kBlue}));
  EXPECT_EQ(Row(2, "/ColorSpace [/Indexed /DeviceRGB 1 <00FF00 FF0000>] /BitsPerComponent 4 /Mask [1 1]",
                Bytes({0x01})),
            (std::vector{kGreen, kBlue}));
}

TEST_F(Images, AScaledJpegShowsWhatTheWholeOneDoes) {
  constexpr int kWidth = 803, kHeight = 397;
  // The shades change slowly and fit in bytes, as x / 4 reaches 200 and y / 2 reaches 198. Gentle
  // slopes keep the loss of the JPEG encoding small enough for the tolerance below.
  const std::string pixels =
      Pack(kWidth, kHeight, 24, [](int x, int y) { return (x / 4) << 16 | (y / 2) << 8 | 99; });
  const std::string plain = Image(Size(kWidth, kHeight) + kRGB8, pixels);
  const std::string jpeg =
      Image(Size(kWidth, kHeight) + kRGB8 + "/Filter /DCTDecode", EncodeJpeg({kWidth, kHeight, 3}, pixels));
  for (const std::string matrix :
       {"700 0 0 350 -300 -99", "300 0 0 150 -99 -20", "90 0 0 45 3 3", "23 0 0 11 3 3"}) {
    EXPECT_LE(LargestDifference(Paint(matrix + " cm /I Do", jpeg), Paint(matrix + " cm /I Do", plain)), 6)
        << matrix;
  }
}

/// Smooth shades under noise, as in a photograph, in 8-bit RGB.
std::string Photograph(int width, int height) {
  std::string pixels = Noise(3 * width * height);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const auto x = static_cast<int>(i / 3 % width);
    const auto y = static_cast<int>(i / 3 / width);
    // The noise is cut to 0 to 31 and the shade stays below 220, so the sum is at most 250 and
    // never wraps. The shade climbs one, two and three levels a column in red, green and blue,
    // which keeps the channels distinct.
    pixels[i] = static_cast<char>((static_cast<uint8_t>(pixels[i]) >> 3) + (x * (1 + i % 3) + 2 * y) % 220);
  }
  return pixels;
}

TEST_F(Images, AProgressiveJpegLooksAsItsBaselineTwinAtEveryScaleAndInBands) {
  // All of its coefficients at once would take 13 MB, more than the budget.
  constexpr int kWidth = 2403, kHeight = 1801;
  const std::string pixels = Photograph(kWidth, kHeight);
  const std::string entries = Size(kWidth, kHeight) + kRGB8 + "/Filter /DCTDecode";
  const std::string baseline = Image(entries, EncodeJpeg({kWidth, kHeight, 3}, pixels));
  const std::string progressive = Image(entries, EncodeJpeg({kWidth, kHeight, 3, true}, pixels));
  // Decoded at 1/8, 1/4, 1/2 and whole, and enlarged; a page too large for the budget is drawn in bands.
  for (const Fixed16_16 scale : {0.5_fx, 1_fx, 2_fx, 6_fx, 12_fx, 24_fx}) {
    // A height of 61 is no multiple of 8, so band edges fall inside the blocks of the JPEG as well
    // as between them.
    for (const int32_t band_height : {scale > 12_fx ? 300 : INT32_MAX, 61}) {
      const DrawingOptions options = {.scale = scale, .band_height = band_height};
      const std::string content = "100 0 0 75 0 12 cm /I Do";
      const Drawing drawing = Draw(content, progressive, options);
      EXPECT_EQ(drawing.error, std::nullopt);
      // An image that cannot be decoded is left out with an event, and no error, so both have to
      // be checked.
      EXPECT_TRUE(drawing.events.empty());
      EXPECT_LE(LargestDifference(drawing.picture, Paint(content, baseline, options)), 1)
          << scale.ToDouble() << " in bands of " << band_height;
    }
  }
}

TEST_F(Images, InlineOnesAreDrawnAlikeButAreNoMarks) {
  // Both images have the data bits 0 and 1. In the first, /D [1 0] turns them into the indices 1
  // and 0, so blue is on the left and red on the right. The second is a stencil, whose 0 paints
  // green on its left half only.
  const Drawing drawing = Draw(
      "q 40 0 0 20 10 30 cm BI /W 2 /H 1 /BPC 1 /CS [/I /RGB 1 <FF0000 0000FF>] /D [1 0] /F /AHx ID 40> EI Q "
      "0 0 1 1 re f q 0 1 0 rg 20 0 0 10 60 60 cm BI /W 2 /H 1 /IM true ID @ EI Q 0 0 1 1 re f");
  EXPECT_EQ(drawing.picture, Paint("0 0 1 1 re f 0 0 1 rg 10 30 20 20 re f 1 0 0 rg 30 30 20 20 re f "
                                   "0 1 0 rg 60 60 10 10 re f"));
  // There are two entries for the two fills and none for the inline images. The first reaches to
  // 50, 50, the far corner of the inline image drawn before that fill.
  EXPECT_EQ(drawing.painted, (std::vector<IntRect>{{0, 0, 50, 50}, {0, 0, 100, 100}}));
}

TEST_F(Images, BandsShowThePixelsOfTheWholePage) {
  // The mask has its own size, so its rows do not advance in step with those of the image when a
  // band ends.
  const std::string soft = "/SMask " + pdf.AddStream(Size(61, 47) + kGray8, Noise(61 * 47));
  const std::string dct = "/Filter /DCTDecode ";
  const std::string soft_jpeg =
      "/SMask " + pdf.AddStream(Size(61, 47) + kGray8 + dct, EncodeJpeg({61, 47, 1}, Noise(61 * 47)));
  const std::string jpeg = EncodeJpeg({203, 151, 3}, Noise(203 * 151 * 3));
  // A band below the top of a JPEG goes on with the data where the band above stopped, and a colour key
  // reads the image's own data a second time.
  const std::string flate = "/Filter /FlateDecode ";
  const std::string images[] = {
      Image(Size(203, 151) + kRGB8 + soft, Noise(203 * 151 * 3)),
      Image(Size(203, 151) + "/ImageMask true", Noise(26 * 151)), Image(Size(203, 151) + kRGB8 + dct, jpeg),
      Image(Size(203, 151) + kRGB8 + dct + soft_jpeg, jpeg),
      Image(Size(203, 151) + kRGB8 + dct + "/Mask [0 99 0 255 0 255]", jpeg),
      // Rows of four bytes a pixel from blocks of three, and the data ends at three quarters.
      Image(Size(203, 151) + "/ColorSpace /DeviceCMYK /BitsPerComponent 8 " + dct, jpeg),
      Image(Size(203, 151) + kRGB8 + flate, Deflate(Noise(203 * 151 * 3))),
      Image(Size(203, 151) + kGray8 + flate, DeflateCutShort(Noise(203 * 151), 203 * 70))};
  for (const std::string& image : images) {
    // In turn: reduced at a fractional offset, upside down, enlarged and cropped, turned by a
    // quarter, and skewed. When flipped or turned, the bands no longer meet the image's rows in
    // the order of its data.
    for (const std::string matrix : {"90 0 0 70 3.3 7.7", "47 0 0 -33 3.3 77.7", "700 0 0 390 -99 -99",
                                     "0 95 -65 0 80 2", "60 35 -25 45 30 5"}) {
      const std::string content = matrix + " cm /I Do";
      EXPECT_EQ(LargestDifference(Paint(content, image, {.band_height = 7}), Paint(content, image)), 0)
          << matrix << " of " << image;
    }
  }
}

TEST_F(Images, SamplesThatExceedTheBudgetAreDrawnInPieces) {
  const std::string images[] = {
      Image(Size(790, 790) + kRGB8, Noise(790 * 790 * 3)),
      Image(Size(790, 790) + kRGB8 + "/Filter /DCTDecode", EncodeJpeg({790, 790, 3}, Noise(790 * 790 * 3)))};
  for (const std::string& image : images) {
    for (const std::string matrix : {"100 0 0 100 0 0", "100 0 0 -100 0 100", "70 50 -50 70 40 -10"}) {
      const std::string content = matrix + " cm /I Do";
      // The reference needs generous limits. They are restored for each matrix because the tight
      // ones below were left in force by the round before.
      ctx.Budget().SetLimits(kViewerLimits);
      const Picture expected = Paint(content, image, {.scale = 4_fx});
      // The samples take 790 * 790 * 3 = 1,872,300 bytes, more than the hard limit, so they cannot
      // be held all at once.
      ctx.Budget().SetLimits({.soft = 1'100'000, .purge_quantum = 100'000, .hard = 1'200'000});
      EXPECT_EQ(LargestDifference(Paint(content, image, {.scale = 4_fx}), expected), 0) << matrix;
    }
  }
}

TEST_F(Images, TheBandsAndPiecesOfAnImageDecodeItOnce) {
  const std::string pixels = Noise(400 * 900 * 3);
  const std::pair<std::string, std::string> encodings[] = {
      {"/Filter /DCTDecode", EncodeJpeg({400, 900, 3}, pixels)}, {"/Filter /FlateDecode", Deflate(pixels)}};
  for (const auto& [filter, data] : encodings) {
    const std::string file = File(kWholePage, Image(Size(400, 900) + kRGB8 + filter, data));
    const auto bytes_read = [&](const DrawingOptions& options) {
      // A new document for each drawing, so that nothing decoded by an earlier one is reused and
      // the count covers this drawing alone.
      DrawnDocument document(ctx, file);
      EXPECT_EQ(document.Draw(0, options).error, std::nullopt);
      return document.BytesRead();
    };
    ctx.Budget().SetLimits(kViewerLimits);
    // The yardstick is one drawing without bands. Noise barely compresses, so the image's data
    // makes up nearly all that is read, and a second decoding would go well past the quarter
    // allowed below.
    const int64_t whole = bytes_read({.scale = 2_fx});
    // Decoding again from the top for each band or piece would read the data several times over.
    EXPECT_LT(bytes_read({.scale = 2_fx, .band_height = 9}), whole + std::ssize(data) / 4) << filter;
    // The samples take 1,080,000 bytes, almost the whole soft limit, which leaves little room for
    // anything else.
    ctx.Budget().SetLimits({.soft = 1'100'000, .purge_quantum = 100'000, .hard = 1'200'000});
    EXPECT_LT(bytes_read({.scale = 4_fx}), whole + std::ssize(data) / 4) << filter;
  }
}

TEST_F(Images, AnUnsupportedEncodingIsSkippedAndReported) {
  const Drawing drawing =
      Draw("q " + kWholePage + " Q 0 0 5 5 re f", Image(Size(9, 9) + "/Filter /JPXDecode", "?"));
  EXPECT_EQ(drawing.error, std::nullopt);
  EXPECT_EQ(drawing.events, std::vector{pdf::render::kUnsupportedImageEvent});
  // The skipped image still counts as a mark, beside the fill.
  EXPECT_EQ(drawing.marks, 2);
  EXPECT_EQ(drawing.picture.Ink(), 25);
}

TEST_F(Images, OnesWhoseDataStopsShortShowTheRowsThatItReached) {
  // Four rows of four samples. The second ends in zeros on purpose: when the data is cut after 6
  // bytes, padding that row with zeros gives the same row as the whole data.
  const std::string rows = Bytes({255, 255, 255, 255, 255, 255, 0, 0, 128, 128, 128, 128, 64, 64, 64, 64});
  const std::string noise = Noise(400 * 400);
  const std::string flate = "/Filter /FlateDecode ";
  // Black and white stripes by libtiff, as Group 4, and cut after the codes of their sixth row.
  const std::string fax_entries = Size(32, 16) +
                                  "/ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode "
                                  "/DecodeParms << /K -1 /Columns 32 >>";
  const std::string fax =
      "\x33\x14\xcc\x5f\x26\xa2\x99\x8b\xf9\x98\xa6\x62\xf9\x35\x14\xcc\x5f\xcc\xc5\x33\x17\xc9\xa8\xa6"
      "\x62\xfe\x66\x29\x98\xbe\x4d\x45\x33\x17\xf0\x01\x00\x10";
  const PdfRef opaque = pdf.AddStream(Size(4, 4) + kGray8, std::string(16, '\xFF'));
  const PdfRef opaque_half = pdf.AddStream(Size(4, 4) + kGray8, std::string(8, '\xFF'));
  struct Case {
    std::string whole_entries;
    std::string whole;
    std::string cut_entries;
    std::string cut;
    std::string matrix;
    std::string reached;  ///< The rectangle of the page that the rows with data cover.
  };
  // The reached rectangle follows from the rows that have data. Twelve bytes are three rows of
  // four, so the upper 75 units. Six fax rows of 16 on a height of 48 are 18 units, from 30 up.
  // Turned by a quarter, the first rows lie on the left, so half of them cover x from 0 to 50.
  const Case cases[] = {
      {Size(4, 4) + kGray8, rows, Size(4, 4) + kGray8, rows.substr(0, 8), "100 0 0 100 0 0", "0 50 100 50"},
      // A row that the data ends in is padded with zeros.
      {Size(4, 4) + kGray8, rows, Size(4, 4) + kGray8, rows.substr(0, 6), "100 0 0 100 0 0", "0 50 100 50"},
      {Size(4, 4) + kGray8, rows, Size(4, 4) + kGray8, "", "100 0 0 100 0 0", "0 0 0 0"},
      {Size(4, 4) + kGray8 + flate, Deflate(rows), Size(4, 4) + kGray8 + flate, DeflateCutShort(rows, 12),
       "100 0 0 100 0 0", "0 25 100 75"},
      // Reduced by 4, and turned.
      {Size(400, 400) + kGray8 + flate, Deflate(noise), Size(400, 400) + kGray8 + flate,
       DeflateCutShort(noise, 400 * 200), "0 100 -100 0 100 0", "0 0 50 100"},
      {fax_entries, fax, fax_entries, fax.substr(0, 13), "96 0 0 48 0 0", "0 30 96 18"},
      {Size(4, 4) + kGray8 + "/SMask " + opaque, std::string(16, '\0'),
       Size(4, 4) + kGray8 + "/SMask " + opaque_half, std::string(16, '\0'), "100 0 0 100 0 0",
       "0 50 100 50"},
      {Size(8, 4) + "/ImageMask true", Bytes({0x0F, 0, 0, 0}), Size(8, 4) + "/ImageMask true", Bytes({0x0F}),
       "100 0 0 100 0 0", "0 75 100 25"},
      // Less than one row of a huge image shows nothing.
      {Size(20'000, 20'000) + kRGB8, "abcd", Size(20'000, 20'000) + kRGB8, "abcd", "100 0 0 100 0 0",
       "0 0 0 0"},
      // Data beyond the last row is ignored.
      {Size(4, 4) + kGray8, rows, Size(4, 4) + kGray8, rows + rows, "100 0 0 100 0 0", "0 0 100 100"},
  };
  for (const Case& c : cases) {
    const std::string blue = "0 0 1 rg 0 0 100 100 re f 0 g ";
    const Drawing cut = Draw(blue + c.matrix + " cm /I Do", Image(c.cut_entries, c.cut));
    // The expected picture is the whole image clipped to the reached rectangle, so the backdrop
    // has to show elsewhere. An empty rectangle clips everything away. Missing rows must stay
    // unpainted even in a stencil, where zeros would paint.
    const Picture expected =
        Paint(blue + c.reached + " re W n " + c.matrix + " cm /I Do", Image(c.whole_entries, c.whole));
    EXPECT_EQ(cut.error, std::nullopt) << c.cut_entries;
    EXPECT_LE(LargestDifference(cut.picture, expected), 2) << c.cut_entries << " " << c.matrix;
  }
}

TEST_F(Images, AFaultyOneIsLeftOutAloneAndReported) {
  const std::string colored_mask = "/SMask " + pdf.AddStream(Size(1, 1) + kRGB8, "abc");
  const std::string dct = kRGB8 + "/Filter /DCTDecode ";
  const std::string jpeg = EncodeJpeg({64, 64, 3}, Noise(64 * 64 * 3));
  // Arithmetic coding keeps a progressive image to the decoder that holds all of its coefficients at once.
  const std::string whole_only = EncodeJpeg({2400, 2400, 3, true, true}, Noise(2400 * 2400 * 3));
  const std::pair<std::string, std::string> cases[] = {
      {Size(0, 1) + kGray8, "abcd"},
      {Size(1, -1) + kGray8, "abcd"},
      {Size(INT32_MAX, INT32_MAX) + kRGB8, "abcd"},
      {Size(1, 1) + "/ColorSpace /DeviceGray /BitsPerComponent 3", "abcd"},
      {Size(1, 1) + "/ColorSpace /Pattern /BitsPerComponent 8", "abcd"},
      {Size(1, 1) + kRGB8 + "/Decode [0 1 0 1]", "abcd"},
      {Size(1, 1) + kRGB8 + "/Mask [0 1]", "abcd"},
      {Size(1, 1) + kRGB8 + colored_mask, "abcd"},
      {Size(64, 64) + dct, "GIF89a"},
      {Size(64, 64) + dct, jpeg.substr(0, 30)},
      {Size(2400, 2400) + dct, whole_only},
  };
  // Text and a fill follow each faulty image, to show that the rest of the page is still drawn.
  const std::string fonts = "/Font << /H << /Subtype /Type1 /BaseFont /Helvetica >> >> ";
  const std::string after = " 0 0 5 5 re f BT /H 30 Tf 10 40 Td (After) Tj ET";
  for (const auto& [entries, data] : cases) {
    const std::string resources = fonts + Image(entries, data);
    const Drawing drawing = Draw("q " + kWholePage + " Q" + after, resources);
    EXPECT_EQ(drawing.error, std::nullopt) << entries;
    EXPECT_EQ(drawing.events, std::vector{pdf::render::kFailedImageEvent}) << entries;
    // The same resources are used without drawing /I, so a faulty image must not leave a single
    // pixel behind.
    EXPECT_EQ(drawing.picture, Paint(after, resources)) << entries;
  }
}

TEST_F(Images, FailedAllocationsLeaveNothingBehind) {
  const PdfRef mask = pdf.AddFlateStream(Size(400, 400) + "/ImageMask true", Noise(50 * 400));
  // Combines a JPEG, an inverted /Decode and a compressed mask of another size, so that one sweep
  // passes through all of them.
  const std::string entries = Size(64, 64) + kGray8 + "/Decode [1 0] /Filter /DCTDecode /Mask " + mask;
  const std::string file = File(kWholePage, Image(entries, EncodeJpeg({64, 64, 1}, Noise(64 * 64))));
  EXPECT_GT(SweepDrawing(file), 20);
  // Each band goes on with the data where the one above stopped.
  const std::string jpeg = Size(64, 200) + kGray8 + "/Filter /DCTDecode";
  EXPECT_GT(SweepDrawing(File(kWholePage, Image(jpeg, EncodeJpeg({64, 200, 1}, Noise(64 * 200)))),
                         {.band_height = 30}),
            20);
  const std::string progressive = Size(40, 60) + kRGB8 + "/Filter /DCTDecode";
  EXPECT_GT(
      SweepDrawing(File(kWholePage, Image(progressive, EncodeJpeg({40, 60, 3, true}, Photograph(40, 60)))),
                   {.band_height = 30}),
      20);
  // Both run short: the mask has 20 of its 64 rows and the image 30.
  const std::string cut = Size(64, 64) + kGray8 + "/Filter /FlateDecode /SMask " +
                          pdf.AddStream(Size(64, 64) + kGray8, Noise(64 * 20));
  EXPECT_GT(
      SweepDrawing(File("/Half gs " + kWholePage, Image(cut, DeflateCutShort(Noise(64 * 64), 64 * 30)))), 20);
  // Reduced by area, upright and turned.
  const std::string reduced =
      Size(130, 170) + kRGB8 + "/SMask " + pdf.AddStream(Size(150, 90) + kGray8, Noise(150 * 90));
  for (const std::string matrix : {"100 0 0 100 0 0", "0 100 -100 0 100 0"}) {
    EXPECT_GT(SweepDrawing(File(matrix + " cm /I Do", Image(reduced, Noise(130 * 170 * 3)))), 20) << matrix;
  }
}

}  // namespace
}  // namespace qv::test
