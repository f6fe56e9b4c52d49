// make_scene_list <in.txt> <out.bytes>: writes the binary scene list from a text list of names.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_list.h"

// Reads, parses, encodes and writes in that order, so a failed read or parse returns before the
// output path is used. Exits with 2 for wrong usage, 1 for a failed step.
int main(int argc, char** argv) {
  // argc counts the program name, so two paths make 3.
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_scene_list <in.txt> <out.bytes>\n");
    return 2;
  }
  auto text = Resources::ReadFileText(argv[1]);
  if (!text) return 1;  // already logged
  auto names = ParseSceneListText(*text);
  if (!names) {
    std::fprintf(stderr, "make_scene_list: '%s' is not a valid scene list\n", argv[1]);
    return 1;
  }
  // An empty list only warns; it is still encoded and written.
  if (names->empty()) Log::Warning("make_scene_list: '" + std::string(argv[1]) + "' lists no scenes");
  const auto bytes = EncodeSceneList(*names);
  std::string error;
  // Borrows the storage of bytes, which must outlive the write; the explicit size keeps any zero
  // bytes.
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!WriteFileAtomic(argv[2], view, &error)) {
    std::fprintf(stderr, "make_scene_list: cannot write '%s': %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
