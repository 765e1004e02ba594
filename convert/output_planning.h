#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/path.h"

namespace fw::convert {

// The kinds of output file a conversion writes.
enum class OutputTarget { WindowsMedia, RealMedia, Mpeg, Avi };

// Where the outputs of a batch go: beside each source, or into one folder typed by the user.
struct OutputPlace {
    bool sameFolder = false;
    std::string folder;  // the folder as typed; used only when !sameFolder
};

// "_NEW.wmv" beside the source, ".wmv" in the chosen folder, and so on for each target.
std::string OutputEnding(OutputTarget target, bool sameFolder);

// The output file of `source`. Beside it: the source without its last four characters and the
// ending. In the folder: the folder, one separator and the source's file name without its last
// four characters, then the ending. The four characters are dropped whatever the extension is
// ("movie.mpeg" gives "movie._NEW.avi" and "movie..avi"), and a separator that ends the folder is
// not folded ("E:\" gives "E:\\clip.avi").
std::string PlannedOutputFile(std::string_view source, OutputTarget target,
                              const OutputPlace& place, char separator = common::kNativeSeparator);

// The frame folder of `source`: its parent folder (or the chosen folder), one separator, the
// source's whole file name and "_", with every doubled separator folded.
std::string PlannedFrameFolder(std::string_view source, const OutputPlace& place,
                               char separator = common::kNativeSeparator);

// What the batch check knows of one planned output.
struct PlannedOutput {
    std::string source;      // the source it is made from
    std::string output;      // the planned file or folder
    bool takesPart = false;  // the source is in this batch
};

// The planned outputs of a batch that the user must confirm, by index, in list order: those of
// the sources taking part whose output `exists`, is one of the batch's sources, or is also the
// output of another source taking part; paths compared as the file system reads them
// (common::SamePath from `currentFolder`). An index whose output is still the path listed for it
// in `agreed` is left out: the user has agreed to overwrite it.
std::vector<int> OutputsToConfirm(const std::vector<PlannedOutput>& planned,
                                  const std::function<bool(const std::string&)>& exists,
                                  const std::map<int, std::string>& agreed,
                                  std::string_view currentFolder = {},
                                  char separator = common::kNativeSeparator);

}  // namespace fw::convert
