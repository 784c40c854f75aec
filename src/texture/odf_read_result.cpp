/*
 * Builds the failure result for an unopenable file, with the system's error text.
 */
#include "texture/odf_read_result.hpp"

#include <cerrno>
#include <cstring>

namespace kelvara::texture {

ODFReadResult ODFReadResult::CannotOpen(const std::string& fileName) {
    // Read first, since later calls may change errno.
    const int reason = errno;
    ODFReadResult result = Failure();
    result.detail = "Cannot open \"" + fileName +
                    "\": " + (reason != 0 ? std::strerror(reason) : "the file cannot be read");
    return result;
}

} // namespace kelvara::texture
