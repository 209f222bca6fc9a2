/*
 * Builds ICC profiles as byte strings, from numbers up to whole files. Small helpers encode
 * big-endian integers, fixed-point numbers and table entries; the tag builders join these, and
 * Profile puts the tags behind a header and a directory. Offsets are taken from the length of the
 * body so far, so an element's offset must be written before the element is appended.
 */
#include "profile_writer.h"

#include <algorithm>
#include <cmath>

namespace qv::test {
namespace {

std::string Zeros(size_t count) { return std::string(count, '\0'); }
// The negated size wraps around as an unsigned number, and its remainder is the gap to the next
// multiple of 4: 14 bytes get 2 zeros, 16 get none.
std::string Padded(const std::string& bytes) { return bytes + Zeros(-bytes.size() % 4); }
// Signed 16.16: 1.0 becomes 00 01 00 00, and -0.5 becomes FF FF 80 00 through the unsigned cast.
std::string Number(double value) { return BigEndian(static_cast<uint32_t>(std::lround(value * 65536)), 4); }

std::string Entry(double value, int size) {
  return BigEndian(
      static_cast<uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * (size == 1 ? 255 : 65535))), size);
}

// Needs a count of at least 2, since the samples are spread over count - 1 steps to put the last
// one at exactly 1.
std::string Samples(int count, int size, const std::function<double(double)>& curve) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += Entry(curve(i / (count - 1.0)), size);
  return bytes;
}

std::string Nodes(int grid_points, int size, const std::function<Triple(const Triple&)>& table) {
  std::string bytes;
  for (const Triple& node : ColorGrid(grid_points)) {
    for (const double value : table(node)) bytes += Entry(value, size);
  }
  return bytes;
}

// The matrix is held by columns and the format wants rows, hence the swapped indices: i = 1 takes
// the first element of the second column.
std::string Rows(const Columns& matrix) {
  std::string bytes;
  for (int i = 0; i < 9; ++i) bytes += Number(matrix[i % 3][i / 3]);
  return bytes;
}

std::string Thrice(const std::string& bytes) { return bytes + bytes + bytes; }

}  // namespace

// The size is at most 4. Higher bytes of the value that do not fit are dropped.
std::string BigEndian(uint32_t value, int size) {
  std::string bytes;
  while (size-- > 0) bytes += static_cast<char>(value >> 8 * size);
  return bytes;
}

std::string Profile(const std::string& kind, const Tags& tags) {
  // The header takes 128 bytes, the tag count 4 and each directory entry 12. With a single gamma
  // curve the data starts at 144 and the file is 160 bytes long.
  const size_t start = 132 + 12 * tags.size();
  std::string table = BigEndian(tags.size(), 4);
  std::string body;
  for (const auto& [signature, data] : tags) {
    // The directory gives the size without the padding: 14 for a gamma curve that takes up 16
    // bytes.
    table += signature + BigEndian(start + body.size(), 4) + BigEndian(data.size(), 4);
    body += Padded(data);
  }
  return BigEndian(start + body.size(), 4) + Zeros(4) + BigEndian(0x04200000, 4) + kind + Zeros(12) + "acsp" +
         Zeros(28) + XYZTag(kD50).substr(8) + Zeros(48) + table + body;
}

std::string XYZTag(const Triple& xyz) {
  return "XYZ " + Zeros(4) + Number(xyz[0]) + Number(xyz[1]) + Number(xyz[2]);
}

std::string GammaCurve(double gamma) {
  // A curve with a count of 1 holds a gamma in 8.8 fixed point instead of a sample: 2 is written
  // as 02 00.
  return "curv" + Zeros(4) + BigEndian(1, 4) + BigEndian(std::lround(gamma * 256), 2);
}

std::string SampledCurve(int count, const std::function<double(double)>& curve) {
  return "curv" + Zeros(4) + BigEndian(count, 4) + Samples(count, 2, curve);
}

std::string ParametricCurve(int type, const std::vector<double>& parameters) {
  std::string tag = "para" + Zeros(4) + BigEndian(type, 2) + Zeros(2);
  for (const double parameter : parameters) tag += Number(parameter);
  return tag;
}

Tags MatrixTags(const Columns& colorants, const std::string& curve) {
  return {{"rXYZ", XYZTag(colorants[0])},
          {"gXYZ", XYZTag(colorants[1])},
          {"bXYZ", XYZTag(colorants[2])},
          {"rTRC", curve},
          {"gTRC", curve},
          {"bTRC", curve}};
}

std::string LutTag(int entry_size, const std::function<double(double)>& input_curve, int grid_points,
                   const std::function<Triple(const Triple&)>& table) {
  // The 8-bit form has no field for the curve lengths, which are fixed at 256. The 16-bit form
  // states them, and two entries make a straight line.
  const int output_entries = entry_size == 1 ? 256 : 2;
  std::string tag = "mft" + std::to_string(entry_size) + Zeros(4) + "\3\3" + BigEndian(grid_points, 1) +
                    Zeros(1) + Rows({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
  if (entry_size == 2) tag += BigEndian(256, 2) + BigEndian(output_entries, 2);
  return tag + Thrice(Samples(256, entry_size, input_curve)) + Nodes(grid_points, entry_size, table) +
         Thrice(Samples(output_entries, entry_size, std::identity()));
}

std::string FiveStageTag(const std::string& type, const std::string& curve, const Columns& matrix) {
  const std::string identities = Thrice(Padded(SampledCurve(3, std::identity())));
  // Sixteen bytes of grid sizes, of which three are used, then 2 bytes per entry and three bytes
  // of padding.
  const std::string table = "\3\3\3" + Zeros(13) + "\2" + Zeros(3) + Padded(Nodes(3, 2, std::identity()));
  std::string offsets;
  std::string body;
  // The order of the five offsets in the tag: B curves, matrix, M curves, table, A curves. Every
  // element is a multiple of 4 bytes long, which keeps the next one aligned. The B curves take 60
  // bytes, so the matrix lies at 32 + 60 = 92.
  for (const std::string& element :
       {identities, Rows(matrix) + Zeros(12), Thrice(Padded(curve)), table, identities}) {
    offsets += BigEndian(32 + body.size(), 4);
    body += element;
  }
  return type + Zeros(4) + "\3\3" + Zeros(2) + offsets + body;
}

Triple EncodeLab(const Triple& lab, int entry_size) {
  // In 16-bit tables L* = 100 is stored as 0xFF00 and not 0xFFFF; a* = 0 then falls on 0x8000.
  const double top = entry_size == 1 ? 1.0 : 65280.0 / 65535;
  return {lab[0] / 100 * top, (lab[1] + 128) / 255 * top, (lab[2] + 128) / 255 * top};
}

}  // namespace qv::test
