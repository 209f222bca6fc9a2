/*
 * Turns a PDF colour space, given as a name or an array, into a ColorSpaceRecord. A Resolver looks
 * up the family by name, checks it against what the current Place forbids, and dispatches to a
 * method for that family, which may resolve a nested space under a stricter Place. Names of no
 * family are looked up in the resources. Device, calibrated and ICC spaces come from the shared
 * ColorSpaceContext, while Indexed, Separation and DeviceN spaces are made anew around the space
 * they hold. The public functions differ in the Place they start from and in whether the samples
 * have 16 bits.
 */
#include "pdf/pdfcolor/color_space_factory.h"

#include <bit>
#include <utility>

#include "pdf/pdfcolor/device_n_color_space.h"
#include "pdf/pdfcolor/indexed_color_space.h"

namespace qv::pdf::pdfcolor {
namespace {

// Each value is also a bit position in Families, so there is room for no more than 32.
enum class Family : uint8_t {
  DeviceGray,
  DeviceRGB,
  DeviceCMYK,
  CalGray,
  CalRGB,
  CalCMYK,
  Lab,
  ICCBased,
  Pattern,
  Indexed,
  Separation,
  DeviceN,
  Resource,  ///< The name of no family.
};

struct FamilyName {
  std::string_view name;
  Family family;
  // Marks the short names, which count only where the Place allows abbreviations.
  bool abbreviation = false;
};

constexpr FamilyName kFamilyTable[] = {
    {"DeviceGray", Family::DeviceGray}, {"DeviceRGB", Family::DeviceRGB},
    {"DeviceCMYK", Family::DeviceCMYK}, {"ICCBased", Family::ICCBased},
    {"CalGray", Family::CalGray},       {"CalRGB", Family::CalRGB},
    {"CalCMYK", Family::CalCMYK},       {"Lab", Family::Lab},
    {"Pattern", Family::Pattern},       {"Indexed", Family::Indexed},
    {"Separation", Family::Separation}, {"DeviceN", Family::DeviceN},
    {"G", Family::DeviceGray, true},    {"RGB", Family::DeviceRGB, true},
    {"CMYK", Family::DeviceCMYK, true}, {"I", Family::Indexed, true},
};

// Where abbreviations are allowed, "G" is DeviceGray; elsewhere it falls through to Resource and
// is looked up like any other name.
Family FamilyOf(std::string_view name, bool abbreviations) {
  for (const FamilyName& row : kFamilyTable) {
    if (row.name == name && (abbreviations || !row.abbreviation)) return row.family;
  }
  return Family::Resource;
}

/// A set of families, one bit for each.
using Families = uint32_t;

constexpr Families Only(Family family) { return 1u << static_cast<int>(family); }

constexpr Families kSpecialFamilies =
    Only(Family::Pattern) | Only(Family::Indexed) | Only(Family::Separation) | Only(Family::DeviceN);
// Leaves the device, calibrated, Lab and ICCBased families. Resource is barred as well, so a space
// named here cannot lead back into the resources.
constexpr Families kAllButICCSpaces = kSpecialFamilies | Only(Family::Resource);

// The component count serves twice: to check a Default space from the resources, and to choose a
// device space by the N of an ICCBased stream.
struct DeviceDescription {
  DeviceFamily family;
  size_t component_count;
  std::string_view default_resource;
  InitialColor initial_color;
};

constexpr DeviceDescription kDeviceGray = {DeviceFamily::Gray, 1, "DefaultGray", InitialColor::Zero};
constexpr DeviceDescription kDeviceRGB = {DeviceFamily::RGB, 3, "DefaultRGB", InitialColor::Zero};
constexpr DeviceDescription kDeviceCMYK = {DeviceFamily::CMYK, 4, "DefaultCMYK", InitialColor::ProcessBlack};

constexpr std::string_view kResourceCategory = "ColorSpace";
// Depths 0 to 3 pass the check, so four Alternates can be nested and a fifth raises.
constexpr int kMaxAlternateDepth = 4;

/// What is allowed where a space is named. Each space that holds another forbids its own family there, and so
/// the recursion ends; only the Alternate of ICCBased has to be counted.
struct Place {
  Families forbidden = 0;
  bool abbreviations = false;
  bool in_default = false;  ///< Inside a DefaultGray, DefaultRGB or DefaultCMYK.
  int alternate_depth = 0;
};

// Errors in the data allow a fallback. Others, such as a thread told to stop or a lack of memory,
// must reach the caller.
bool IsBadData(const ErrorRecord& error) {
  return error.Is(RuntimeCode::Malformed) || error.Is(RuntimeCode::Unsupported);
}

ColorSpaceRecord PlainRecord(const color::ColorSpaceRef& space,
                             InitialColor initial_color = InitialColor::Zero) {
  return {ColorSpaceKind::Plain, space, initial_color};
}

class Resolver {
 public:
  // Keeps references to the resources and the context, so both must outlive the resolver. The
  // functions below use it as a temporary within one call.
  Resolver(AppContext& ctx, const content::Resources& resources, ColorSpaceContext& spaces,
           bool sixteen_bit = false)
      : ctx_(ctx), resources_(resources), spaces_(spaces), sixteen_bit_(sixteen_bit) {}

