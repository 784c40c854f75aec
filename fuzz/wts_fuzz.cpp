// Grain lists (WTS): one weighted orientation per line.
#include "core/declare.hpp"
#include "fuzz_input.hpp"
#include "texture/wts_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvara::OrientationsRec record;
    (void)kelvara::texture::ReadWTSFile(kelvara::fuzz::InputFile(data, size, "input.wts"), record);
    return 0;
}
