#include "foundation/BinaryPropertyList.h"
#include "foundation/UTF8.h"
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {
constexpr std::string_view kHeader = "bplist00";
constexpr std::size_t kTrailerSize = 32;

std::uint64_t readBig(const unsigned char* p, std::size_t size) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < size; ++i) v = (v << 8) | p[i];
  return v;
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {}

  std::optional<PropertyList> read() {
    if (size_ < kHeader.size() + 1 + kTrailerSize) return std::nullopt;
    const unsigned char* trailer = bytes_ + size_ - kTrailerSize;
    offsetSize_ = trailer[6];
    refSize_ = trailer[7];
    count_ = readBig(trailer + 8, 8);
    const std::uint64_t top = readBig(trailer + 16, 8);
    tableStart_ = readBig(trailer + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return std::nullopt;
    if (count_ == 0 || top >= count_ || tableStart_ < kHeader.size()) return std::nullopt;
    const std::uint64_t tableRoom = size_ - kTrailerSize;
    if (tableStart_ > tableRoom || count_ > (tableRoom - tableStart_) / offsetSize_) return std::nullopt;
    return object(top, 0);
  }

 private:
  // Where object `ref` starts; nothing outside the object area before the offset table.
  std::optional<std::uint64_t> offsetOf(std::uint64_t ref) const {
    if (ref >= count_) return std::nullopt;
    const std::uint64_t offset = readBig(bytes_ + tableStart_ + ref * offsetSize_, offsetSize_);
    if (offset < kHeader.size() || offset >= tableStart_) return std::nullopt;
    return offset;
  }

  // `length` bytes at `at` lie inside the object area.
  bool fits(std::uint64_t at, std::uint64_t length) const { return at <= tableStart_ && length <= tableStart_ - at; }

  // An object's length from the low nibble of its marker, or from the integer that follows it.
  std::optional<std::uint64_t> length(std::uint64_t& at, unsigned info) const {
    if (info != 0xF) return info;
    if (!fits(at, 1)) return std::nullopt;
    const unsigned marker = bytes_[at];
    if ((marker >> 4) != 0x1 || (marker & 0xF) > 3) return std::nullopt;
    const std::uint64_t size = 1u << (marker & 0xF);
    if (!fits(at + 1, size)) return std::nullopt;
    const std::uint64_t value = readBig(bytes_ + at + 1, size);
    at += 1 + size;
    return value;
  }

  std::uint64_t refAt(std::uint64_t at, std::uint64_t index) const {
    return readBig(bytes_ + at + index * refSize_, refSize_);
  }

  std::optional<PropertyList> text(std::string value) const {
    if (!PropertyList::isValidText(value)) return std::nullopt;
    return PropertyList(std::move(value));
  }

  std::optional<PropertyList> utf16(std::uint64_t at, std::uint64_t units) const {
    std::string out;
    for (std::uint64_t i = 0; i < units; ++i) {
      char32_t c = readBig(bytes_ + at + 2 * i, 2);
      if (c >= 0xD800 && c <= 0xDBFF) {
        if (i + 1 >= units) return std::nullopt;
        const char32_t low = readBig(bytes_ + at + 2 * ++i, 2);
        if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      } else if (c >= 0xDC00 && c <= 0xDFFF) {
        return std::nullopt;
      }
      UTF8::append(out, c);
    }
    return text(std::move(out));
  }

  std::optional<PropertyList> object(std::uint64_t ref, int depth) {
    // The depth limit also ends reference cycles; the value count ends shared subtrees multiplying.
    if (depth > PropertyList::kMaxDepth || ++values_ > PropertyList::kMaxValues) return std::nullopt;
    auto start = offsetOf(ref);
    if (!start) return std::nullopt;
    std::uint64_t at = *start + 1;
    const unsigned marker = bytes_[*start];
    const unsigned info = marker & 0xF;
    switch (marker >> 4) {
      case 0x0:
        if (info == 0x8 || info == 0x9) return PropertyList(info == 0x9);
        return std::nullopt;
      case 0x1: {
        if (info > 4) return std::nullopt;
        const std::uint64_t size = 1u << info;
        if (!fits(at, size)) return std::nullopt;
        if (size == 16) {
          // 128-bit: only values a 64-bit signed integer holds exactly.
          const std::uint64_t high = readBig(bytes_ + at, 8), low = readBig(bytes_ + at + 8, 8);
          const bool fitsSigned = (high == 0 && low <= std::uint64_t(std::numeric_limits<std::int64_t>::max())) ||
                                  (high == ~std::uint64_t{0} && low > std::uint64_t(std::numeric_limits<std::int64_t>::max()));
          if (!fitsSigned) return std::nullopt;
          return PropertyList(static_cast<std::int64_t>(low));
        }
        // Up to 4 bytes unsigned, 8 bytes signed.
        return PropertyList(static_cast<std::int64_t>(readBig(bytes_ + at, size)));
      }
      case 0x2: {
        if (info != 2 && info != 3) return std::nullopt;
        const std::uint64_t size = 1u << info;
        if (!fits(at, size)) return std::nullopt;
        const std::uint64_t v = readBig(bytes_ + at, size);
        if (size == 4) return PropertyList(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(v))));
        return PropertyList(std::bit_cast<double>(v));
      }
      case 0x3: {
        if (info != 3 || !fits(at, 8)) return std::nullopt;
        const auto date = NSDate::dateWithTimeIntervalSinceReferenceDate(std::bit_cast<double>(readBig(bytes_ + at, 8)));
        if (!PropertyList::isValidDate(date)) return std::nullopt;
        return PropertyList(date);
      }
      case 0x4: {
        auto n = length(at, info);
        if (!n || !fits(at, *n)) return std::nullopt;
        return PropertyList(PropertyList::Data(bytes_ + at, bytes_ + at + *n));
      }
      case 0x5: {
        auto n = length(at, info);
        if (!n || !fits(at, *n)) return std::nullopt;
        std::string value(reinterpret_cast<const char*>(bytes_ + at), *n);
        for (unsigned char c : value)
          if (c >= 0x80) return std::nullopt;
        return text(std::move(value));
      }
      case 0x6: {
        auto n = length(at, info);
        if (!n || *n > tableStart_ / 2 || !fits(at, 2 * *n)) return std::nullopt;
        return utf16(at, *n);
      }
      case 0x8: {
        if (info > 7 || !fits(at, info + 1)) return std::nullopt;
        // Only what the XML form (an integer) can hold too.
        const std::uint64_t uid = readBig(bytes_ + at, info + 1);
        if (uid > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return PropertyList(PropertyList::Uid{uid});
      }
      case 0xA: {
        auto n = length(at, info);
        if (!n || *n > tableStart_ / refSize_ || !fits(at, *n * refSize_)) return std::nullopt;
        PropertyList::Array array;
        for (std::uint64_t i = 0; i < *n; ++i) {
          auto item = object(refAt(at, i), depth + 1);
          if (!item) return std::nullopt;
          array.push_back(std::move(*item));
        }
        return PropertyList(std::move(array));
      }
      case 0xD: {
        auto n = length(at, info);
        if (!n || *n > tableStart_ / refSize_ / 2 || !fits(at, 2 * *n * refSize_)) return std::nullopt;
        PropertyList::Dictionary dict;
        for (std::uint64_t i = 0; i < *n; ++i) {
          auto key = object(refAt(at, i), depth + 1);
          if (!key || !key->string()) return std::nullopt;
          auto item = object(refAt(at, *n + i), depth + 1);
          if (!item) return std::nullopt;
          dict.insert_or_assign(*key->string(), std::move(*item));
        }
        return PropertyList(std::move(dict));
      }
      default:
        return std::nullopt;
    }
  }

  const unsigned char* bytes_;
  std::uint64_t size_;
  unsigned offsetSize_ = 0, refSize_ = 0;
  std::uint64_t count_ = 0, tableStart_ = 0;
  std::size_t values_ = 0;
};