  ColorSpaceRecord Resolve(const store::Object& space, const Place& place) const {
    // A bare name comes with no array, so families that need parameters are refused later by
    // Required.
    if (space.IsName()) return ResolveFamily(space.AsName().Text(), nullptr, place);
    const store::Array array = space.AsArray();
    return ResolveFamily(array.GetName(0).Text(), &array, place);
  }

  /// `array` is the one that starts with the name, if there is one.
  ColorSpaceRecord ResolveFamily(std::string_view name, const store::Array* array, const Place& place) const {
    const Family family = FamilyOf(name, place.abbreviations);
    // Checked before anything is built or looked up, which is what ends the recursion.
    Require(ctx_, !(place.forbidden & Only(family)));
    switch (family) {
      case Family::DeviceGray: return ResolveDevice(kDeviceGray, place);
      case Family::DeviceRGB: return ResolveDevice(kDeviceRGB, place);
      case Family::DeviceCMYK: return ResolveDevice(kDeviceCMYK, place);
      // CalCMYK is treated as the built-in CMYK space; its array is not read and DefaultCMYK is
      // not consulted.
      case Family::CalCMYK: return PlainRecord(BuiltIn(kDeviceCMYK), kDeviceCMYK.initial_color);
      case Family::CalGray: return ResolveCalibrated(Required(array), CalFamily::CalGray);
      case Family::CalRGB: return ResolveCalibrated(Required(array), CalFamily::CalRGB);
      case Family::Lab: return ResolveCalibrated(Required(array), CalFamily::Lab);
      case Family::ICCBased: return ResolveICCBased(Required(array), place);
      case Family::Pattern: return ResolvePattern(array, place);
      case Family::Indexed: return ResolveIndexed(Required(array), place);
      case Family::Separation:
      case Family::DeviceN: return ResolveSeparationOrDeviceN(Required(array), family);
      case Family::Resource: break;
    }
    // Resource is forbidden from here on, so a resource that merely names another one raises
    // instead of running in a circle. The two fields left out lose nothing: both are set only in
    // Places that forbid Resource already.
    return Resolve(content::FindResource(ctx_, resources_, kResourceCategory, name),
                   {place.forbidden | Only(Family::Resource), place.abbreviations});
  }

 private:
  const store::Array& Required(const store::Array* array) const {
    // A name such as ICCBased on its own carries no parameters and is refused here.
    Require(ctx_, array != nullptr);
    return *array;
  }

  /// Only the document holds dictionaries: the array of an inline image cannot.
  store::Dictionary DictionaryAt(const store::Array& array, size_t index) const {
    Require(ctx_, array.Store() != nullptr);
    return array.GetDictionary(index);
  }

  color::ColorSpaceRef BuiltIn(const DeviceDescription& device) const {
    return spaces_.GetDefaultColorSpace(device.family);
  }

  ColorSpaceRecord ResolveDevice(const DeviceDescription& device, const Place& place) const {
    // The initial colour is the device family's even when a Default space from the resources takes
    // its place.
    ColorSpaceRecord record = PlainRecord(FindDefault(device, place), device.initial_color);
    if (!record.space) record.space = BuiltIn(device);
    return record;
  }

