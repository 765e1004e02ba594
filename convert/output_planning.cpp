/*
 * Works out where a conversion's outputs go and which of them the user must confirm before they
 * are written. OutputEnding joins the optional "_NEW" marker to the target's extension.
 * PlannedOutputFile and PlannedFrameFolder build paths from a source and an OutputPlace with the
 * common path helpers. OutputsToConfirm turns every source and output into a comparable key and
 * checks the outputs against the sources and against each other. The functions keep no state
 * between calls.
 */
#include "convert/output_planning.h"

#include <set>

#include "common/same_path.h"
#include "common/utf8.h"

namespace fw::convert {

namespace {

// The extension every output name keeps in place of the source's last four characters.
const char* TargetExtension(OutputTarget target) {
    switch (target) {
        case OutputTarget::WindowsMedia:
            return ".wmv";
        case OutputTarget::RealMedia:
            return ".rmvb";
        case OutputTarget::Mpeg:
            return ".mpg";
        case OutputTarget::Avi:
            // Avi leaves the switch for the shared ".avi" return, which also serves any value
            // outside the enumeration.
            break;
    }
    return ".avi";
}

}  // namespace

std::string OutputEnding(OutputTarget target, bool sameFolder) {
    // Example: Mpeg beside the source gives "_NEW.mpg", in a chosen folder ".mpg"; beside
    // "clip.mpg" the marker keeps the output from taking the source's own name.
    return (sameFolder ? "_NEW" : "") + std::string(TargetExtension(target));
}

std::string PlannedOutputFile(std::string_view source, OutputTarget target,
                              const OutputPlace& place, char separator) {
    const std::string ending = OutputEnding(target, place.sameFolder);
    // Beside the source the whole path is kept, so "C:\v\clip.avi" with WindowsMedia gives
    // "C:\v\clip_NEW.wmv".
    if (place.sameFolder) return common::WithoutLastCharacters(source, 4) + ending;
    const std::string name = common::FileName(source, separator);
    return common::JoinWithSeparator(place.folder, common::WithoutLastCharacters(name, 4) + ending,
                                     separator);
}

std::string PlannedFrameFolder(std::string_view source, const OutputPlace& place, char separator) {
    const std::string folder =
        place.sameFolder ? common::ParentFolder(source, separator) : place.folder;
    const std::string name = common::FileName(source, separator) + "_";
    // Unlike the output file, doubled separators are folded here: "E:\" and "clip.avi" give
    // "E:\clip.avi_".
    return common::FoldDoubledSeparators(common::JoinWithSeparator(folder, name, separator),
                                         separator);
}

std::vector<int> OutputsToConfirm(const std::vector<PlannedOutput>& planned,
                                  const std::function<bool(const std::string&)>& exists,
                                  const std::map<int, std::string>& agreed,
                                  std::string_view currentFolder, char separator) {
    // Each path becomes its comparable form from currentFolder, so two spellings of one file give
    // one key.
    const auto key = [&](const std::string& path) {
        return common::ComparablePath(path, currentFolder, separator);
    };
    // Long lists stay cheap: each path is spelled once and looked up by its spelling.
    std::set<std::string> sources;
    std::map<std::string, int> outputCount;  // how many sources taking part write there
    std::vector<std::string> outputs;
    // Every source is recorded, whether it takes part or not, so an output over any listed source
    // is caught; only outputs of sources taking part are counted.
    for (const PlannedOutput& p : planned) {
        sources.insert(key(p.source));
        outputs.push_back(key(p.output));
        if (p.takesPart) ++outputCount[outputs.back()];
    }
    std::vector<int> listed;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const PlannedOutput& p = planned[i];
        if (!p.takesPart) continue;
        const std::string& out = outputs[i];
        const auto it = agreed.find(static_cast<int>(i));
        // An agreement holds only while the agreed path still names this output; if the plan has
        // changed since, the index is asked about again.
        if (it != agreed.end() && key(it->second) == out) continue;
        // Example: two sources taking part, both planned to "a.avi", count 2, so both indices are
        // listed even before the file exists; exists is called only when both earlier tests fail,
        // with the path as planned, not its key.
        if (outputCount[out] > 1 || sources.count(out) != 0 || exists(p.output)) {
            listed.push_back(static_cast<int>(i));
        }
    }
    return listed;
}

}  // namespace fw::convert
