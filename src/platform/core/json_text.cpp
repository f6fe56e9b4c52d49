/*
 * Parses JSON text in one pass, passing each parser event through a strict filter to the library's
 * tree builder, which writes straight into the caller's value. An event that returns false stops
 * the parse, so a repeated key or excess nesting ends it at once with its own message. On failure
 * the caller gets a null value and an error text; on success the error string is left untouched.
 */
#include "platform/core/json_text.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Builds the document as the library's own parser does, and refuses repeated keys and deep nesting
// on the way.
class StrictDom {
 public:
  explicit StrictDom(json& out) : dom_(out, true) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
  bool string(json::string_t& v) { return dom_.string(v); }
  bool binary(json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return Open(true) && dom_.start_object(n); }
  bool key(json::string_t& k) {
    // Open() has already raised depth_, so the innermost object's keys sit at depth_ - 1. Checked
    // before forwarding because the tree builder would silently let a later duplicate overwrite
    // the earlier value.
    if (!keys_[depth_ - 1].Insert(k)) {
      error_ = "duplicate key '" + k + "'";
      return false;
    }
    return dom_.key(k);
  }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Open(false) && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    return false;
  }

  const std::string& Error() const { return error_; }

 private:
  // Keys of one open object: a short list while small, a hash set once large.
  struct Keys {
    std::vector<std::string> few;
    std::unordered_set<std::string> many;
    void Clear() {
      few.clear();
      many.clear();
    }
    bool Insert(const std::string& k) {
      // A non-empty `many` marks the switch to hashing. Keys 1 to 32 are searched linearly; a
      // distinct 33rd copies those 32 across, and `few` is not consulted again until Clear().
      if (many.empty()) {
        if (std::find(few.begin(), few.end(), k) != few.end()) return false;
        if (few.size() < 32) {
          few.push_back(k);
          return true;
        }
        many.insert(few.begin(), few.end());
      }
      return many.insert(k).second;
    }
  };

  bool Open(bool object) {
    if (depth_ >= kMaxJsonDepth) {
      error_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    // Levels are kept and reused, so their lists do not allocate again.
    if (keys_.size() <= depth_) keys_.resize(depth_ + 1);
    // A reused level still holds the keys of an earlier sibling, so {"a":{"x":1},"b":{"x":2}}
    // would fail without this. Arrays receive no key events and can leave the stale list.
    if (object) keys_[depth_].Clear();
    ++depth_;
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::vector<Keys> keys_;
  std::size_t depth_ = 0;
  std::string error_;
};
}  // namespace

bool ParseJsonText(std::string_view text, json& out, std::string& error) {
  StrictDom dom(out);
  bool ok = false;
  try {
    ok = json::sax_parse(text.begin(), text.end(), &dom);
  } catch (const json::exception& e) {
    error = e.what();
    out = json();
    return false;
  }
  if (!ok) {
    error = dom.Error().empty() ? "not JSON" : dom.Error();
    // Drops the partial tree built before the parse stopped.
    out = json();
  }
  return ok;
}
