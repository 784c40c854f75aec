// Replacing a whole file so that it never holds a part of its new contents. Every
// writer of both programs goes through ReplaceFileContents.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kelvara::files {

// Replaces the file at `path` by `contents` (creating it when missing):
// - the new contents go to a temporary file created exclusively (O_EXCL, a fresh
//   random name "<name>.~XXXXXX.tmp") in the target's own folder, so that neither a
//   file of the user's nor a symbolic link planted under a fixed name is touched;
// - the temporary file takes the target's permission bits (and owner, where
//   allowed), is flushed to the disk (fsync) and then renamed over the target, and
//   the folder is flushed so that the rename itself survives a power cut;
// - a symbolic link as target is kept: the file it names is replaced;
// - temporary files of this target left by a save that was killed (no process holds
//   their lock any longer) are removed first.
// On any failure (read-only folder, full disk, target a folder) the target keeps its
// old contents, the temporary file is removed and `error` names the file and the
// system's reason, e.g. "cannot write /a/b.tsd: No space left on device".
bool ReplaceFileContents(const std::filesystem::path& path, const std::string& contents,
                         std::string& error);

// True when `name` is the name of a temporary file that ReplaceFileContents makes for
// a target called `targetName` (both without folder).
bool IsTemporaryNameFor(const std::string& name, const std::string& targetName);

// More than any text file of the programs holds; a larger file is refused rather
// than read into memory.
constexpr std::size_t MaxTextFileBytes = std::size_t(32) << 20;

// The whole file as bytes; false with the reason in `error` (which follows the file
// name: "cannot be opened: ...", "is larger than 32 MiB").
bool ReadWholeFile(const std::filesystem::path& path, std::string& contents, std::string& error,
                   std::size_t maxBytes = MaxTextFileBytes);

} // namespace kelvara::files
