/*
 * Gives fuzz targets a scratch folder, file writing, UTF-8 repair and a way to stop on a broken
 * property. Failing to make the folder or write a file goes through Fail, which aborts the
 * process. Errors while emptying or removing the folder are dropped.
 */
#include "FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fuzzsupport {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& name) {
  // mkdtemp writes the final name over the six X's in place, so the template must be a modifiable
  // string.
  std::string templ = (fs::temp_directory_path() / ("brisquel-fuzz-" + name + "-XXXXXX")).string();
  if (!::mkdtemp(templ.data())) Fail("cannot make a scratch folder under the temp folder");
  path = templ;
  ::chmod(path.c_str(), 0700);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  fs::remove_all(path, ec);
}

const fs::path& ScratchDir::Fresh() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(path, ec)) fs::remove_all(entry.path(), ec);
  return path;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write " + file.string());
}

std::string AsUtf8(std::string_view bytes) {
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t len = b < 0x80           ? 1
                      : (b >> 5) == 0x6  ? 2
                      : (b >> 4) == 0xE  ? 3
                      : (b >> 3) == 0x1E ? 4
                                         : 0;
    bool ok = len > 0 && i + len <= bytes.size();
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; ok && k < len; ++k) {
      auto c = static_cast<unsigned char>(bytes[i + k]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point for each length, indexed by len, to refuse overlong forms: C0 80 has
    // len 2 but decodes to 0, below 0x80.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out.append(bytes.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      // Skips one byte, not len, so that good text after a broken start survives: E2 41 becomes
      // U+FFFD and then A.
      ++i;
    }
  }
  return out;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzzsupport
