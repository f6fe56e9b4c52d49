/*
 * Finds files under the data root and caches what it loads from them. LoadText and LoadBytes look
 * in their cache, then resolve the path, read the file and store the result under the resource
 * path. ResolveChecked does the path checks for them and for Resolve, and reports whether a
 * failure was already logged. One mutex guards the root and both caches, and it is not held during
 * disk work.
 */
#include "platform/resources/resources.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "platform/log/log.h"

namespace {
// Text and bytes are cached apart, because LoadText strips a byte-order mark and LoadBytes does
// not.
struct State {
  std::mutex mutex;
  std::filesystem::path root = "data";
  std::map<std::string, std::string, std::less<>> text;
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> bytes;
};
State& S() {
  // Created on first use, so it is ready even for calls made during static initialization.
  static State state;
  return state;
}

void Refuse(std::string_view path, std::string_view why) {
  Log::Error("Resources: refused path '" + std::string(path) + "' (" + std::string(why) + ")");
}

// Whether `p` is `root` or lies beneath it; both already canonical.
bool IsInside(const std::filesystem::path& p, const std::filesystem::path& root) {
  // Compares whole path elements, since a plain string prefix would take /a/data2 to be inside
  // /a/data.
  auto r = root.begin();
  auto q = p.begin();
  for (; r != root.end(); ++r, ++q) {
    // A trailing separator on the root shows up as an empty last element.
    if (r->empty() && std::next(r) == root.end()) return true;
    if (q == p.end() || *q != *r) return false;
  }
  return true;
}

std::string ExtensionList(std::initializer_list<std::string_view> extensions) {
  std::string out;
  for (std::string_view e : extensions) {
    if (!out.empty()) out += ", ";
    out += e.empty() ? "(none)" : std::string(e);
  }
  return out;
}

// Resolve, also telling a refusal (already logged) apart from a plain miss.
std::optional<std::filesystem::path> ResolveChecked(
    std::string_view path, std::initializer_list<std::string_view> extensions, bool* refused) {
  *refused = true;
  // refused starts out true, so the early exits and exceptions, which log for themselves, don't
  // draw a second "missing" message from the loaders.
  try {
    const char* why = nullptr;
    if (path.empty()) why = "empty";
    else if (path.front() == '/') why = "absolute, outside the data root";
    else if (path.find('\\') != std::string_view::npos) why = "backslash";
    else if (path.find('\0') != std::string_view::npos) why = "NUL byte";
    else {
      // Looks at whole elements: "a/../b" is refused, "a..b" is not.
      for (const auto& part : std::filesystem::path(std::string(path))) {
        if (part == "..") why = "'..', outside the data root";
      }
    }
    if (why) {
      Refuse(path, why);
      return std::nullopt;
    }

    std::filesystem::path root;
    {
      // Copies the root so the lock is released before the file system is touched.
      std::lock_guard lock(S().mutex);
      root = S().root;
    }
    std::error_code ec;
    const std::filesystem::path realRoot = std::filesystem::weakly_canonical(root, ec);
    if (ec) {
      Log::Error("Resources: data root '" + root.string() + "' is unusable: " + ec.message());
      return std::nullopt;
    }
    // The order of extensions is their priority. Each is appended, not substituted: "a.b" with
    // ".txt" means a.b.txt.
    for (std::string_view ext : extensions) {
      const std::filesystem::path candidate = root / (std::string(path) + std::string(ext));
      std::error_code sec;
      // symlink_status does not follow a final link, so a link with a missing target still reaches
      // the check below.
      if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, sec))) continue;
      // Symlinks inside the data are fine as long as they end up inside it too.
      const std::filesystem::path real = std::filesystem::weakly_canonical(candidate, sec);
      // A candidate that leads outside ends the search; later extensions are not tried.
      if (sec || !IsInside(real, realRoot)) {
        Refuse(path, "outside the data root");
        return std::nullopt;
      }
      // A directory of that name is passed over and the next extension gets its turn.
      if (std::filesystem::is_regular_file(real, sec)) {
        *refused = false;
        return candidate;
      }
    }
    *refused = false;
    return std::nullopt;
  } catch (const std::exception& e) {
    Log::Error("Resources: cannot resolve '" + std::string(path) + "': " + e.what());
    return std::nullopt;
  }
}

// The empty entry comes last, so "a.txt" is tried as a.txt.txt, a.txt.json and a.txt.bytes before
// a.txt itself.
const std::initializer_list<std::string_view> kTextExtensions = {".txt", ".json", ".bytes", ""};
const std::initializer_list<std::string_view> kByteExtensions = {".bytes", ".txt", ""};
}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  std::lock_guard lock(S().mutex);
  S().root = std::move(root);
  // Cache keys are relative to the root, so entries from the old one would answer for the wrong
  // files.
  S().text.clear();
  S().bytes.clear();
}

const std::filesystem::path& Resources::Root() { return S().root; }

std::optional<std::filesystem::path> Resources::Resolve(
    std::string_view path, std::initializer_list<std::string_view> extensions) {
  bool refused = false;
  return ResolveChecked(path, extensions, &refused);
}

std::optional<std::string> Resources::ReadFileText(const std::filesystem::path& file) {
  try {
    std::ifstream in(file, std::ios::binary);
    if (in) {
      std::ostringstream out;
      out << in.rdbuf();
      // Only the input stream is tested. An empty file sets the fail bit on out, yet still gives
      // an empty string and not nullopt.
      if (!in.bad()) return std::move(out).str();
    }
  } catch (const std::exception& e) {
    Log::Error("Resources: cannot read '" + file.string() + "': " + e.what());
    return std::nullopt;
  }
  Log::Error("Resources: cannot read '" + file.string() + "'");
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  {
    // The lock covers just the lookup. Two threads that miss together both read the file, and the
    // later insert_or_assign replaces the earlier entry.
    std::lock_guard lock(S().mutex);
    auto it = S().text.find(path);
    if (it != S().text.end()) return it->second;
  }
  bool refused = false;
  auto file = ResolveChecked(path, kTextExtensions, &refused);
  if (!file) {
    if (!refused) Log::Error("Resources: missing text '" + std::string(path) + "' (tried " +
               ExtensionList(kTextExtensions) + ")");
    return std::nullopt;
  }
  auto text = ReadFileText(*file);
  if (!text) return std::nullopt;
  // Done before caching, so hits and first loads return the same text. rfind with position 0 tests
  // only the start.
  if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
  std::lock_guard lock(S().mutex);
  S().text.insert_or_assign(std::string(path), *text);
  return text;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
  {
    std::lock_guard lock(S().mutex);
    auto it = S().bytes.find(path);
    if (it != S().bytes.end()) return it->second;
  }
  bool refused = false;
  auto file = ResolveChecked(path, kByteExtensions, &refused);
  if (!file) {
    if (!refused) Log::Error("Resources: missing bytes '" + std::string(path) + "' (tried " +
               ExtensionList(kByteExtensions) + ")");
    return std::nullopt;
  }
  auto text = ReadFileText(*file);
  if (!text) return std::nullopt;
  // Taken from the raw file contents, so a byte-order mark stays in.
  std::vector<std::uint8_t> bytes(text->begin(), text->end());
  std::lock_guard lock(S().mutex);
  S().bytes.insert_or_assign(std::string(path), bytes);
  return bytes;
}

void Resources::ClearCache() {
  // The root is kept, and callers hold copies, so clearing does not affect what they already
  // loaded.
  std::lock_guard lock(S().mutex);
  S().text.clear();
  S().bytes.clear();
}
