#pragma once

#include <string>
#include <string_view>

namespace fw::common {

// Paths are plain UTF-8 text with native separators. Every rule here takes the separator as a
// parameter, so the same rule serves "\" and "/" paths and is tested with both; the default is
// the separator of the system the program runs on. With "\" a drive ("C:") starts the root.
#ifdef _WIN32
inline constexpr char kNativeSeparator = '\\';
#else
inline constexpr char kNativeSeparator = '/';
#endif

// `folder` + `separator` + `name`, without doubling a separator that ends `folder`; `name` alone
// when `folder` is empty. For building paths from parts the program knows.
std::string JoinPath(std::string_view folder, std::string_view name,
                     char separator = kNativeSeparator);

// `folder` + `separator` + `name`, always exactly one separator put between them, even when
// `folder` already ends with one: output paths are planned this way, so a folder typed as "E:\"
// gives "E:\\clip.avi".
std::string JoinWithSeparator(std::string_view folder, std::string_view name,
                              char separator = kNativeSeparator);

// Replaces every pair of separators by one, in one pass from the left ("\\\" becomes "\\").
// Planned extraction folders are folded this way, output file paths are not.
std::string FoldDoubledSeparators(std::string_view path, char separator = kNativeSeparator);

// The root that starts `path`: with "\" a drive ("C:") and the separators after it, otherwise the
// leading separators; "" for a relative path.
std::string_view PathRoot(std::string_view path, char separator = kNativeSeparator);

// The last component of `path`, extension included; separators that end the path are ignored, a
// root alone has none (""). "D:\v\clip.avi" gives "clip.avi", "D:\v\" gives "v".
std::string FileName(std::string_view path, char separator = kNativeSeparator);

// Everything before the last component, without the separators between it and the component,
// except that a root keeps its separator: "D:\v\clip.avi" gives "D:\v", "C:\clip.avi" gives "C:\",
// "/clip.avi" gives "/". A root alone and a single relative component have none ("").
std::string ParentFolder(std::string_view path, char separator = kNativeSeparator);

// The text after the last "." of the last component, without the dot; "" when it has no dot.
// "Clip.AVI" gives "AVI", "movie.tar.gz" gives "gz", "D:\v.d\clip" gives "".
std::string Extension(std::string_view path, char separator = kNativeSeparator);

}  // namespace fw::common