// Bytes needed for an unsigned value: 1, 2, 4 or 8.
unsigned widthOf(std::uint64_t v) { return v <= 0xFF ? 1 : v <= 0xFFFF ? 2 : v <= 0xFFFFFFFF ? 4 : 8; }

void putBig(std::string& out, std::uint64_t v, unsigned size) {
  for (unsigned i = size; i-- > 0;) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putInteger(std::string& out, std::int64_t v) {
  const unsigned size = v < 0 ? 8 : widthOf(static_cast<std::uint64_t>(v));
  out.push_back(static_cast<char>(0x10 | std::countr_zero(size)));
  putBig(out, static_cast<std::uint64_t>(v), size);
}

void putMarker(std::string& out, unsigned type, std::uint64_t length) {
  if (length < 0xF) {
    out.push_back(static_cast<char>((type << 4) | length));
  } else {
    out.push_back(static_cast<char>((type << 4) | 0xF));
    putInteger(out, static_cast<std::int64_t>(length));
  }
}

std::size_t countObjects(const PropertyList& value) {
  std::size_t n = 1;
  if (const auto* dict = value.dictionary())
    for (const auto& [key, item] : *dict) n += 1 + countObjects(item);
  if (const auto* array = value.array())
    for (const auto& item : *array) n += countObjects(item);
  return n;
}

class Writer {
 public:
  explicit Writer(const PropertyList& root) : refSize_(widthOf(countObjects(root))) {
    out_.append(kHeader);
    add(root);
  }

  std::string finish() {
    const std::uint64_t tableStart = out_.size();
    const unsigned offsetSize = widthOf(tableStart);
    for (std::uint64_t offset : offsets_) putBig(out_, offset, offsetSize);
    out_.append(6, '\0');
    out_.push_back(static_cast<char>(offsetSize));
    out_.push_back(static_cast<char>(refSize_));
    putBig(out_, offsets_.size(), 8);
    putBig(out_, offsets_.size() - 1, 8);  // the root is written last
    putBig(out_, tableStart, 8);
    return std::move(out_);
  }

 private:
  // Writes the object and everything below it; objects are numbered in the order they are written.
  std::uint64_t add(const PropertyList& value) {
    std::vector<std::uint64_t> refs;
    if (const auto* dict = value.dictionary()) {
      for (const auto& [key, item] : *dict) refs.push_back(add(PropertyList(key)));
      for (const auto& [key, item] : *dict) refs.push_back(add(item));
    }
    if (const auto* array = value.array())
      for (const auto& item : *array) refs.push_back(add(item));
    const std::uint64_t ref = offsets_.size();
    offsets_.push_back(out_.size());
    switch (value.type()) {
      case PropertyList::Type::Dictionary:
        putMarker(out_, 0xD, refs.size() / 2);
        break;
      case PropertyList::Type::Array:
        putMarker(out_, 0xA, refs.size());
        break;
      case PropertyList::Type::String:
        putString(*value.string());
        break;
      case PropertyList::Type::Integer:
        putInteger(out_, value.integerValue());
        break;
      case PropertyList::Type::Real:
        out_.push_back(0x23);
        putBig(out_, std::bit_cast<std::uint64_t>(value.doubleValue()), 8);
        break;
      case PropertyList::Type::Boolean:
        out_.push_back(value.boolValue() ? 0x09 : 0x08);
        break;
      case PropertyList::Type::Date:
        out_.push_back(0x33);
        putBig(out_, std::bit_cast<std::uint64_t>(value.date()->timeIntervalSinceReferenceDate()), 8);
        break;
      case PropertyList::Type::Data:
        putMarker(out_, 0x4, value.data()->size());
        out_.append(reinterpret_cast<const char*>(value.data()->data()), value.data()->size());
        break;
      case PropertyList::Type::Uid: {
        const unsigned size = widthOf(value.uid()->value);
        out_.push_back(static_cast<char>(0x80 | (size - 1)));
        putBig(out_, value.uid()->value, size);
        break;
      }
    }
    for (std::uint64_t child : refs) putBig(out_, child, refSize_);
    return ref;
  }

  void putString(const std::string& text) {
    bool ascii = true;
    for (unsigned char c : text) ascii = ascii && c < 0x80;
    if (ascii) {
      putMarker(out_, 0x5, text.size());
      out_.append(text);
      return;
    }
    std::u32string points;
    UTF8::decode(text, points);
    std::vector<std::uint16_t> units;
    for (char32_t c : points) {
      if (c >= 0x10000) {
        units.push_back(static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
        units.push_back(static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      } else {
        units.push_back(static_cast<std::uint16_t>(c));
      }
    }
    putMarker(out_, 0x6, units.size());
    for (auto unit : units) putBig(out_, unit, 2);
  }

  unsigned refSize_;
  std::string out_;
  std::vector<std::uint64_t> offsets_;
};
}  // namespace

bool BinaryPropertyList::hasHeader(std::string_view bytes) { return bytes.starts_with(kHeader); }

std::optional<PropertyList> BinaryPropertyList::read(std::string_view bytes) {
  if (!hasHeader(bytes)) return std::nullopt;
  return Reader(bytes).read();
}

std::string BinaryPropertyList::write(const PropertyList& value) { return Writer(value).finish(); }