  /// Null when the resources offer nothing usable in place of the device space.
  color::ColorSpaceRef FindDefault(const DeviceDescription& device, const Place& place) const {
    // Within a Default space a device name means the built-in space. Otherwise a DefaultRGB that
    // mentions DeviceRGB would look itself up without end.
    if (place.in_default) return nullptr;
    const Optional<store::Object> entry =
        content::FindOptionalResource(resources_, kResourceCategory, device.default_resource);
    // Only an array can replace a device space; a Default entry that is a bare name is passed
    // over.
    if (!entry || !entry->IsArray()) return nullptr;
    const store::Array array = entry->AsArray();
    const store::Name name = array.GetName(0);
    color::ColorSpaceRef space;
    const Place inside = {
        .forbidden = kAllButICCSpaces, .abbreviations = place.abbreviations, .in_default = true};
    const auto error = Try(ctx_, [&] { space = ResolveFamily(name.Text(), &array, inside).space; });
    // A Default space with bad data is dropped and the built-in one is used, but any other error
    // goes on.
    if (error && !IsBadData(*error)) ThrowError(ctx_, *error);
    // The colour operands were written for the device family, so a DefaultRGB with one component
    // cannot stand in for three.
    return space && space->ComponentCount() == device.component_count ? space : nullptr;
  }

  ColorSpaceRecord ResolveCalibrated(const store::Array& array, CalFamily family) const {
    return PlainRecord(spaces_.GetCalColorSpace(DictionaryAt(array, 1), family, sixteen_bit_));
  }

  ColorSpaceRecord ResolveICCBased(const store::Array& array, const Place& place) const {
    const store::Dictionary stream = DictionaryAt(array, 1);
    color::ColorSpaceRef space;
    if (const auto error = Try(ctx_, [&] { space = spaces_.GetICCBasedColorSpace(stream); })) {
      // Inside a Default space the error is raised instead of trying the Alternate: FindDefault
      // catches it and the built-in device space is used.
      if (place.in_default || !IsBadData(*error)) ThrowError(ctx_, *error);
      space = ResolveAlternate(stream, place);
    }
    return PlainRecord(space);
  }

  // Finds the space that replaces a profile with bad data. N is read from the stream, since the
  // profile cannot supply it.
  color::ColorSpaceRef ResolveAlternate(const store::Dictionary& stream, const Place& place) const {
    const int32_t count = stream.GetInteger("N");
    const store::Object alternate = stream.Get("Alternate");
    if (alternate.IsNull()) {
      // Without an Alternate, N decides: 1 gives gray, 3 RGB and 4 CMYK, and any other count
      // raises. The built-in spaces are taken directly, without a look at the Default resources.
      for (const DeviceDescription& device : {kDeviceGray, kDeviceRGB, kDeviceCMYK}) {
        if (std::cmp_equal(count, device.component_count)) return BuiltIn(device);
      }
      ThrowError(ctx_, RuntimeCode::Malformed);
    }
    // ICCBased is allowed inside its own Alternate, so only this count stops a stream that names
    // itself.
    Require(ctx_, place.alternate_depth < kMaxAlternateDepth);
    const ColorSpaceRecord record =
        Resolve(alternate, {.forbidden = kAllButICCSpaces, .alternate_depth = place.alternate_depth + 1});
    // The samples are laid out for N components, so an Alternate with another count would misread
    // them.
    Require(ctx_, std::cmp_equal(count, record.ComponentCount()));
    return record.space;
  }

  // The underlying space is optional: without it only the kind is set and the space stays unset.
  // With it, the rest of the underlying record is kept and only the kind is changed.
  ColorSpaceRecord ResolvePattern(const store::Array* array, const Place& place) const {
    ColorSpaceRecord record;
    if (array && array->Size() > 1)
      record = Resolve(array->Get(1), {Only(Family::Pattern), place.abbreviations});
    record.kind = ColorSpaceKind::Pattern;
    return record;
  }

  ColorSpaceRecord ResolveIndexed(const store::Array& array, const Place& place) const {
    // The base may not be a Pattern or another Indexed space, but it may be a Separation or
    // DeviceN, which in turn forbid all four special families.
    const ColorSpaceRecord base =
        Resolve(array.Get(1), {Only(Family::Pattern) | Only(Family::Indexed), place.abbreviations});
    const int32_t hival = array.GetInteger(2);
    const store::Object lookup = array.Get(3);
    // A table over a base that paints nothing paints nothing either, so is_none is carried over.
    ColorSpaceRecord record = {.kind = ColorSpaceKind::Indexed, .is_none = base.is_none};
    // The table comes either as a string in the array or as a stream object, and each has its own
    // maker.
    if (lookup.IsString()) {
      record.space = MakeIndexedColorSpaceFromString(ctx_, base.space, hival, lookup.AsString().Bytes());
    } else {
      record.space = MakeIndexedColorSpaceFromStream(ctx_, base.space, hival, lookup);
    }
    return record;
  }

