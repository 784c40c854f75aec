#include "tarnwick/file_access.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace kelvara::tarnwick {

namespace {

std::string Reason(int err) {
    return err != 0 ? std::string(std::strerror(err)) : std::string("input/output error");
}

} // namespace

std::string ReadWholeFile(const std::string& fileName, std::string& content, std::size_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(fileName, ec)) return "Cannot read " + fileName + ": it is a folder.";
    errno = 0;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return "Cannot open file " + fileName + ": " + Reason(errno) + ".";
    std::string data;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (data.size() > maxBytes)
            return "Cannot read " + fileName + ": the file is larger than " +
                   std::to_string(maxBytes / 1024) + " KiB.";
    }
    if (in.bad()) return "Cannot read file " + fileName + ": " + Reason(errno) + ".";
    content = std::move(data);
    return {};
}

std::string WriteWholeFile(const std::string& fileName, std::string_view content) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(fileName, ec)) return "Cannot write " + fileName + ": it is a folder.";
    std::random_device rd;
    const std::string temp = fileName + ".tmp" + std::to_string(rd() % 1000000);
    errno = 0;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "Cannot create file " + fileName + ": " + Reason(errno) + ".";
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            const int err = errno;
            out.close();
            std::remove(temp.c_str());
            return "Cannot write file " + fileName + ": " + Reason(err) + ".";
        }
    }
    fs::rename(temp, fileName, ec);
    if (ec) {
        std::remove(temp.c_str());
        return "Cannot write file " + fileName + ": " + ec.message() + ".";
    }
    return {};
}

} // namespace kelvara::tarnwick
