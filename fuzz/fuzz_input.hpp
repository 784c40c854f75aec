// What every fuzz target shares: a folder of its own for the process (the input is
// written there as a file for the readers that take a file name, and whatever a
// script writes lands there too), removed when the process ends.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace kelvara::fuzz {

inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        const auto dir =
            std::filesystem::temp_directory_path() / ("kelvara_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return dir;
    }();
    return folder;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Works in the scratch folder from now on, with a copy of the files the scenario
// scripts use (worksheets, stress factor and pole figure files), so that scripts
// built from those scenarios find them.
inline void WorkInScratchFolder() {
    static const bool done = [] {
        namespace fs = std::filesystem;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(KELVARA_SCENARIOS, ignored))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), ScratchFolder() / entry.path().filename(),
                              fs::copy_options::overwrite_existing, ignored);
        fs::copy_file(fs::path(KELVARA_SCENARIOS) / "kelvara_home" / "dravelle.dat",
                      ScratchFolder() / "dravelle.dat", fs::copy_options::overwrite_existing,
                      ignored);
        fs::current_path(ScratchFolder());
        return true;
    }();
    (void)done;
}

// Refuses inputs that name a path with a folder: a script may save files, and what
// it writes must stay inside the scratch folder.
inline bool NamesOnlyLocalFiles(std::string_view text) {
    return text.find('/') == std::string_view::npos && text.find('\\') == std::string_view::npos &&
           text.find("..") == std::string_view::npos;
}

// Writes the input to `name` in the scratch folder and returns the file's path.
inline std::string InputFile(const std::uint8_t* data, std::size_t size, const std::string& name) {
    const std::string path = (ScratchFolder() / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

} // namespace kelvara::fuzz
