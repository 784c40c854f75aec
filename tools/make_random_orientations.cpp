// Writes the random orientation sets "random" + N + ".wts" of every size of the
// orientation-count list into the folder given as the only argument.
#include <filesystem>
#include <iostream>
#include <string>

#include "files/replace_file.hpp"
#include "texture/random_orientation_set.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_random_orientations FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const int n : kelvara::texture::RandomSetSizes) {
        std::string error;
        if (!kelvara::files::ReplaceFileContents(
                folder / kelvara::texture::RandomOrientationFileName(n),
                kelvara::texture::RandomOrientationSetText(n), error)) {
            std::cerr << error << '\n';
            return 1;
        }
    }
    return 0;
}