  // What the colorant names say: how many there are, whether the space stands for all colorants,
  // and whether it paints nothing.
  struct Colorants {
    size_t count;
    bool all;
    bool none;
  };

  static Colorants ReadColorants(const store::Array& array, Family family) {
    if (family == Family::Separation) {
      const store::Name name = array.GetName(1);
      // Separation has one name in place of an array, so the count is always 1.
      return {1, name == "All", name == "None"};
    }
    const store::Array names = array.GetArray(1);
    // Counts the leading names that are None. It reaches the size only when no other name occurs:
    // None followed by Cyan stops at 1 of 2, so the space does paint.
    size_t none_count = 0;
    while (none_count < names.Size() && names.GetName(none_count) == "None") ++none_count;
    return {names.Size(), names.Size() == 1 && names.GetName(0) == "All", none_count == names.Size()};
  }

  content::FunctionHandle ReadTintTransform(const store::Array& array, size_t colorant_count) const {
    // The name Identity stands in for a function and passes each tint through, so it needs the
    // number of colorants.
    if (array.Get(3).IsName("Identity")) return content::MakeIdentityFunction(ctx_, colorant_count);
    return content::MakeFunction(ctx_, DictionaryAt(array, 3));
  }

  ColorSpaceRecord ResolveSeparationOrDeviceN(const store::Array& array, Family family) const {
    const Colorants colorants = ReadColorants(array, family);
    // A resource name is still allowed for the alternate, but abbreviations are not, even in an
    // image.
    const ColorSpaceRecord alternate = Resolve(array.Get(2), {kSpecialFamilies});
    // The space is filled in below. Both kinds start at full tint, unlike the device spaces, which
    // start at zero or process black.
    ColorSpaceRecord record = {ColorSpaceKind::Plain, nullptr, InitialColor::FullTint, colorants.none};
    // A space for all colorants needs no tint transform, so the fourth element of the array is not
    // read.
    if (colorants.all) {
      record.space = MakeSeparationAllColorSpace(ctx_, alternate.space);
    } else {
      record.space = MakeDeviceNColorSpace(ctx_, colorants.count, alternate.space,
                                           ReadTintTransform(array, colorants.count));
    }
    return record;
  }

  AppContext& ctx_;
  const content::Resources& resources_;
  ColorSpaceContext& spaces_;
  // Matters only to the calibrated spaces, where it halves the chroma ranges of Lab.
  bool sixteen_bit_;
};

}  // namespace

ColorSpaceRecord ResolveColorSpace(AppContext& ctx, std::string_view name,
                                   const content::Resources& resources, ColorSpaceContext& spaces) {
  // The starting Place forbids nothing and takes no abbreviations, so a short name is looked up in
  // the resources.
  return Resolver(ctx, resources, spaces).ResolveFamily(name, nullptr, {});
}

ColorSpaceRecord ResolveColorSpace(AppContext& ctx, const store::Object& space,
                                   const content::Resources& resources, ColorSpaceContext& spaces) {
  return Resolver(ctx, resources, spaces).Resolve(space, {});
}

ColorSpaceRecord ResolveImageColorSpace(AppContext& ctx, const store::Object& space,
                                        const content::Resources& resources, ColorSpaceContext& spaces,
                                        int32_t bits_per_component) {
  constexpr int32_t kDeepest = 16;
  // Leaves 1, 2, 4, 8 and 16; 12 fails because it has two bits set. The test for a positive number
  // is needed as well, since INT32_MIN has a single bit once it is unsigned.
  Require(ctx, bits_per_component > 0 && bits_per_component <= kDeepest &&
                   std::has_single_bit(static_cast<uint32_t>(bits_per_component)));
  // Image samples cannot select a pattern, so Pattern is barred from the start. Abbreviated names
  // are accepted here alone.
  return Resolver(ctx, resources, spaces, bits_per_component == kDeepest)
      .Resolve(space, {.forbidden = Only(Family::Pattern), .abbreviations = true});
}

ColorSpaceRecord MakeDefaultGrayColorSpaceRecord(ColorSpaceContext& spaces) {
  // Goes straight to the context, so a DefaultGray in the resources has no effect on this record.
  return PlainRecord(spaces.GetDefaultColorSpace(DeviceFamily::Gray));
}

}  // namespace qv::pdf::pdfcolor
